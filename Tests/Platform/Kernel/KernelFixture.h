/// Builds graphs for the kernel's tests in a line or two: a context with one volume, and nodes made by kind name.
#pragma once

#include "Platform/Kernel/Graph/Context.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace Testing {

/// A context with one volume whose two halves are switched on.
struct KernelScene {
    KernelScene() : volume(orusdk::prepare_clean_textured_lattice_volume(&context, true)) {}
    KernelScene(const KernelScene&) = delete;

    orusdk::FieldGraph& graph() { return *volume->get_graph(); }
    orusdk::FieldGraph& cells() { return *volume->get_cellgraph(); }

    /// A node of the kind, with the given properties, added to the graph.
    orusdk::Node* add(orusdk::FieldGraph& into, std::string_view kind,
                      std::initializer_list<std::pair<std::string_view, orusdk::PropertyValue>> properties = {}) {
        const auto* description = orusdk::get_node_description_by_name(kind);
        EXPECT_TRUE(description) << kind;
        auto node = orusdk::create_field_node(&context, *description);
        for (const auto& [key, value] : properties)
            EXPECT_TRUE(node->node_properties().set(key, value)) << kind << " " << key;
        orusdk::Node* raw = node.get();
        EXPECT_TRUE(into.add_node(std::move(node)).ok());
        return raw;
    }

    orusdk::Outcome connect(orusdk::FieldGraph& in, const orusdk::Node* from, int output, const orusdk::Node* to,
                            int input) {
        return in.add_connector({from->get_uuid(), output, to->get_uuid(), input});
    }

    /// Feeds the channel from output 0 of the node.
    void feed(orusdk::FieldGraph& in, const orusdk::ChannelDescriptor& channel, const orusdk::Node* from) {
        ASSERT_TRUE(connect(in, from, 0, in.get_channel(channel), 0).ok());
    }

    /// The formula in x, y and z as the boundary of the volume, compiled.
    orusdk::FieldRef formulaField(const std::string& formula) {
        auto* node = add(graph(), "FunctionVectorToScalar", {{"function", formula}});
        feed(graph(), orusdk::ChannelDescriptor::boundary_sdf(), node);
        auto [outcome, field] = volume->get_evaluator(orusdk::ChannelDescriptor::boundary_sdf());
        EXPECT_TRUE(outcome.ok()) << outcome.reason();
        return field;
    }

    orusdk::Context context;
    std::shared_ptr<orusdk::TexturedLatticeVolume> volume;
};

class KernelFixture : public ::testing::Test, public KernelScene {};

} // namespace Testing
