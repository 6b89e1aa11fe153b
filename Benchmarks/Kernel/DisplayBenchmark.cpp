// The display's sampling of a sphere of radius 12 that outside geometry bounds, filled with a gyroid of cell size 4,
// on the grid that a model's display takes at the default resolution: what a redraw costs when the volume changed,
// and when it did not.
#include "Benchmarks/Kernel/GraphRecipe.h"
#include "Platform/Kernel/Display/VolumeShaderSampler.h"
#include "Platform/Kernel/Graph/Context.h"
#include "Platform/Kernel/References/ObservableReference.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using Bench::addNode;
using Bench::feed;
using orusdk::ChannelDescriptor;

/// A sphere about the origin, as a client's reference to true geometry gives it.
class Sphere final : public orusdk::ObservableReferenceSDF, public orusdk::ISDFAccess {
public:
    const orusdk::OruUuid& ref_uuid() const override { return m_uuid; }
    orusdk::ISDFAccess* geom() override { return this; }
    int dimensions() const override { return 3; }
    orusdk::OruBBox<double> bounds() override { return {-12, -12, -12, 12, 12, 12}; }
    // The distance is negative inside and zero on the surface: the origin gives -12, (12, 0, 0)
    // gives 0 and (0, 0, 15) gives 3. The interval argument is ignored, and the function captures
    // nothing, so it does not depend on the sphere's lifetime.
    PointFunction getSDF(std::optional<orusdk::OruInterval<1>>) override {
        return [](const oru::Vec3d& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) - 12; };
    }
    orusdk::DistanceGuarantee guarantee() const override { return orusdk::DistanceGuarantee::Distance; }

    // Generated for a newly constructed sphere, but a copy takes over the original's value, so it
    // still matches the identifier stored in the graph.
    orusdk::OruUuid m_uuid = orusdk::OruUuid::generate();
};

// The order of the members matters: the volume is built from the address of the context, so the
// context is declared first and is destroyed after the volume and the sampler. The lookup captures
// this, so a model has to stay where it was built.
struct SphereLattice {
    SphereLattice() : volume(orusdk::prepare_clean_textured_lattice_volume(&context, true)) {
        // Reads the sphere member at each call, whatever identifier is asked for, so a sphere
        // assigned later is found without touching the graph.
        context.set_external_object_lookup([this](const orusdk::OruUuid&) { return sphere; });
        auto& graph = *volume->get_graph();
        auto& cells = *volume->get_cellgraph();
        feed(graph, ChannelDescriptor::boundary_sdf(),
             addNode(context, graph, "ReferencedGeometrySDF", {{"geometry", sphere->ref_uuid()}}));
        density = addNode(context, graph, "ConstantScalar", {{"value", 0.4}});
        feed(graph, ChannelDescriptor::lattice_density(), density);
        feed(graph, ChannelDescriptor::lattice_cellmapping(),
             addNode(context, graph, "TransformCoords", {{"scaling", oru::Vec3d{4, 4, 4}}}));
        // The sum of the three products lies between -1.5 and 1.5, so the factor and the offset
        // bring it to about 0 to 1. At a cell's origin the sines are 0 and the value is 0.5.
        feed(cells, ChannelDescriptor::lattice_cellshape(),
             addNode(context, cells, "FunctionVectorToScalar",
                     {{"function", std::string("(sin(x*pi2)*cos(y*pi2) + sin(y*pi2)*cos(z*pi2) + "
                                               "sin(z*pi2)*cos(x*pi2))*0.333333333+0.5")}}));
        volume->set_bounds({-12, -12, -12, 12, 12, 12});
        sampler.initialize(volume);
    }

    std::shared_ptr<Sphere> sphere = std::make_shared<Sphere>();
    orusdk::Context context;
    std::shared_ptr<orusdk::TexturedLatticeVolume> volume;
    orusdk::Node* density = nullptr;
    orusdk::VolumeShaderSampler sampler;
    // About 64 samples a side, and a cell more on every side.
    const orusdk::BoxWithGrid grid{{-12.381, -12.381, -12.381, 12.381, 12.381, 12.381}, {66, 66, 66}};
};

void RedrawUnchanged(benchmark::State& state) {
    SphereLattice model;
    // The first fill is done before the loop, so the iterations time only the repeated request.
    model.sampler.ensure(model.grid, 64);
    for (auto _ : state) {
        if (!model.sampler.ensure(model.grid, 64).ok())
            state.SkipWithError("the sampler failed");
        benchmark::DoNotOptimize(model.sampler.get_texture_buffers());
    }
}

void RedrawAfterADensityChange(benchmark::State& state) {
    SphereLattice model;
    model.sampler.ensure(model.grid, 64);
    // Has to equal the value that the constructor gave the node: the first iteration then sets
    // 0.5, the next 0.4, and so on, so that no iteration writes the value already there.
    double density = 0.4;
    for (auto _ : state) {
        density = density == 0.4 ? 0.5 : 0.4;
        model.density->node_properties().set("value", density);
        if (!model.sampler.ensure(model.grid, 64).ok())
            state.SkipWithError("the sampler failed");
        benchmark::DoNotOptimize(model.sampler.get_texture_buffers());
    }
}

// The copied sphere keeps its identifier and its shape, so what differs is the object that the
// lookup returns. Making the copy is part of the timed work.
void RedrawAfterTheGeometryChanged(benchmark::State& state) {
    SphereLattice model;
    model.sampler.ensure(model.grid, 64);
    for (auto _ : state) {
        // A client replaces its reference when the geometry changes.
        model.sphere = std::make_shared<Sphere>(*model.sphere);
        if (!model.sampler.ensure(model.grid, 64).ok())
            state.SkipWithError("the sampler failed");
        benchmark::DoNotOptimize(model.sampler.get_texture_buffers());
    }
}

} // namespace

BENCHMARK(RedrawUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawAfterADensityChange)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawAfterTheGeometryChanged)->Unit(benchmark::kMillisecond);
