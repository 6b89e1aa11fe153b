/// Nodes and the connectors between them, feeding a fixed set of channels. It never holds a cycle.
#pragma once

#include "Platform/Kernel/Graph/ChannelDescriptor.h"
#include "Platform/Kernel/Graph/Node.h"
#include "Platform/Kernel/Values/Outcome.h"

#include <optional>

namespace orusdk {

struct Connector {
    OruUuid from_node;
    int from_output = 0;
    OruUuid to_node;
    int to_input = 0;

    bool operator==(const Connector&) const = default;
};

/// Lists come in the order in which their entries were added. A `Node*` is good until the node is removed.
class FieldGraph final : public OruSdkObject {
public:
    struct Channel {
        ChannelDescriptor descriptor;
        OruUuid node; ///< Nil asks the constructor for a new uuid.
    };

    FieldGraph(Context* context, std::vector<Channel> channels, const OruUuid& uuid = {});

    static const OruSdkTypeInfo& class_type_info();
    const OruSdkTypeInfo& get_type_info() const override { return class_type_info(); }

    Outcome add_node(std::shared_ptr<Node> node);
    /// Its connectors go with it. A channel's node stays.
    Outcome remove_node(const OruUuid& node);

    /// Refuses pins that do not exist or differ in type, an input that is taken, and a cycle.
    Outcome add_connector(const Connector& connector);
    Outcome remove_connector(const Connector& connector);

    Node* get_node(const OruUuid& uuid) const;
    /// The channels' nodes included.
    std::vector<Node*> get_nodes() const;
    std::vector<Node*> get_nodes_by_name(std::string_view name) const;

    /// The node whose only input is the channel's value; null if the graph has no such channel.
    Node* get_channel(const ChannelDescriptor& channel) const;
    const std::vector<Channel>& get_channels() const { return m_channels; }
    bool is_channel_fed(const ChannelDescriptor& channel) const;

    std::vector<Connector> get_connectors() const { return m_connectors; }
    /// Those that arrive and those that leave.
    Result<std::vector<Connector>> get_connectors_for_node(const OruUuid& node) const;
    std::optional<Connector> get_connector_to(const OruUuid& node, int input) const;
    /// The feeder of each connected input, in the order of the inputs.
    Result<std::vector<Node*>> get_inputs_to_node(const OruUuid& node) const;

    /// If nothing but `TransformCoords` nodes feed the channel: the matrix from a point to the channel's value.
    std::optional<oru::Mat4d> check_if_channel_is_transform(const ChannelDescriptor& channel) const;

private:
    const Node* feederOf(const Node& node, int input) const;
    bool leadsTo(const OruUuid& from, const OruUuid& to) const;

    std::vector<Channel> m_channels;
    std::vector<std::shared_ptr<Node>> m_nodes;
    std::vector<Connector> m_connectors;
};

} // namespace orusdk
