/*
 * Runs the mesh kit's operations on small shapes whose volume, vertex count and groups can be
 * worked out by hand. make_mesh reads a caller's mesh through an adapter, and the codec reads
 * bytes; both hand back a new mesh made in a CONTEXT. Inspecting, remeshing, reducing and
 * repairing instead change the mesh they were pointed at, so those tests measure the same object
 * before and after. Each of these takes its target or selection first, then its settings if any,
 * and runs last, with every outcome asserted on the way.
 */
#include "Platform/MeshKit/MODIFY.h"
#include "Platform/MeshKit/QUERY.h"
#include "Platform/MeshKit/QXI_GLOBAL_REPAIR.h"
#include "Platform/MeshKit/QXI_INSPECT.h"
#include "Platform/MeshKit/QXI_REDUCE.h"
#include "Platform/MeshKit/QXI_REMESH.h"
#include "Platform/MeshKit/ZOVAN.h"
#include "Tests/Platform/MeshKit/Shapes.h"
#include "Tests/Support/MeshCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using HBQ::MESH;

/// A caller's mesh as the mesh kit reads it.
class Index final : public HBQ::INDEX_MESH_INTERFACE {
public:
    explicit Index(const MESH& mesh, unsigned content = 0) : m_mesh(mesh), m_content(content) {}
    // Groups are always announced, colours only where the mesh has them. `content` adds what the
    // caller claims about the mesh, such as `closed`.
    unsigned get_content_type() const override {
        return faceGroups | m_content | (m_mesh.has_colors() ? unsigned(vertexColors) : 0u);
    }
    std::size_t get_vertex_count() const override { return m_mesh.vertex_count(); }
    Wm4::Vector3<float> get_vertex(std::size_t i) const override {
        const auto p = m_mesh.vertex(std::uint32_t(i));
        return {p[0], p[1], p[2]};
    }
    std::size_t get_triangle_count() const override { return m_mesh.get_triangle_count(); }
    std::size_t get_triangle_vertex_index(std::size_t t, std::size_t k) const override {
        return m_mesh.triangles[3 * t + k];
    }
    std::size_t get_triangle_group_id(std::size_t t) const override { return m_mesh.groups[t]; }
    // Copies four floats from 4 * i without a check, so it may be called only for a mesh that
    // announces vertexColors.
    void get_vertex_color(std::size_t i, float (&color)[4]) const override {
        std::copy_n(m_mesh.colors.begin() + 4 * i, 4, color);
    }

private:
    // A reference, not a copy. A temporary mesh passed to the constructor lasts until the end of
    // the full expression, which is enough for an Index built within the call to make_mesh but not
    // for one kept in a variable.
    const MESH& m_mesh;
    unsigned m_content;
};

/// The cube with every triangle on vertices of its own, as a faceter or an STL file gives it.
MESH splitVertices(const MESH& mesh) {
    MESH split;
    for (std::size_t t = 0; t < mesh.get_triangle_count(); ++t) {
        for (const auto v : mesh.triangle(t)) {
            const auto p = mesh.vertex(v);
            split.positions.insert(split.positions.end(), p.begin(), p.end());
            // The size is read before the push, so the corners are numbered 0, 1, 2 and so on, in
            // step with the positions added just above. No two triangles share a vertex, and every
            // edge is open.
            split.triangles.push_back(std::uint32_t(split.triangles.size()));
        }
        split.groups.push_back(mesh.groups[t]);
    }
    return split;
}

TEST(MakeMesh, JoinsEqualPositionsOnOpenEdgesOnly) {
    HBQ::CONTEXT context;
    HBQ::MESH* made = nullptr;
    ASSERT_TRUE(HBQ::MODIFY::make_mesh(context, Index(splitVertices(Shapes::box({0, 0, 0}, {1, 2, 3}, 2))), made).ok());
    EXPECT_TRUE(HBQ::QUERY::is_mesh_closed(*made));
    // Two steps along each edge give 3^3 = 27 grid points, of which all but the one in the middle
    // lie on the surface. The split mesh came in with 48 triangles and 144 vertices.
    EXPECT_EQ(made->vertex_count(), 26u);
    EXPECT_DOUBLE_EQ(HBQ::QUERY::signed_volume(*made), 6.0);

    // Two closed cubes that touch along a face keep their own vertices there.
    const MESH touching = Shapes::join(Shapes::box({0, 0, 0}, {1, 1, 1}), Shapes::box({1, 0, 0}, {2, 1, 1}));
    ASSERT_TRUE(HBQ::MODIFY::make_mesh(context, Index(touching), made).ok());
    // Eight for each cube; joining the four corners where they touch would leave 12 and put four
    // triangles on the edges of that face.
    EXPECT_EQ(made->vertex_count(), 16u);

    // A mesh that says it is closed is taken as it is, without a search for open edges.
    const MESH split = splitVertices(Shapes::box({0, 0, 0}, {1, 2, 3}, 2));
    ASSERT_TRUE(HBQ::MODIFY::make_mesh(context, Index(split, HBQ::INDEX_MESH_INTERFACE::closed), made).ok());
    EXPECT_EQ(made->vertex_count(), split.vertex_count());
}

TEST(Query, FindsAMeshClosedAndOrientedOnlyWhereItIsBoth) {
    const MESH cube = Shapes::box({0, 0, 0}, {1, 1, 1});
    MESH holed = cube;
    holed.triangles.resize(holed.triangles.size() - 3);
    holed.groups.pop_back();
    MESH flipped = cube;
    // Turns the first triangle over. Its edges still have two triangles each, so the mesh stays
    // closed, but both now run them the same way.
    std::swap(flipped.triangles[1], flipped.triangles[2]);
    const MESH doubled = Shapes::join(cube, cube); // every edge run twice each way, at separate vertices
    MESH shared = doubled;
    // Indices 8 to 15 become 0 to 7. Each edge then has four triangles, two running each way: too
    // many for a closed mesh, yet balanced, so it still counts as oriented.
    for (auto& index : shared.triangles)
        index %= std::uint32_t(cube.vertex_count()); // the second cube on the first one's vertices
    struct Case {
        const char* name;
        const MESH& mesh;
        bool closed, oriented;
    };
    // The empty mesh has no edge that could run the wrong way and so counts as oriented, but it
    // does not count as closed.
    for (const Case& c : {Case{"cube", cube, true, true}, Case{"holed", holed, false, true},
                          Case{"flipped", flipped, true, false}, Case{"doubled", doubled, true, true},
                          Case{"shared", shared, false, true}, Case{"empty", MESH(), false, true}}) {
        EXPECT_EQ(HBQ::QUERY::is_mesh_closed(c.mesh), c.closed) << c.name;
        EXPECT_EQ(HBQ::QUERY::is_mesh_oriented(c.mesh), c.oriented) << c.name;
        EXPECT_EQ(HBQ::QUERY::is_mesh_closed_and_oriented(c.mesh), c.closed && c.oriented) << c.name;
    }
}

TEST(MakeMesh, RefusesIndicesOutOfRangeAndCoordinatesThatAreNotFinite) {
    HBQ::CONTEXT context;
    HBQ::MESH* made = nullptr;
    MESH outOfRange = Shapes::box({0, 0, 0}, {1, 1, 1});
    // The cube has vertices 0 to 7.
    outOfRange.triangles[4] = 99;
    EXPECT_EQ(HBQ::MODIFY::make_mesh(context, Index(outOfRange), made).get_error_code(), HBQ::OUTCOME::invalidInput);
    MESH notFinite = Shapes::box({0, 0, 0}, {1, 1, 1});
    notFinite.positions[5] = NAN;
    EXPECT_FALSE(HBQ::MODIFY::make_mesh(context, Index(notFinite), made).ok());
    // Checked after both refusals: neither may leave a pointer or a half-made mesh in the context.
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(context.mesh_count(), 0u);
}

TEST(Codec, GivesBackTheMeshBitForBitAndRefusesDamagedBytes) {
    MESH mesh = Shapes::painted(Shapes::sphere({1, 2, 3}, 4.5f, 8, 7));
    // Paint and hard edges are added before encoding so that those arrays are put through the
    // codec as well.
    HBQ::MODIFY::autogenerate_sharp_edges(mesh, 10);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(HBQ::ZOVAN::create_binary_from_mesh(mesh, bytes).ok());
    HBQ::CONTEXT context;
    HBQ::MESH* decoded = nullptr;
    ASSERT_TRUE(HBQ::ZOVAN::create_mesh_from_binary(context, bytes.data(), bytes.size(), decoded).ok());
    EXPECT_EQ(decoded->positions, mesh.positions);
    EXPECT_EQ(decoded->triangles, mesh.triangles);
    EXPECT_EQ(decoded->groups, mesh.groups);
    EXPECT_EQ(decoded->colors, mesh.colors);
    EXPECT_EQ(decoded->hardEdges, mesh.hardEdges);

    // Takes the bytes by value and accepts only damagedBytes as a refusal, so failing with another
    // error also fails the test.
    const auto refused = [&](std::vector<std::uint8_t> damaged) {
        HBQ::MESH* none = nullptr;
        return HBQ::ZOVAN::create_mesh_from_binary(context, damaged.data(), damaged.size(), none).get_error_code() ==
               HBQ::OUTCOME::damagedBytes;
    };
    // The first three sizes end before byte 36, where the positions begin; the last lacks a single
    // byte at the end.
    for (const std::size_t size : {std::size_t(0), std::size_t(3), std::size_t(20), bytes.size() - 1})
        EXPECT_TRUE(refused({bytes.begin(), bytes.begin() + size})) << size;
    auto newer = bytes;
    newer[4] = 2;
    EXPECT_TRUE(refused(newer));
    auto outOfRange = bytes;
    std::uint32_t large = 1u << 30;
    // Positions start at byte 36 and take three floats, 12 bytes, per vertex, so the triangles'
    // indices follow at 36 + 12 * vertex_count.
    std::memcpy(outOfRange.data() + 36 + 12 * mesh.vertex_count(), &large, 4); // the first triangle's first vertex
    EXPECT_TRUE(refused(outOfRange));
    auto longer = bytes;
    // One byte too many is refused as well: the length has to match exactly.
    longer.push_back(0);
    EXPECT_TRUE(refused(longer));
}

TEST(SmallShells, GoWithTheirCavitiesWhileLargeShellsKeepTheirs) {
    const MESH big =
        Shapes::join(Shapes::box({0, 0, 0}, {10, 10, 10}), Shapes::inverted(Shapes::box({4, 4, 4}, {5, 5, 5})));
    const MESH small =
        Shapes::join(Shapes::box({20, 0, 0}, {23, 3, 3}), Shapes::inverted(Shapes::box({21, 1, 1}, {22, 2, 2})));
    MESH mesh = Shapes::join(big, small);
    HBQ::QXI_INSPECT inspect;
    ASSERT_TRUE(inspect.set_defect_types_to_find({HBQ::QXI_INSPECT::SMALL_COMPONENT}).ok());
    ASSERT_TRUE(inspect.set_relative_small_component_threshold(0.05f).ok());
    ASSERT_TRUE(inspect.set_target(&mesh).ok());
    ASSERT_TRUE(inspect.repair().ok());
    const auto report = Testing::checkMesh(mesh);
    // The large cube and its cavity remain, 1000 - 1 = 999 in volume. The cavity is smaller than
    // the box of 27 that goes, so a shell's own size cannot be what decides: a cavity follows the
    // shell around it.
    EXPECT_EQ(report.shells, 2u);
    EXPECT_NEAR(report.volume, 999.0, 1e-9);
}

TEST(Remesh, ReachesTheEdgeLengthAndKeepsGroupsColoursAndVolume) {
    MESH mesh = Shapes::painted(
        Shapes::join(Shapes::box({0, 0, 0}, {10, 10, 10}, 1, 1), Shapes::box({20, 0, 0}, {30, 10, 10}, 1, 2)));
    HBQ::SELECTION selection{&mesh};
    HBQ::select_all_triangles(selection);
    HBQ::QXI_REMESH remesh;
    ASSERT_TRUE(remesh.set_selection(selection).ok());
    ASSERT_TRUE(remesh.set_target_edge_length(1.0f).ok());
    ASSERT_TRUE(remesh.compute().ok());
    // The two boxes start with 24 triangles and an area of 1200. Equilateral triangles with edges
    // of 1 cover 0.433 each, which makes about 2800, so 1000 leaves ample room.
    EXPECT_GT(mesh.get_triangle_count(), 1000u);
    EXPECT_TRUE(Testing::isWatertight(mesh));
    // Holds only if the boxes' edges and corners stay sharp, since rounding them off would lose
    // volume.
    EXPECT_NEAR(Testing::checkMesh(mesh).volume, 2000.0, 1e-3);
    EXPECT_EQ(mesh.group_ids(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(mesh.colors.size(), 4 * mesh.vertex_count());
}

TEST(Reduce, KeepsTheMeshClosedAndNearItsShape) {
    MESH mesh = Shapes::sphere({0, 0, 0}, 10, 40);
    const std::size_t before = mesh.get_triangle_count();
    HBQ::SELECTION selection{&mesh};
    HBQ::select_all_triangles(selection);
    HBQ::QXI_REDUCE reduce;
    ASSERT_TRUE(reduce.set_selection(selection).ok());
    ASSERT_TRUE(reduce.set_goal_proportion(0.75f).ok());
    ASSERT_TRUE(reduce.compute().ok());
    EXPECT_LT(mesh.get_triangle_count(), before);
    EXPECT_TRUE(Testing::isWatertight(mesh));
    // The full ball holds 4188.8, so 40 is a little under one percent, shared by the facets of the
    // starting sphere and the reduction.
    EXPECT_NEAR(Testing::checkMesh(mesh).volume, 4.0 / 3.0 * std::numbers::pi * 1000, 40);
}

TEST(GlobalRepair, ClosesAndOrientsAMeshWithAHoleAndAFlippedTriangle) {
    // With the vertices split, every edge starts out open, so the repair has to join the triangles
    // before the real hole can be told from the seams.
    MESH mesh = splitVertices(Shapes::box({0, 0, 0}, {2, 2, 2}, 2, 5));
    mesh.triangles.resize(mesh.triangles.size() - 6); // two triangles gone: a square hole
    // Two groups go with the six indices: there must be one group for each triangle.
    mesh.groups.resize(mesh.groups.size() - 2);
    std::swap(mesh.triangles[1], mesh.triangles[2]);
    HBQ::QXI_GLOBAL_REPAIR repair;
    ASSERT_TRUE(repair.set_target(&mesh).ok());
    ASSERT_TRUE(repair.repair(HBQ::QXI_GLOBAL_REPAIR::ALL).ok());
    EXPECT_TRUE(Testing::isWatertight(mesh));
    EXPECT_NEAR(Testing::checkMesh(mesh).volume, 8.0, 1e-6);
    // The triangles that fill the hole have to take the group around them, as a group of their own
    // would show up here.
    EXPECT_EQ(mesh.group_ids(), (std::vector<std::uint32_t>{5}));
}

} // namespace
