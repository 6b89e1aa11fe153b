// Saving a mesh body of four million triangles as the program does: its indexed mesh, placed by a transform with
// normals and face groups, then the STL file, written beside the old one and renamed over it.
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Translation/MeshFiles.h"
#include "VolField/Mesh/IndexedMeshBuilder.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

namespace {

using ZaMesh::MREP::DataModel::MeshFacetDataContainer;

/// A bumpy square of `side` x `side` cells, two triangles each, a face group for each band of 100 rows.
MeshFacetDataContainer grid(std::uint32_t side) {
    MeshFacetDataContainer facets;
    for (std::uint32_t row = 0; row <= side; ++row)
        for (std::uint32_t column = 0; column <= side; ++column) {
            const float x = 0.1f * float(column), y = 0.1f * float(row), z = std::sin(x) * std::cos(y);
            facets.positions.insert(facets.positions.end(), {x, y, z});
            facets.normals.insert(facets.normals.end(), {-std::cos(x) * std::cos(y), std::sin(x) * std::sin(y), 1});
        }
    for (std::uint32_t row = 0; row < side; ++row)
        for (std::uint32_t column = 0; column < side; ++column) {
            const std::uint32_t corner = row * (side + 1) + column, above = corner + side + 1;
            facets.triangles.insert(facets.triangles.end(), {corner, corner + 1, above + 1, corner, above + 1, above});
            facets.faceGroups.insert(facets.faceGroups.end(), 2, row / 100);
        }
    return facets;
}

struct Body {
    Body() : body(ZaMesh::MREP::MeshBody::make(*owner, grid(1414))) {
        body->setTransform(RkGeMatrix3d::translation({5, 0, 0}) * RkGeMatrix3d::rotation(0.3, {1, 1, 0}));
    }
    Zo::StrongRef<Zo::CommonData::CommonBaseGroupEntity> owner = Zo::CommonData::CommonBaseGroupEntity::make(nullptr);
    ZaMesh::MREP::MeshBody* body;
};

void IndexedMeshOfAMeshBody(benchmark::State& state) {
    const Body body;
    for (auto _ : state)
        benchmark::DoNotOptimize(ZaVF::IndexedMeshBuilder::indexedMeshFromMeshBody(body.body, false));
    state.SetItemsProcessed(state.iterations() * std::int64_t(body.body->facetDataContainer()->triangleCount()));
}

void SaveStl(benchmark::State& state) {
    const Body body;
    KLV::MeshData mesh;
    ZaVF::IndexedMeshBuilder::indexedMeshFromMeshBody(body.body, false)
        ->moveIndexedMeshData(&mesh.positions, nullptr, nullptr, nullptr, &mesh.triangles, nullptr);
    const auto path =
        std::filesystem::temp_directory_path() / ("volfield-bench-" + std::to_string(::getpid()) + ".stl");
    std::string error;
    for (auto _ : state)
        if (!KLV::writeMeshFile(path, mesh, error))
            state.SkipWithError(error.c_str());
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * std::int64_t(84 + 50 * mesh.triangleCount()));
}

BENCHMARK(IndexedMeshOfAMeshBody)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveStl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
