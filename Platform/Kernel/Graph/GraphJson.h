/// Internal to the kernel: a graph as JSON, for saving a context and for copying a graph.
#pragma once

#include "Platform/Kernel/Graph/FieldGraph.h"

#include <nlohmann/json.hpp>

namespace orusdk {

using Json = nlohmann::ordered_json;

/// The value as exact text, the same for equal values.
std::string propertyText(const PropertyValue& value);

Json graphToJson(const FieldGraph& graph);

/// Throws `Failure` for anything that is not a graph that this kernel wrote: an unknown kind, a property of
/// another type, a connector that its graph refuses.
std::shared_ptr<FieldGraph> graphFromJson(Context* context, const Json& json);

} // namespace orusdk
