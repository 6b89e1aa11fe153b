/*
 * Writes a field graph as JSON and rebuilds an equal graph from it. A property goes out without
 * its type: the reader looks the key up in the description of the node's kind and picks the
 * decoder from the type recorded there. Each layout is thus known to a pair of functions, one that
 * writes and one that reads, and both must change together. Rebuilding runs in a fixed order,
 * channels, then nodes, then connectors, because a connector can only join nodes that the graph
 * already holds.
 */
#include "Platform/Kernel/Graph/GraphJson.h"

#include "Platform/Kernel/Values/Failure.h"

namespace orusdk {
namespace {

template <int N>
Json tensor(const oru::Tensor<N, double>& value) {
    Json array = Json::array();
    if constexpr (N == oru::kMatrix4x4) {
        for (double entry : value.elements)
            array.push_back(entry);
    } else {
        for (std::size_t i = 0; i < std::size_t(N); ++i)
            array.push_back(value[i]);
    }
    return array;
}

template <int N>
oru::Tensor<N, double> readTensor(const Json& json) {
    oru::Tensor<N, double> value;
    // kMatrix4x4 is a tag and not a number of components, so the 16 entries of a matrix are
    // counted apart; for a vector N is the count itself.
    const std::size_t count = N == oru::kMatrix4x4 ? 16 : std::size_t(N);
    // The count must match exactly: three numbers for a Vec4d are refused, not padded.
    if (!json.is_array() || json.size() != count)
        throw Failure("A vector of the state has the wrong number of components.");
    for (std::size_t i = 0; i < count; ++i)
        value[i] = json.at(i).get<double>();
    return value;
}

// A point becomes an array of four, read back by position: id, parameter, value, mode. A scalar
// point may read [3,0.5,1.0,0], while a colour has an array of four numbers in the third place.
template <class T>
Json mapToJson(const ControlPointMap<T>& map) {
    Json points = Json::array();
    for (const auto& point : map.points) {
        Json value;
        if constexpr (std::is_same_v<T, double>)
            value = point.value;
        else
            value = tensor(point.value);
        points.push_back({point.id, point.parameter, value, std::uint32_t(point.mode)});
    }
    return {{"next_id", map.next_id}, {"points", points}};
}

template <class T>
ControlPointMap<T> readMap(const Json& json) {
    ControlPointMap<T> map;
    // The counter is taken as it was saved, not worked out from the ids of the points.
    map.next_id = json.at("next_id").get<std::uint32_t>();
    for (const Json& entry : json.at("points")) {
        ControlPoint<T> point;
        point.id = entry.at(0).get<std::uint32_t>();
        point.parameter = entry.at(1).get<double>();
        if constexpr (std::is_same_v<T, double>)
            point.value = entry.at(2).get<double>();
        else
            point.value = readTensor<4>(entry.at(2));
        point.mode = InterpolationMode(entry.at(3).get<std::uint32_t>());
        map.points.push_back(point);
    }
    return map;
}

// The last branch takes whatever is left as a tensor, so a new alternative of PropertyValue that
// is not one needs its own branch here and in readProperty.
Json propertyToJson(const PropertyValue& value) {
    return std::visit(
        [](const auto& held) -> Json {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double> || std::is_same_v<T, int> ||
                               std::is_same_v<T, std::string>)
                return held;
            else if constexpr (std::is_same_v<T, OruUuid>)
                return held.to_string();
            else if constexpr (std::is_same_v<T, ControlPointMap<double>> ||
                               std::is_same_v<T, ControlPointMap<oru::Vec4d>>)
                return mapToJson(held);
            else
                return tensor(held);
        },
        value);
}

// Turns an index known at run time into a type known at compile time by trying one alternative
// after another: type 2 passes through I = 0 and I = 1 and is decoded at I = 2. The indices are
// not saved, so stored graphs do not depend on the order of the alternatives.
template <std::size_t I = 0>
PropertyValue readProperty(std::size_t type, const Json& json) {
    if constexpr (I < std::variant_size_v<PropertyValue>) {
        if (type != I)
            return readProperty<I + 1>(type, json);
        using T = std::variant_alternative_t<I, PropertyValue>;
        if constexpr (std::is_same_v<T, std::monostate>)
            return {};
        else if constexpr (std::is_same_v<T, double>) {
            // The library writes a NaN or an infinity as null, so such a value ends here when read
            // back. A whole number such as 4 passes and becomes 4.0.
            if (!json.is_number())
                throw Failure("A number of the state is not a number.");
            return json.get<double>();
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::string>)
            return json.get<T>();
        else if constexpr (std::is_same_v<T, OruUuid>)
            return OruUuid::from_string(json.get<std::string>());
        else if constexpr (std::is_same_v<T, ControlPointMap<double>>)
            return readMap<double>(json);
        else if constexpr (std::is_same_v<T, ControlPointMap<oru::Vec4d>>)
            return readMap<oru::Vec4d>(json);
        else if constexpr (std::is_same_v<T, oru::Vec2d>)
            return readTensor<2>(json);
        else if constexpr (std::is_same_v<T, oru::Vec3d>)
            return readTensor<3>(json);
        else if constexpr (std::is_same_v<T, oru::Vec4d>)
            return readTensor<4>(json);
        else
            return readTensor<oru::kMatrix4x4>(json);
    } else {
        throw Failure("A property of the state has an unknown type.");
    }
}

// For uuids that identify something. A nil one would make the FieldGraph constructor choose a new
// uuid for a channel's node, and the connectors saved with the old one would lose their end.
// References held in properties may be nil and do not come through here.
OruUuid readUuid(const Json& json) {
    const OruUuid uuid = OruUuid::from_string(json.get<std::string>());
    if (uuid.is_nil())
        throw Failure("An object of the state has no uuid.");
    return uuid;
}

} // namespace

// Compact text without spaces: Vec3d{1, 0, 0} gives [1.0,0.0,0.0].
std::string propertyText(const PropertyValue& value) {
    return propertyToJson(value).dump();
}

Json graphToJson(const FieldGraph& graph) {
    Json channels = Json::array();
    for (const auto& channel : graph.get_channels())
        channels.push_back({{"name", channel.descriptor.name}, {"node", channel.node.to_string()}});
    Json nodes = Json::array();
    for (const Node* node : graph.get_nodes()) {
        // The constructor of FieldGraph makes the channels' nodes, so they are saved only as a
        // uuid beside the channel's name. Listed here as well, they would be added twice on
        // reading.
        if (std::ranges::any_of(graph.get_channels(), [&](const auto& c) { return c.node == node->get_uuid(); }))
            continue;
        Json properties = Json::object();
        for (const auto& info : node->get_description().properties)
            properties[info.name] = propertyToJson(node->node_properties().get(info.name));
        nodes.push_back({{"kind", node->get_description().type_info.name},
                         {"uuid", node->get_uuid().to_string()},
                         {"properties", properties}});
    }
    Json connectors = Json::array();
    for (const Connector& c : graph.get_connectors())
        connectors.push_back({c.from_node.to_string(), c.from_output, c.to_node.to_string(), c.to_input});
    return {
        {"uuid", graph.get_uuid().to_string()}, {"channels", channels}, {"nodes", nodes}, {"connectors", connectors}};
}

std::shared_ptr<FieldGraph> graphFromJson(Context* context, const Json& json) {
    std::vector<FieldGraph::Channel> channels;
    for (const Json& entry : json.at("channels")) {
        const std::string name = entry.at("name").get<std::string>();
        // Only channels in this list can be read back; a new descriptor must be added here too, or
        // graphs that use it will save but not load.
        static constexpr ChannelDescriptor kKnown[] = {
            ChannelDescriptor::boundary_sdf(),      ChannelDescriptor::color(),
            ChannelDescriptor::lattice_density(),   ChannelDescriptor::lattice_cellmapping(),
            ChannelDescriptor::voltex_density(),    ChannelDescriptor::voltex_cellmapping(),
            ChannelDescriptor::lattice_cellshape(), ChannelDescriptor::voltex_cellshape()};
        const auto* known = std::ranges::find(kKnown, name, &ChannelDescriptor::name);
        if (known == std::end(kKnown))
            throw Failure("The state names an unknown channel \"" + name + "\".");
        channels.push_back({*known, readUuid(entry.at("node"))});
    }
    auto graph = std::make_shared<FieldGraph>(context, std::move(channels), readUuid(json.at("uuid")));
    for (const Json& entry : json.at("nodes")) {
        const std::string kind = entry.at("kind").get<std::string>();
        const NodeDescription* description = get_node_description_by_name(kind);
        if (!description)
            throw Failure("The state names an unknown kind of node \"" + kind + "\".");
        auto node = std::make_shared<Node>(context, *description, readUuid(entry.at("uuid")));
        for (const auto& [key, value] : entry.at("properties").items()) {
            const auto info = std::ranges::find(description->properties, key, &NodePropertyInfo::name);
            // The test for the end comes first, since info->type may only be read for a key that
            // was found. An unknown key and a value that the map refuses give the same message.
            if (info == description->properties.end() ||
                !node->node_properties().set(key, readProperty(info->type, value)))
                throw Failure("The state gives a bad value to \"" + key + "\" of a node " + kind + ".");
        }
        require(graph->add_node(std::move(node)));
    }
    // Any order of connectors will do for the check against cycles, as no part of a graph without
    // cycles contains one.
    for (const Json& entry : json.at("connectors"))
        require(graph->add_connector(
            {readUuid(entry.at(0)), entry.at(1).get<int>(), readUuid(entry.at(2)), entry.at(3).get<int>()}));
    return graph;
}

} // namespace orusdk
