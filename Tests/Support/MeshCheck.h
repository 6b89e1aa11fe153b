/// The one mesh check of every test. It sees a mesh as a slicer does: vertices at the same `float` position are one
/// vertex. It shares no code with the mesh kit, so that it can judge it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

namespace Testing {

/// Any of our meshes, without a copy: x, y, z for each vertex and three indices for each triangle.
struct MeshView {
    MeshView(std::span<const float> xyz, std::span<const std::uint32_t> indices) : positions(xyz), triangles(indices) {}

    template <class Mesh>
    requires requires(const Mesh& mesh) { mesh.positions.data(), mesh.triangles.data(); }
    MeshView(const Mesh& mesh) : MeshView(mesh.positions, mesh.triangles) {}

    template <class Mesh>
    requires requires(const Mesh& mesh) { mesh.vertices.data(), mesh.triangles.data(); }
    MeshView(const Mesh& mesh) : MeshView(mesh.vertices, mesh.triangles) {}

    template <class Mesh>
    requires requires(const Mesh& mesh) { mesh.vertices.data(), mesh.indices.data(); }
    MeshView(const Mesh& mesh) : MeshView(mesh.vertices, mesh.indices) {}

    template <class Mesh>
    requires requires(const Mesh& mesh) { mesh.verticesData(), mesh.trianglesData(); }
    MeshView(const Mesh& mesh) : MeshView(mesh.verticesData(), mesh.trianglesData()) {}

    std::span<const float> positions;
    std::span<const std::uint32_t> triangles;
};

/// What a mesh is after welding. Vertices that no triangle uses do not count.
struct MeshReport {
    /// Whole triples, indices in range, finite coordinates. Nothing else is measured without it.
    bool wellFormed = false;

    std::size_t vertices = 0;
    std::size_t edges = 0;
    std::size_t triangles = 0;
    std::size_t shells = 0;

    std::size_t openEdges = 0;           ///< with one triangle
    std::size_t nonManifoldEdges = 0;    ///< with more than two
    std::size_t misorientedEdges = 0;    ///< not run as often one way as the other
    std::size_t nonManifoldVertices = 0; ///< where several fans of triangles meet
    std::size_t zeroAreaTriangles = 0;

    double volume = 0; ///< negative for a mesh that is inside out
    double area = 0;
    std::array<float, 3> min{};
    std::array<float, 3> max{};

    bool closed() const { return wellFormed && openEdges == 0; }
    bool oriented() const { return wellFormed && misorientedEdges == 0; }
    bool manifold() const { return wellFormed && nonManifoldEdges == 0 && nonManifoldVertices == 0; }

    long eulerNumber() const { return long(vertices) - long(edges) + long(triangles); }
    /// The handles of all shells together. Has a meaning for a closed manifold only.
    long genus() const { return long(shells) - eulerNumber() / 2; }
};

std::ostream& operator<<(std::ostream& stream, const MeshReport& report);

MeshReport checkMesh(MeshView mesh);

/// Fit to print: not empty, closed, oriented outward, manifold, and without zero-area triangles.
testing::AssertionResult isWatertight(const MeshReport& report);
testing::AssertionResult isWatertight(MeshView mesh);

/// Whether, by exact arithmetic, no two triangles meet other than in a shared edge or vertex. Needs a manifold mesh,
/// and takes a few seconds for a million triangles.
testing::AssertionResult isFreeOfSelfIntersections(MeshView mesh);

/// For each vertex, the first vertex at its position.
std::vector<std::uint32_t> weldByPosition(std::span<const float> positions);

} // namespace Testing
