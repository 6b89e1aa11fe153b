/*
 * Looks texts up in one process-wide map, which setLocalizedString fills, and falls back on the
 * caller's English.
 */
#include "Platform/Host/Base/StringTable.h"

#include "Platform/Host/Base/Text.h"

#include <map>

namespace Zo::StringTable {
namespace {

auto& translations() {
    static std::map<std::pair<std::string, std::string>, std::wstring> texts;
    return texts;
}

} // namespace

std::wstring getLocalizedString(const std::string& table, const std::string& key, const std::string& english) {
    const auto found = translations().find({table, key});
    // An entry whose text is empty still counts as found. The English is taken as UTF-8 and
    // widened only when there is no entry.
    return found == translations().end() ? ToIString(english) : found->second;
}

void setLocalizedString(const std::string& table, const std::string& key, const std::wstring& text) {
    translations()[{table, key}] = text;
}

} // namespace Zo::StringTable
