/*
 * Prepares the strings that meta types are built from: a class name without its namespaces, and a
 * GUID in upper case.
 */
#include "Platform/Host/DataModel/Persisted.h"

#include <algorithm>
#include <cctype>

namespace Zo::Detail {

std::string shortName(std::string_view qualifiedName) {
    // Only the last separator counts: "Zo::Managed::ManagedEntity" gives "ManagedEntity".
    const auto colon = qualifiedName.rfind("::");
    return std::string(colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 2));
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

} // namespace Zo::Detail
