#include "VolField/Mesh/VolFieldModelToMeshConverter.h"

#include "Platform/Host/Base/OperationInterrupter.h"
#include "Platform/Kernel/Meshing/VolumeToMesh.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/Utils.h"
#include "VolField/Model/VolFieldModel.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace ZaVF {

namespace {

constexpr int largestCount = std::numeric_limits<int>::max();

/// The margin around a volume, as a share of its diagonal. The single-precision 0.01, so that a model meshes to the
/// same bytes as it always has.
constexpr double marginShare = 0.01f;

bool isElementSize(double size) {
    return size > 0 && std::isfinite(size);
}

/// Truncates towards zero, saturating where an int cannot hold the value; no number counts nothing.
int saturatedCount(double value) {
    if (std::isnan(value))
        return 0;
    return value >= double(largestCount) ? largestCount : int(value);
}

/// The product of the counts, stopping at the largest int. An axis without a whole cell leaves no cells at all.
int saturatedProduct(const std::array<double, 3>& counts) {
    int product = 1;
    for (const double count : counts) {
        if (!(count >= 1))
            return 0;
        if (count >= double(largestCount / product))
            return largestCount;
        product *= int(count);
    }
    return product;
}

/// The bounds of the model's live volume; empty without one.
std::optional<orusdk::OruBBox<double>> liveBounds(const VolFieldModel& model) {
    const auto volume = model.getOruVolume();
    if (!volume)
        return std::nullopt;
    return volume->get_bounds();
}

/// The box grown on every side by a share of its diagonal, so that the surface closes inside it.
orusdk::OruBBox<double> withMargin(const orusdk::OruBBox<double>& box) {
    const auto extents = box.extents();
    const double d = marginShare * std::sqrt(extents.x * extents.x + extents.y * extents.y + extents.z * extents.z);
    const oru::Vec3d margin{d, d, d};
    return {box.minP() - margin, box.maxP() + margin};
}

/// A copy made on all threads.
template <class T, class Allocator>
std::vector<T> copied(const std::vector<T, Allocator>& from) {
    std::vector<T> to(from.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, from.size(), 1 << 16), [&](const auto& range) {
        std::copy(from.begin() + std::ptrdiff_t(range.begin()), from.begin() + std::ptrdiff_t(range.end()),
                  to.begin() + std::ptrdiff_t(range.begin()));
    });
    return to;
}

/// The extracted surface as the mesh kit reads it, where it lies: closed by construction, and all in group 0.
class ExtractedSurface final : public HBQ::INDEX_MESH_INTERFACE {
public:
    explicit ExtractedSurface(const orusdk::TriMeshData& surface) : m_surface(surface) {}

    unsigned get_content_type() const override {
        const bool coloured = !m_surface.colors.empty() && m_surface.colors.size() == 4 * get_vertex_count();
        return closed | (coloured ? vertexColors : 0u);
    }
    std::size_t get_vertex_count() const override { return m_surface.vertices.size() / 3; }
    Wm4::Vector3<float> get_vertex(std::size_t i) const override {
        return {m_surface.vertices[3 * i], m_surface.vertices[3 * i + 1], m_surface.vertices[3 * i + 2]};
    }
    std::size_t get_triangle_count() const override { return m_surface.indices.size() / 3; }
    std::size_t get_triangle_vertex_index(std::size_t t, std::size_t k) const override {
        return m_surface.indices[3 * t + k];
    }
    std::size_t get_triangle_group_id(std::size_t) const override { return 0; }
    void get_vertex_color(std::size_t i, float (&color)[4]) const override {
        std::copy_n(m_surface.colors.begin() + std::ptrdiff_t(4 * i), 4, color);
    }

private:
    const orusdk::TriMeshData& m_surface;
};

} // namespace

VolFieldModelToMeshConverter::VolFieldModelToMeshConverter(VolFieldModel& model)
    : m_hbk(std::make_unique<HBKInterface>()), m_model(model) {}

VolFieldModelToMeshConverter::~VolFieldModelToMeshConverter() = default;

// Size rules.

double VolFieldModelToMeshConverter::elementSizeForSideResolution(VolFieldModel& model, double side,
                                                                  ECalcMethodMeshSizeEstimate /*method*/) {
    const auto box = liveBounds(model);
    return box ? Utils::meanExtentRatio(*box, side) : 0.0;
}

int VolFieldModelToMeshConverter::sideResolutionForElementSize(VolFieldModel& model, double elementSize,
                                                               ECalcMethodMeshSizeEstimate method) {
    const auto box = liveBounds(model);
    if (!box || !isElementSize(elementSize))
        return 0;
    switch (method) {
    case GeometricMean: return saturatedCount(Utils::meanExtentRatio(*box, elementSize) + 0.5);
    case PerAxis: {
        const auto extents = box->extents();
        int side = 0;
        for (int axis = 0; axis < 3; ++axis)
            side = std::max(side, saturatedCount(std::floor(extents[axis] / elementSize)));
        return side;
    }
    }
    return 1;
}

void VolFieldModelToMeshConverter::getCellInfoForSideResolution(VolFieldModel& model, double side, double& cellSize,
                                                                int& cellCount, ECalcMethodMeshSizeEstimate method) {
    cellSize = 0.0;
    cellCount = 0;
    const auto box = liveBounds(model);
    if (!box)
        return;
    switch (method) {
    case GeometricMean: {
        cellSize = Utils::meanExtentRatio(*box, side);
        const auto counts = Utils::cellCountsForElementSize(*box, cellSize);
        cellCount = saturatedProduct({double(counts[0]), double(counts[1]), double(counts[2])});
        return;
    }
    case PerAxis: {
        const auto extents = box->extents();
        cellSize = 1.0;
        cellCount = saturatedProduct({std::round(extents.x), std::round(extents.y), std::round(extents.z)});
        return;
    }
    }
}

std::array<int, 3> VolFieldModelToMeshConverter::resolutionForElementSize(const orusdk::OruBBox<double>& box,
                                                                          double elementSize,
                                                                          ECalcMethodMeshSizeEstimate method) {
    if (!isElementSize(elementSize))
        return {0, 0, 0};
    switch (method) {
    case GeometricMean: return Utils::cellCountsForElementSize(box, elementSize);
    case PerAxis: {
        const auto extents = box.extents();
        std::array<int, 3> counts{};
        for (int axis = 0; axis < 3; ++axis)
            counts[axis] = saturatedCount(std::ceil(extents[axis] / elementSize));
        return counts;
    }
    }
    return {1, 1, 1};
}

// Extraction.

bool VolFieldModelToMeshConverter::extractSurface(orusdk::TexturedLatticeVolume& volume, double elementSize,
                                                  bool withColor, bool withNormals, orusdk::TriMeshData& surface) {
    if (!isElementSize(elementSize))
        return false;
    const auto [fieldRead, field] = volume.get_field();
    if (!fieldRead.ok())
        return false;
    orusdk::FieldRef colorField;
    if (withColor) {
        if (auto [colorRead, colors] = volume.get_color_field(); colorRead.ok())
            colorField = std::move(colors);
    }
    // The grid is counted on the volume's own box, then laid over the box with its margin.
    const auto& box = volume.get_bounds();
    const auto resolution = resolutionForElementSize(box, elementSize, GeometricMean);
    // The host's interrupter stops a long extraction part way, as it stops the boolean.
    const orusdk::MeshingProgress keepGoing = [interrupter = Zo::OperationInterrupter()](double) {
        return !interrupter.isCanceled();
    };
    auto [meshed, extracted] =
        orusdk::volume_to_mesh(field, colorField, withMargin(box), resolution, 0.0, keepGoing,
                               withNormals ? orusdk::VertexNormals::With : orusdk::VertexNormals::Without);
    if (!meshed.ok())
        return false;
    surface = std::move(extracted);
    return true;
}

Zo::StrongRef<IndexedMesh> VolFieldModelToMeshConverter::indexedMeshFromORUVolume(orusdk::TexturedLatticeVolume& volume,
                                                                                  double elementSize, bool withColor) {
    orusdk::TriMeshData surface;
    if (!extractSurface(volume, elementSize, withColor, true, surface))
        return {};
    // The extraction's buffers are copied on all threads: they do not zero what they allocate, as the mesh's do.
    const std::size_t vertexCount = surface.vertices.size() / 3;
    const std::size_t triangleCount = surface.indices.size() / 3;
    if (surface.normals.size() != 3 * vertexCount)
        surface.normals.clear();
    if (surface.colors.size() != 4 * vertexCount)
        surface.colors.clear();
    auto mesh = IndexedMesh::make();
    // Extracted triangles are the lattice's own faces: group 0, apart from the faces that a cut makes later. The mesh
    // kit puts a mesh without groups in group 0.
    mesh->takeIndexedMeshData(copied(surface.vertices), copied(surface.normals),
                              std::vector<float>(2 * vertexCount, 0.0f), copied(surface.colors),
                              copied(surface.indices), std::vector<std::uint32_t>(triangleCount, 0));
    mesh->markClosed(); // as the extraction makes every surface
    return mesh;
}

// The mesh kit reads the extracted surface where it lies. It needs only positions, colours and triangles: normals of
// millions of vertices would be made and dropped.
HBQ::MESH* VolFieldModelToMeshConverter::hbkMeshFromORUVolume(orusdk::TexturedLatticeVolume& volume, double elementSize,
                                                              bool withColor) {
    orusdk::TriMeshData surface;
    // A conversion that the user stopped goes no further than the surface it has: making a mesh of millions of
    // triangles takes seconds that cannot be stopped.
    if (!extractSurface(volume, elementSize, withColor, false, surface) || Zo::OperationInterrupter().isCanceled())
        return nullptr;
    ExtractedSurface index(surface);
    std::wstring error;
    return m_hbk->makeMesh(index, error);
}

HBQ::MESH* VolFieldModelToMeshConverter::hbkMeshFromModelBasic(double elementSize) {
    const auto volume = m_model.getOruVolume();
    return volume ? hbkMeshFromORUVolume(*volume, elementSize, GraphMutators::hasColorInput(m_model.oruModelContext()))
                  : nullptr;
}

Zo::StrongRef<IndexedMesh> VolFieldModelToMeshConverter::indexedMeshFromModelBasic(double elementSize) {
    const auto volume = m_model.getOruVolume();
    return volume ? indexedMeshFromORUVolume(*volume, elementSize, false) : Zo::StrongRef<IndexedMesh>();
}

Zo::StrongRef<IndexedMesh> VolFieldModelToMeshConverter::indexedMeshFromModelAdvanced(double elementSize) {
    return indexedMeshFromHbkMesh(hbkMeshFromModelAdvanced(elementSize));
}

// The bridge, with errors that the callers do not need: they report by the null result.

HBQ::MESH* VolFieldModelToMeshConverter::hbkMeshFromIndexedMesh(const Zo::StrongRef<IndexedMesh>& mesh) {
    // A conversion that the user stopped goes no further than the surface it has: making a mesh of millions of
    // triangles takes seconds that cannot be stopped.
    if (Zo::OperationInterrupter().isCanceled())
        return nullptr;
    std::wstring error;
    return mesh ? m_hbk->makeMesh(*mesh, error) : nullptr;
}

Zo::StrongRef<IndexedMesh> VolFieldModelToMeshConverter::indexedMeshFromHbkMesh(HBQ::MESH* mesh) {
    std::wstring error;
    return mesh ? m_hbk->toIndexedMesh(mesh, error, true, true, true) : Zo::StrongRef<IndexedMesh>();
}

Zo::StrongRef<IndexedMesh> VolFieldModelToMeshConverter::indexedMeshFromHbkMeshForRendering(HBQ::MESH* mesh) {
    std::wstring error;
    return mesh ? m_hbk->toIndexedMeshForRendering(mesh, error) : Zo::StrongRef<IndexedMesh>();
}

unsigned VolFieldModelToMeshConverter::getMeshTriangleCount(HBQ::MESH* mesh) {
    return m_hbk->getMeshTriangleCount(mesh);
}

bool VolFieldModelToMeshConverter::removeSmallMeshes(HBQ::MESH* mesh, float threshold) {
    std::wstring error;
    return mesh && threshold > 0 && m_hbk->removeSmallMeshes(mesh, threshold, error);
}

} // namespace ZaVF
