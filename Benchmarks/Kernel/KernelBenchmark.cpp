// Surface extraction of a gyroid lattice of cell size 5 in an analytic cylinder of radius 20 and height 40.
#include "Benchmarks/Kernel/GraphRecipe.h"
#include "Platform/Kernel/Graph/Context.h"
#include "Platform/Kernel/Meshing/VolumeToMesh.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using Bench::addNode;
using Bench::feed;
using orusdk::ChannelDescriptor;

// Wires a lattice bounded by a cylinder along z once, and keeps the resulting field for timing.
// One benchmark meshes that field at three resolutions, the other only evaluates it at fixed
// points, which shows how much of the meshing time the field itself may take. Each benchmark holds
// its own static model, so the wiring stays outside the timed loops and is not repeated for
// another resolution. The context is declared before the volume, which is built from its address
// and destroyed before it.
struct GyroidCylinder {
    GyroidCylinder() : volume(orusdk::prepare_clean_textured_lattice_volume(&context, true)) {
        auto& graph = *volume->get_graph();
        auto& cells = *volume->get_cellgraph();
        feed(graph, ChannelDescriptor::boundary_sdf(),
             addNode(context, graph, "CylinderSDF",
                     {{"start point", oru::Vec3d{0, 0, -20}},
                      {"end point", oru::Vec3d{0, 0, 20}},
                      {"start radius", 20.0},
                      {"end radius", 20.0}}));
        feed(graph, ChannelDescriptor::lattice_density(), addNode(context, graph, "ConstantScalar", {{"value", 0.5}}));
        feed(graph, ChannelDescriptor::lattice_cellmapping(),
             addNode(context, graph, "TransformCoords", {{"scaling", oru::Vec3d{5, 5, 5}}}));
        feed(cells, ChannelDescriptor::lattice_cellshape(),
             addNode(context, cells, "FunctionVectorToScalar",
                     {{"function", std::string("(sin(x*pi2)*cos(y*pi2) + sin(y*pi2)*cos(z*pi2) + "
                                               "sin(z*pi2)*cos(x*pi2))*0.333333333+0.5")}}));
        volume->set_bounds({-20, -20, -20, 20, 20, 20});
        field = volume->get_field().value;
    }

    orusdk::Context context;
    std::shared_ptr<orusdk::TexturedLatticeVolume> volume;
    orusdk::FieldRef field;
};

void GyroidInCylinder(benchmark::State& state) {
    static GyroidCylinder model;
    const int side = int(state.range(0));
    std::size_t triangles = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto [outcome, mesh] =
            orusdk::volume_to_mesh(model.field, nullptr, model.volume->get_bounds(), {side, side, side}, 0.0, nullptr);
        if (!outcome.ok())
            state.SkipWithError(outcome.reason().c_str());
        triangles = mesh.indices.size() / 3;
        // Counts the elements held, not the capacity reserved; the indices take 4 bytes each, so
        // 12 bytes a triangle.
        bytes = (mesh.vertices.size() + mesh.normals.size()) * sizeof(float) + mesh.indices.size() * 4;
        benchmark::DoNotOptimize(mesh);
    }
    // The peak belongs to the whole process and never falls, so a run's figure also covers what
    // ran before it, and sizes are best registered in rising order. Linux gives it in kilobytes,
    // hence the division by 1e3 for megabytes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["triangles"] = double(triangles);
    state.counters["mesh_MB"] = double(bytes) / 1e6;
    state.counters["peak_RSS_MB"] = double(usage.ru_maxrss) / 1e3;
}

/// The lattice's field alone, a million points a run, as the extraction's blocks ask for them.
void EvaluateGyroidInCylinder(benchmark::State& state) {
    static GyroidCylinder model;
    std::vector<oru::Vec3f> points;
    // x runs fastest, and each axis goes from -20 in steps of 0.4 to 19.6.
    for (int z = 0; z < 100; ++z)
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                points.push_back({-20 + 0.4f * x, -20 + 0.4f * y, -20 + 0.4f * z});
    std::vector<float> values(points.size());
    for (auto _ : state) {
        model.field->evaluate(points, values);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}

BENCHMARK(EvaluateGyroidInCylinder)->Unit(benchmark::kMillisecond);
// Wall-clock time is used because the main thread's processor time would leave out work done on
// other threads.
BENCHMARK(GyroidInCylinder)->Arg(128)->Arg(256)->Arg(512)->MinTime(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
