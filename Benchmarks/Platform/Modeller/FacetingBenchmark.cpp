// Faceting the example bracket as the lattice's cut and its distance fields ask for it, with the tolerances that the
// add-in takes from the body's size, and with the limits of elongation and edge length that those callers set.
#include "Platform/Modeller/JVNInterface.h"
#include "Platform/Modeller/JVQ_FACET_ENTITY.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

class Counter final : public JVQ_FACET_ENTITY::face_output {
public:
    int vertices(std::span<const JVQ_FACET_VERTEX>) override { return 0; }
    int polygon(std::span<const int>) override {
        ++triangles;
        return 0;
    }
    std::size_t triangles = 0;
};

std::vector<std::uint8_t> bracketBytes() {
    std::string error;
    const auto bodies = Zo::JVNInterface::readStep("Examples/bracket.step", error);
    return bodies.empty() ? std::vector<std::uint8_t>{} : bodies.front()->save();
}

/// The settings of the add-in's mesh builder for a body: a surface tolerance of 0.01^0.4 / 1000 of the box's
/// diagonal, and that diagonal as the longest edge.
void FacetBracket(benchmark::State& state, double gridAspectRatio) {
    const std::vector<std::uint8_t> bytes = bracketBytes();
    if (bytes.empty()) {
        state.SkipWithError("Examples/bracket.step cannot be read: run from the repository's root");
        return;
    }
    std::size_t triangles = 0;
    for (auto _ : state) {
        // A faceting is kept with its body, so each round facets a fresh copy.
        state.PauseTiming();
        std::string error;
        const std::unique_ptr<BODY> body = BODY::open(bytes, error);
        RkGePoint3d min, max;
        body->boundingBox().getMinMaxPoints(min, max);
        const double size = std::max(min.distanceTo(max), 1.0);
        state.ResumeTiming();

        JVQ_FACET_ENTITY faceter;
        ENTITY* entities[] = {body.get()};
        faceter.set_data(entities);
        faceter.set_tol(std::pow(0.01, 0.4) * size * 0.001);
        faceter.set_normal_tol(15.0);
        faceter.set_grid_aspect_ratio(gridAspectRatio);
        faceter.set_max_edge_length(size);
        faceter.compute();
        Counter counter;
        for (const FACE* face : body->faces())
            faceter.get_face_results(face, counter);
        triangles = counter.triangles;
    }
    state.counters["triangles"] = double(triangles);
}

BENCHMARK_CAPTURE(FacetBracket, ForTheCut, 3.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FacetBracket, ForDisplay, 21.5)->Unit(benchmark::kMillisecond);

} // namespace
