#pragma once

#include <string>
#include <string_view>

/// Texts for the user are wide; files and identifiers are UTF-8. What is not valid becomes U+FFFD.
namespace Zo {

std::wstring ToIString(std::string_view utf8);
std::string toUtf8(std::wstring_view text);

} // namespace Zo
