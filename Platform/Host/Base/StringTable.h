#pragma once

#include <string>

/// The texts that users see, by table and key. Where a table has no entry, the caller's English text stands.
namespace Zo::StringTable {

std::wstring getLocalizedString(const std::string& table, const std::string& key, const std::string& english);
void setLocalizedString(const std::string& table, const std::string& key, const std::wstring& text);

} // namespace Zo::StringTable
