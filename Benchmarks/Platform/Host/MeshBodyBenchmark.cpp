// A mesh body of four million triangles, as meshing a lattice makes: an undo step that replaces its triangles, one
// beside them, and the answers that the add-in asks of new triangles. Undo keeps the triangles without copying them,
// and the answers are worked out once for each set of triangles.
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/MeshBody/MeshBody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using ZaMesh::MREP::DataModel::MeshFacetDataContainer;

/// A sphere of 2 `around` `across` triangles, its vertices a grid whose seam and poles repeat positions.
MeshFacetDataContainer sphere(std::uint32_t around, std::uint32_t across) {
    MeshFacetDataContainer facets;
    for (std::uint32_t j = 0; j <= across; ++j)
        for (std::uint32_t i = 0; i <= around; ++i) {
            const double u = 2 * std::numbers::pi * (i % around) / around, v = std::numbers::pi * j / across;
            const double ring = j == across ? 0 : std::sin(v);
            facets.positions.insert(facets.positions.end(),
                                    {float(20 * ring * std::cos(u)), float(20 * ring * std::sin(u)),
                                     float(20 * (j == across ? -1 : std::cos(v)))});
        }
    const auto at = [&](std::uint32_t i, std::uint32_t j) { return j * (around + 1) + i; };
    for (std::uint32_t j = 0; j < across; ++j)
        for (std::uint32_t i = 0; i < around; ++i) {
            facets.triangles.insert(facets.triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            facets.triangles.insert(facets.triangles.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
            facets.faceGroups.insert(facets.faceGroups.end(), {0, 0});
        }
    return facets;
}

Zo::AssetType benchType("BenchDesign");

struct Design {
    Design() : asset(&benchType), facets(sphere(2048, 1024)), other(sphere(2048, 1000)) {
        Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root", false);
        body = ZaMesh::MREP::MeshBody::make(*root->meshBodies(), facets, L"Sphere");
        asset.history().reset();
    }
    Zo::Asset asset;
    MeshFacetDataContainer facets;
    /// Triangles that the body takes in turn with `facets`, as a new meshing would give it.
    MeshFacetDataContainer other;
    ZaMesh::MREP::MeshBody* body = nullptr;
};

/// New triangles for the body, other than those it has; copied untimed.
MeshFacetDataContainer newFacets(const Design& design, benchmark::State& state) {
    state.PauseTiming();
    MeshFacetDataContainer facets = design.body->facets() == design.facets ? design.other : design.facets;
    state.ResumeTiming();
    return facets;
}

/// Gives the body new triangles, untimed.
void replaceFacets(Design& design, benchmark::State& state) {
    state.PauseTiming();
    design.body->setFacets(design.facets);
    state.ResumeTiming();
}

void UndoStepThatReplacesTheTriangles(benchmark::State& state) {
    Design design;
    for (auto _ : state) {
        MeshFacetDataContainer facets = newFacets(design, state);
        Zo::Transaction transaction(design.asset.history());
        design.body->setFacets(std::move(facets));
        transaction.commit();
    }
}

void UndoStepBesideTheTriangles(benchmark::State& state) {
    Design design;
    double offset = 0;
    for (auto _ : state) {
        Zo::Transaction transaction(design.asset.history());
        design.body->setTransform(RkGeMatrix3d::translation({offset += 1, 0, 0}));
        transaction.commit();
    }
}

void ClosedAndOrientedOfNewTriangles(benchmark::State& state) {
    Design design;
    for (auto _ : state) {
        replaceFacets(design, state);
        benchmark::DoNotOptimize(design.body->isClosed() && design.body->isOriented());
    }
}

void VolumeOfNewTriangles(benchmark::State& state) {
    Design design;
    for (auto _ : state) {
        replaceFacets(design, state);
        benchmark::DoNotOptimize(design.body->volume());
    }
}

void ClosedOrientedVolumeAndHashAskedAgain(benchmark::State& state) {
    Design design;
    for (auto _ : state)
        benchmark::DoNotOptimize(design.body->isClosed() && design.body->isOriented() && design.body->volume() > 0 &&
                                 design.body->geometryHash());
}

BENCHMARK(UndoStepThatReplacesTheTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoStepBesideTheTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(ClosedAndOrientedOfNewTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(VolumeOfNewTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(ClosedOrientedVolumeAndHashAskedAgain)->Unit(benchmark::kMicrosecond);

} // namespace
