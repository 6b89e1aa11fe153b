/// A node's properties by key. Each always holds a valid value of its type, at first its default.
#pragma once

#include "Platform/Kernel/Graph/NodeDescription.h"

namespace orusdk {

class PropertyMap {
public:
    explicit PropertyMap(std::span<const NodePropertyInfo> infos);

    /// Refuses an unknown key, a value of another type, a number that is not finite, a formula that does not
    /// parse, and control points that are out of order.
    bool set(std::string_view key, PropertyValue value);
    bool set(std::string_view key, const std::string& text) { return set(key, PropertyValue(text)); }
    bool set(std::string_view key, const char* text) { return set(key, std::string(text)); }

    /// The empty alternative for an unknown key.
    const PropertyValue& get(std::string_view key) const;

private:
    std::span<const NodePropertyInfo> m_infos;
    std::vector<PropertyValue> m_values;
};

} // namespace orusdk
