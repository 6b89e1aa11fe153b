/*
 * Holds nodes and the connectors between their pins, and keeps them a graph without cycles in
 * which each input has at most one feeder. All checks happen when a connector is added, so the
 * walks over the graph can rely on them. Connectors name nodes by uuid, and feederOf turns an
 * input back into the node that feeds it. Channels are nodes made by the constructor; a field is
 * read by walking back from a channel's input 0.
 */
#include "Platform/Kernel/Graph/FieldGraph.h"

#include "Platform/Kernel/Graph/TransformCoords.h"

#include <algorithm>
#include <limits>
#include <numbers>

namespace orusdk {
namespace {

const NodeDescription& channelKind(PinType type) {
    const char* name = type == PinType::Scalar   ? "ScalarChannel"
                       : type == PinType::Vector ? "VectorChannel"
                                                 : "ColorChannel";
    return *get_node_description_by_name(name);
}

// Turns about one axis, 0 to 2 for x to z, by the right-hand rule: 90 degrees about axis 2 takes x
// to y. Only four entries are set; the others come from the default matrix, which must be the
// identity.
oru::Mat4d rotation(int axis, double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    oru::Mat4d matrix;
    matrix(a, a) = std::cos(radians);
    matrix(a, b) = -std::sin(radians);
    matrix(b, a) = std::sin(radians);
    matrix(b, b) = std::cos(radians);
    return matrix;
}

} // namespace

// Reads the matrix from the node's properties on each call, so a changed property shows at once.
// The properties must hold these names with these types, as std::get throws otherwise.
oru::Mat4d transformCoordsMatrix(const Node& node) {
    const auto& properties = node.node_properties();
    const auto translation = std::get<oru::Vec3d>(properties.get("translation"));
    const auto angles = std::get<oru::Vec3d>(properties.get("rotation"));
    const auto scaling = std::get<oru::Vec3d>(properties.get("scaling"));
    oru::Mat4d forward;
    for (int axis = 0; axis < 3; ++axis) {
        forward(axis, 3) = translation[axis];
    }
    oru::Mat4d scale;
    for (int axis = 0; axis < 3; ++axis)
        scale(axis, axis) = scaling[axis];
    // Matrices act on column vectors, so the rightmost comes first: a point is scaled, turned
    // about z, y and x, then moved. Scaling by 2 and moving by 5 takes x = 1 to 7, and the inverse
    // takes 7 back to 1.
    forward = forward * rotation(0, angles.x) * rotation(1, angles.y) * rotation(2, angles.z) * scale;
    if (!std::get<bool>(properties.get("inverse")))
        return forward;
    // A singular transform maps space to nothing; its inverse reads as the matrix of not-a-number.
    return oru::inverse(forward).value_or([] {
        oru::Mat4d invalid;
        invalid.elements.fill(std::numeric_limits<double>::quiet_NaN());
        return invalid;
    }());
}

const OruSdkTypeInfo& FieldGraph::class_type_info() {
    static const OruSdkTypeInfo info{"FieldGraph", OruUuid::from_string("cf7acd67-c330-4660-a604-7aeffc108c9b")};
    return info;
}

FieldGraph::FieldGraph(Context* context, std::vector<Channel> channels, const OruUuid& uuid)
    : OruSdkObject(context, uuid), m_channels(std::move(channels)) {
    for (auto& channel : m_channels) {
        auto node = std::make_shared<Node>(context, channelKind(channel.descriptor.type), channel.node);
        // Reads the uuid back from the node, so the channel names its node by the uuid that it
        // really carries.
        channel.node = node->get_uuid();
        m_nodes.push_back(std::move(node));
    }
}

Outcome FieldGraph::add_node(std::shared_ptr<Node> node) {
    if (!node)
        return Outcome::failure("There is no node to add.");
    if (node->get_context() != get_context())
        return Outcome::failure("The node was made for another context than its graph's.");
    if (get_node(node->get_uuid()))
        return Outcome::failure("The graph already holds the node " + node->get_uuid().to_string() + ".");
    m_nodes.push_back(std::move(node));
    return {};
}

Outcome FieldGraph::remove_node(const OruUuid& uuid) {
    const auto found = std::ranges::find(m_nodes, uuid, [](const auto& node) { return node->get_uuid(); });
    if (found == m_nodes.end())
        return Outcome::failure("The graph holds no node " + uuid.to_string() + ".");
    // Channel nodes are made only by the constructor, so removing one would leave its channel
    // pointing at nothing.
    if (std::ranges::any_of(m_channels, [&](const Channel& channel) { return channel.node == uuid; }))
        return Outcome::failure("A channel's node stays in its graph.");
    // Connectors go with the node; left behind, they would occupy inputs that feederOf finds
    // unfed.
    std::erase_if(m_connectors, [&](const Connector& c) { return c.from_node == uuid || c.to_node == uuid; });
    m_nodes.erase(found);
    return {};
}

// The checks build on each other: the nodes must exist before their pins are counted, and the pin
// numbers must be in range before they index the descriptions. A refused connector leaves the
// graph unchanged.
Outcome FieldGraph::add_connector(const Connector& connector) {
    const Node* from = get_node(connector.from_node);
    const Node* to = get_node(connector.to_node);
    if (!from || !to)
        return Outcome::failure("A connector joins two nodes of its graph.");
    const auto& outputs = from->get_description().outputs;
    const auto& inputs = to->get_description().inputs;
    if (connector.from_output < 0 || std::size_t(connector.from_output) >= outputs.size() || connector.to_input < 0 ||
        std::size_t(connector.to_input) >= inputs.size())
        return Outcome::failure("The connector names a pin that its node does not have.");
    if (outputs[connector.from_output].type != inputs[connector.to_input].type)
        return Outcome::failure("The connector joins pins of different types.");
    // A feeder is never replaced silently; the caller has to remove the old connector first.
    if (get_connector_to(connector.to_node, connector.to_input))
        return Outcome::failure("The input is already connected.");
    // The new connector closes a cycle exactly when its target already leads to its source. With A
    // to B to C in place, adding C to A is refused because A leads to C.
    if (connector.from_node == connector.to_node || leadsTo(connector.to_node, connector.from_node))
        return Outcome::failure("The connector would make a cycle.");
    m_connectors.push_back(connector);
    return {};
}

Outcome FieldGraph::remove_connector(const Connector& connector) {
    if (std::erase(m_connectors, connector) == 0)
        return Outcome::failure("The graph holds no such connector.");
    return {};
}

Node* FieldGraph::get_node(const OruUuid& uuid) const {
    const auto found = std::ranges::find(m_nodes, uuid, [](const auto& node) { return node->get_uuid(); });
    return found == m_nodes.end() ? nullptr : found->get();
}

// The pointers are borrowed: the graph shares ownership of the nodes, and removing a node may end
// its life.
std::vector<Node*> FieldGraph::get_nodes() const {
    std::vector<Node*> nodes;
    for (const auto& node : m_nodes)
        nodes.push_back(node.get());
    return nodes;
}

std::vector<Node*> FieldGraph::get_nodes_by_name(std::string_view name) const {
    std::vector<Node*> nodes;
    for (const auto& node : m_nodes) {
        // Nodes whose name property is not a string are passed over. Names need not be unique, so
        // several nodes may match.
        const auto* held = std::get_if<std::string>(&node->node_properties().get("name"));
        if (held && *held == name)
            nodes.push_back(node.get());
    }
    return nodes;
}

Node* FieldGraph::get_channel(const ChannelDescriptor& channel) const {
    // Compares name and type together, so a known name with another type finds nothing.
    const auto found = std::ranges::find(m_channels, channel, &Channel::descriptor);
    return found == m_channels.end() ? nullptr : get_node(found->node);
}

bool FieldGraph::is_channel_fed(const ChannelDescriptor& channel) const {
    const Node* node = get_channel(channel);
    return node && feederOf(*node, 0);
}

Result<std::vector<Connector>> FieldGraph::get_connectors_for_node(const OruUuid& uuid) const {
    if (!get_node(uuid))
        return {Outcome::failure("The graph holds no node " + uuid.to_string() + ".")};
    std::vector<Connector> connectors;
    std::ranges::copy_if(m_connectors, std::back_inserter(connectors),
                         [&](const Connector& c) { return c.from_node == uuid || c.to_node == uuid; });
    return {Outcome(), std::move(connectors)};
}

std::optional<Connector> FieldGraph::get_connector_to(const OruUuid& node, int input) const {
    const auto found = std::ranges::find_if(
        m_connectors, [&](const Connector& c) { return c.to_node == node && c.to_input == input; });
    return found == m_connectors.end() ? std::nullopt : std::optional(*found);
}

// Unfed inputs are skipped, so a position in the result is not an input number: with inputs 0 and
// 2 fed it has two entries. A node that feeds two inputs appears twice.
Result<std::vector<Node*>> FieldGraph::get_inputs_to_node(const OruUuid& uuid) const {
    const Node* node = get_node(uuid);
    if (!node)
        return {Outcome::failure("The graph holds no node " + uuid.to_string() + ".")};
    std::vector<Node*> feeders;
    for (std::size_t input = 0; input < node->get_description().inputs.size(); ++input)
        if (const Node* feeder = feederOf(*node, int(input)))
            feeders.push_back(const_cast<Node*>(feeder));
    return {Outcome(), std::move(feeders)};
}

// Gives no matrix as soon as another kind of node stands in the chain. An unfed vector channel has
// an empty chain and gives the default matrix.
std::optional<oru::Mat4d> FieldGraph::check_if_channel_is_transform(const ChannelDescriptor& channel) const {
    const Node* node = get_channel(channel);
    if (!node || channel.type != PinType::Vector)
        return std::nullopt;
    // Walks from the channel towards the point; the matrices compose in that order.
    oru::Mat4d matrix;
    // An input 0 that nothing feeds ends the chain and stands for the point itself. The walk
    // terminates because add_connector admits no cycle.
    for (const Node* feeder = feederOf(*node, 0); feeder; feeder = feederOf(*feeder, 0)) {
        if (feeder->get_description().type_info.name != "TransformCoords")
            return std::nullopt;
        // For a channel fed by A, which is fed by B, this gives A * B: the point passes through B
        // first.
        matrix = matrix * transformCoordsMatrix(*feeder);
    }
    return matrix;
}

const Node* FieldGraph::feederOf(const Node& node, int input) const {
    const auto connector = get_connector_to(node.get_uuid(), input);
    return connector ? get_node(connector->from_node) : nullptr;
}

// Searches along the connectors' direction with an explicit stack. A node leads to itself, so
// equal arguments give true.
bool FieldGraph::leadsTo(const OruUuid& from, const OruUuid& to) const {
    std::vector<OruUuid> pending{from};
    std::vector<OruUuid> seen;
    while (!pending.empty()) {
        const OruUuid current = pending.back();
        pending.pop_back();
        if (current == to)
            return true;
        // Where branches meet again a node is pushed more than once; expanding it only the first
        // time keeps the work from multiplying.
        if (std::ranges::find(seen, current) != seen.end())
            continue;
        seen.push_back(current);
        for (const Connector& c : m_connectors)
            if (c.from_node == current)
                pending.push_back(c.to_node);
    }
    return false;
}

} // namespace orusdk
