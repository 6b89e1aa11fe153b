/// A kind of node: its pins, its properties and its identity. docs/nodes.md says what each kind computes.
#pragma once

#include "Platform/Kernel/Graph/OruSdkObject.h"
#include "Platform/Kernel/Graph/PropertyValue.h"

#include <span>
#include <vector>

namespace orusdk {

/// Each value is the number of components.
enum class PinType : std::uint32_t { Scalar = 1, Vector = 3, Color = 4 };

enum class PinRole : std::uint32_t {
    Input = 0,         ///< Must be connected.
    OptionalInput = 1, ///< Reads its default while unconnected.
    Coordinate = 2,    ///< Reads the point of evaluation while unconnected.
    Output = 3,
};

struct Pin {
    PinType type = PinType::Scalar;
    PinRole role = PinRole::Input;
    std::string name;
    std::array<float, 4> default_value{};
    bool has_default = false;
};

struct NodePropertyInfo {
    NodePropertyInfo(std::string key, PropertyValue initial, std::string text = {})
        : name(std::move(key)), type(initial.index()), description(std::move(text)), default_value(std::move(initial)) {
    }

    std::string name;
    std::uint32_t type; ///< The index of the alternative in `PropertyValue`.
    std::string description;
    PropertyValue default_value;
    std::string formula_variables; ///< Where the property is a formula: its variables, a letter each.
};

struct NodeDescription {
    /// A kind with an output gets "name" as its last property.
    NodeDescription(std::vector<Pin> inputPins, std::vector<Pin> outputPins,
                    std::vector<NodePropertyInfo> propertyInfos, std::string kindName, std::string_view typeUuid,
                    std::string text = {});

    std::vector<Pin> inputs;
    std::vector<Pin> outputs;
    std::vector<NodePropertyInfo> properties;
    OruSdkTypeInfo type_info;
    std::string description;
};

/// The kind of node through which a graph exposes a channel: one input, and nothing else.
NodeDescription makeChannelNodeDescription(PinType type, std::string kindName, std::string_view typeUuid);

/// Every kind, in order of name. Safe to call during static initialisation.
std::span<const NodeDescription> get_node_descriptions();

/// Null for an unknown kind.
const NodeDescription* get_node_description_by_name(std::string_view name);

} // namespace orusdk
