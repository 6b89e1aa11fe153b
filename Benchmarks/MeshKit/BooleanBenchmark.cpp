// The boolean where a lattice's time goes: some four million triangles of gyroid, cut by a cylinder; and the checks
// that every boolean's result passes, over the same lattice.
#include "Platform/MeshKit/QUERY.h"
#include "Platform/MeshKit/QXI_PRECISE_BOOLEAN.h"
#include "Tests/Platform/MeshKit/Shapes.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <map>
#include <optional>

namespace {

const HBQ::MESH& lattice() {
    static const HBQ::MESH mesh = Shapes::gyroid({0, 0, 0}, {57, 57, 57}, 10, 0.5f);
    return mesh;
}

const HBQ::MESH& body() {
    static const HBQ::MESH mesh = Shapes::cylinder({28.5f, 28.5f, 3.5f}, 25, 50, 256, 1);
    return mesh;
}

void intersect(benchmark::State& state, HBQ::QXI_PRECISE_BOOLEAN::e_algorithm algorithm) {
    const HBQ::MESH& a = lattice();
    const HBQ::MESH& b = body();
    // The first argument, where given, caps the threads, and the second is the band's most triangles in one tile; the
    // stages' seconds are the mean over the iterations.
    std::optional<tbb::global_control> threads;
    if (state.range(0) > 0)
        threads.emplace(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    std::size_t triangles = 0;
    std::map<std::string, double> stages;
    for (auto _ : state) {
        HBQ::CONTEXT context;
        HBQ::QXI_PRECISE_BOOLEAN boolean(context);
        boolean.set_algorithm(algorithm);
        boolean.set_tile_faces(std::size_t(state.range(1)));
        boolean.set_targets(&a, &b);
        HBQ::MESH* result = nullptr;
        const HBQ::OUTCOME outcome = boolean.compute(HBQ::QXI_PRECISE_BOOLEAN::INTERSECT, result, nullptr);
        if (!outcome.ok()) {
            state.SkipWithError(outcome.get_error_string().c_str());
            return;
        }
        triangles = result->get_triangle_count();
        for (const auto& [stage, seconds] : boolean.get_stage_seconds())
            stages[stage] += seconds / double(state.max_iterations);
    }
    for (const auto& [stage, seconds] : stages)
        state.counters[stage + " s"] = seconds;
    state.counters["lattice triangles"] = double(a.get_triangle_count());
    state.counters["result triangles"] = double(triangles);
}

void CutBand(benchmark::State& state) {
    intersect(state, HBQ::QXI_PRECISE_BOOLEAN::CUT_BAND);
}
// With every thread, in tiles and whole, then with one.
BENCHMARK(CutBand)
    ->Args({0, 4000})
    ->Args({0, 0})
    ->Args({1, 4000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

/// Whether the lattice is closed and oriented, as the add-in asks of every boolean's result.
void CheckClosedAndOriented(benchmark::State& state) {
    const HBQ::MESH& mesh = lattice();
    for (auto _ : state) {
        const bool closed = HBQ::QUERY::is_mesh_closed(mesh), oriented = HBQ::QUERY::is_mesh_oriented(mesh);
        if (!closed || !oriented) {
            state.SkipWithError("the lattice is not closed and oriented");
            return;
        }
    }
    state.counters["triangles"] = double(mesh.get_triangle_count());
}
BENCHMARK(CheckClosedAndOriented)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
