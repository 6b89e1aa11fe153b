// A formula typed by the user: refused, or compiled into a field that evaluates to a number or to nothing, whatever
// the point.
#include "Platform/Kernel/Graph/ChannelDescriptor.h"
#include "Platform/Kernel/Graph/Context.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built from pointer and length, so NUL bytes inside the input stay part of the formula.
    const std::string formula(reinterpret_cast<const char*>(data), size);
    orusdk::Context context;
    const auto volume = orusdk::prepare_clean_textured_lattice_volume(&context, true);
    orusdk::FieldGraph& graph = *volume->get_graph();
    auto node = orusdk::create_field_node(&context, *orusdk::get_node_description_by_name("FunctionVectorToScalar"));
    if (!node->node_properties().set("function", formula))
        return 0;
    // The move below empties node, so the plain pointer is taken first; it is needed afterwards to
    // name the node's end of the connector.
    const orusdk::Node* raw = node.get();
    if (!graph.add_node(std::move(node)).ok())
        return 0;
    const orusdk::Node* channel = graph.get_channel(orusdk::ChannelDescriptor::boundary_sdf());
    if (!graph.add_connector({raw->get_uuid(), 0, channel->get_uuid(), 0}).ok())
        return 0;
    const auto [outcome, field] = volume->get_evaluator(orusdk::ChannelDescriptor::boundary_sdf());
    if (!outcome.ok())
        return 0;
    // The results are dropped, because any number or none is acceptable; the run only has to get
    // through the origin, a large coordinate and one just below zero.
    for (const oru::Vec3d point : {oru::Vec3d{0, 0, 0}, oru::Vec3d{1.5, -2, 1e6}, oru::Vec3d{-1e-300, 3, 7}})
        field->evaluate_4d(point);
    // Bounds over a whole box are asked for separately from the values at single points.
    field->evaluate_interval({-1, -1, -1, 1, 1, 1});
    return 0;
}
