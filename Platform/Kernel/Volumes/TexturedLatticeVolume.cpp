/*
 * Creates textured lattice volumes in three ways: empty, converted from the older cell pattern
 * type, or as the replacement for the volumes of a context. Conversion copies both graphs through
 * JSON, sets the flags and bounds, and registers the result last.
 */
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"

#include "Platform/Kernel/Graph/Context.h"
#include "Platform/Kernel/Graph/GraphJson.h"
#include "Platform/Kernel/Values/Failure.h"

namespace orusdk {
namespace {

/// The same nodes and connectors in a new graph of `context`.
std::shared_ptr<FieldGraph> copyGraph(Context* context, const FieldGraph& graph) {
    Json json = graphToJson(graph);
    // The JSON carries the source graph's uuid; a fresh one keeps the copy from sharing its
    // identity with the original, which conversion leaves in place.
    json["uuid"] = OruUuid::generate().to_string();
    return graphFromJson(context, json);
}

} // namespace

TexturedLatticeVolume::TexturedLatticeVolume(Context* context)
    : OruVolume(context, standardVolumeGraphs(context), {}) {}

const OruSdkTypeInfo& TexturedLatticeVolume::class_type_info() {
    static const OruSdkTypeInfo info{"TexturedLatticeVolume",
                                     OruUuid::from_string("ece89d1f-dd11-4883-9aea-1bb91a4023f5")};
    return info;
}

Result<std::shared_ptr<TexturedLatticeVolume>>
TexturedLatticeVolume::convert_cell_volume(Context* context, const CellPatternVolume& volume) {
    if (!context)
        return {Outcome::failure("There is no context to convert the volume in.")};
    auto [copied, converted] = attempt([&] {
        Graphs graphs{copyGraph(context, *volume.get_graph()), copyGraph(context, *volume.get_cellgraph())};
        auto result = std::make_shared<TexturedLatticeVolume>(context, std::move(graphs), OruUuid());
        // The older type always has a lattice and never a texture, so the texture flag keeps its
        // default of false.
        result->set_lattice_enabled(true);
        result->set_bounds(volume.get_bounds());
        return result;
    });
    if (!copied.ok())
        return {copied};
    // Registration waits until graphs, flag and bounds are set, so a failed copy returns before
    // reaching it.
    if (auto registered = OruSdkObjectFactory::register_instance(context, converted); !registered.ok())
        return {registered};
    return {Outcome(), std::move(converted)};
}

std::shared_ptr<TexturedLatticeVolume> prepare_clean_textured_lattice_volume(Context* context, bool enabled) {
    if (!context)
        return nullptr;
    for (const auto& old : context->get_volumes())
        context->delete_object(old->get_uuid());
    auto volume = std::make_shared<TexturedLatticeVolume>(context);
    volume->set_lattice_enabled(enabled);
    volume->set_voltex_enabled(enabled);
    // A refused registration also gives null, so null does not always mean that the context was
    // missing.
    if (!OruSdkObjectFactory::register_instance(context, volume).ok())
        return nullptr;
    return volume;
}

} // namespace orusdk
