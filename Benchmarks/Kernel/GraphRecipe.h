// The two steps of building a benchmark's graph by hand: a node of a kind with its properties, and the node feeding a
// channel.
#pragma once

#include "Platform/Kernel/Graph/Context.h"
#include "Platform/Kernel/Graph/FieldGraph.h"
#include "Platform/Kernel/Graph/Node.h"
#include "Platform/Kernel/Graph/NodeDescription.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace Bench {

inline orusdk::Node* addNode(orusdk::Context& context, orusdk::FieldGraph& graph, std::string_view kind,
                             std::initializer_list<std::pair<std::string_view, orusdk::PropertyValue>> properties) {
    auto made = orusdk::create_field_node(&context, *orusdk::get_node_description_by_name(kind));
    for (const auto& [key, value] : properties)
        made->node_properties().set(key, value);
    orusdk::Node* raw = made.get();
    graph.add_node(std::move(made));
    return raw;
}

inline void feed(orusdk::FieldGraph& graph, const orusdk::ChannelDescriptor& channel, const orusdk::Node* from) {
    graph.add_connector({from->get_uuid(), 0, graph.get_channel(channel)->get_uuid(), 0});
}

} // namespace Bench
