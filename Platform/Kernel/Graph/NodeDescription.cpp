/*
 * Fills in the description of a kind of node and gives each kind with an output a "name" property
 * after its own. Channel kinds are built without outputs and so get none.
 */
#include "Platform/Kernel/Graph/NodeDescription.h"

namespace orusdk {

// The body asks outputs, not outputPins, which has been moved from by then.
NodeDescription::NodeDescription(std::vector<Pin> inputPins, std::vector<Pin> outputPins,
                                 std::vector<NodePropertyInfo> propertyInfos, std::string kindName,
                                 std::string_view typeUuid, std::string text)
    : inputs(std::move(inputPins)), outputs(std::move(outputPins)),
      properties(std::move(propertyInfos)), type_info{std::move(kindName), OruUuid::from_string(typeUuid)},
      description(std::move(text)) {
    // Every node of a kind with a value is named within its graph.
    if (!outputs.empty())
        properties.emplace_back("name", std::string());
}

NodeDescription makeChannelNodeDescription(PinType type, std::string kindName, std::string_view typeUuid) {
    return {{Pin{type, PinRole::Input, "channel_value"}}, {}, {}, std::move(kindName), typeUuid};
}

} // namespace orusdk
