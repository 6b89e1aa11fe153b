/*
 * Keeps polygons on the heap under a process-wide count and flattens a polygon mesh into
 * triangles. Create adds to the count and the destructor, reached through Release, subtracts from
 * it, so LiveCount gives what is outstanding. meshDataOf reads a mesh through its interface and
 * narrows the coordinates to float.
 */
#include "Platform/Translation/PolygonMesh.h"

#include <atomic>

namespace KLV {
namespace {

// Relaxed order suffices for this count, as it guards no other data.
std::atomic<std::size_t> livePolygons = 0;

} // namespace

EditablePolygon::~EditablePolygon() {
    livePolygons.fetch_sub(1, std::memory_order_relaxed);
}

std::uint32_t EditablePolygon::Index(std::uint32_t corner) const {
    if (corner >= IndexCount())
        throw GeneralException("Invalid polygon corner.");
    return m_indices[corner];
}

void EditablePolygon::SetIndices(std::uint32_t count, const std::uint32_t* indices) {
    // The new count replaces the one given to Create.
    m_indices.assign(indices, indices + count);
}

void EditablePolygon::Release() {
    delete this;
}

EditablePolygon* PolygonFactory::Create(std::uint32_t corners) {
    livePolygons.fetch_add(1, std::memory_order_relaxed);
    return new EditablePolygon(corners);
}

std::size_t PolygonFactory::LiveCount() {
    return livePolygons.load(std::memory_order_relaxed);
}

MeshData meshDataOf(const IPolygonMesh& mesh) {
    MeshData data;
    data.positions.reserve(3 * std::size_t(mesh.PointCount()));
    for (std::uint32_t i = 0; i < mesh.PointCount(); ++i)
        for (const double coordinate : mesh.Point(i))
            data.positions.push_back(float(coordinate));
    for (std::uint32_t i = 0; i < mesh.PolygonCount(); ++i) {
        const EditablePolygon* polygon = nullptr;
        // A polygon that the mesh does not give is skipped, not treated as an error.
        if (!mesh.Polygon(i, polygon) || !polygon)
            continue;
        // Four corners give 0 1 2 and 0 2 3; fewer than three give nothing.
        for (std::uint32_t corner = 2; corner < polygon->IndexCount(); ++corner)
            for (const std::uint32_t at : {0u, corner - 1, corner}) {
                const std::uint32_t index = polygon->Index(at);
                // A mesh file holds no index out of range.
                if (index >= mesh.PointCount())
                    throw GeneralException("Invalid vertex index.");
                data.triangles.push_back(index);
            }
    }
    return data;
}

} // namespace KLV
