/*
 * Keeps a node's property values in step with the infos that describe them: value i belongs to
 * info i. A new value goes through set(), which finds the info by key and checks type, finiteness
 * and formula before it stores anything, so a refused value leaves the old one in place.
 */
#include "Platform/Kernel/Graph/PropertyMap.h"

#include "Platform/Kernel/Evaluation/Formula.h"

#include <algorithm>

namespace orusdk {
namespace {

bool isFinite(double value) {
    return std::isfinite(value);
}
template <int N>
bool isFinite(const oru::Tensor<N, double>& value) {
    if constexpr (N == oru::kMatrix4x4) {
        return std::ranges::all_of(value.elements, [](double entry) { return std::isfinite(entry); });
    } else {
        for (std::size_t i = 0; i < std::size_t(N); ++i)
            if (!std::isfinite(value[i]))
                return false;
        return true;
    }
}
template <class T>
bool isFinite(const ControlPointMap<T>& map) {
    for (std::size_t i = 0; i < map.points.size(); ++i) {
        const auto& point = map.points[i];
        // As unsigned, a negative mode wraps to a large number, so one comparison refuses both
        // ends of the range 0 to 3.
        if (!isFinite(point.parameter) || !isFinite(point.value) || std::uint32_t(point.mode) > 3)
            return false;
        if (i > 0 && point.parameter < map.points[i - 1].parameter)
            return false;
    }
    return true;
}
// Takes the alternatives without an overload above, bool and int among them: an exact match beats
// their conversion to double.
template <class T>
bool isFinite(const T&) {
    return true;
}

} // namespace

// The infos are not copied, so they must outlive the map.
PropertyMap::PropertyMap(std::span<const NodePropertyInfo> infos) : m_infos(infos) {
    for (const auto& info : infos)
        m_values.push_back(info.default_value);
}

bool PropertyMap::set(std::string_view key, PropertyValue value) {
    const auto info = std::ranges::find(m_infos, key, &NodePropertyInfo::name);
    if (info == m_infos.end() || value.index() != info->type)
        return false;
    if (!std::visit([](const auto& held) { return isFinite(held); }, value))
        return false;
    if (!info->formula_variables.empty() && !Formula::parse(std::get<std::string>(value), info->formula_variables).ok())
        return false;
    m_values[info - m_infos.begin()] = std::move(value);
    return true;
}

const PropertyValue& PropertyMap::get(std::string_view key) const {
    static const PropertyValue empty;
    const auto info = std::ranges::find(m_infos, key, &NodePropertyInfo::name);
    return info == m_infos.end() ? empty : m_values[info - m_infos.begin()];
}

} // namespace orusdk
