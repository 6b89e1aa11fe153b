/*
 * Finds the message for an error code by asking the function registered for a matching prefix, and
 * adds it to a status together with the code.
 */
#include "Platform/Host/Base/BrevantErrorInterface.h"

#include "Platform/Host/Base/Text.h"

#include <map>

namespace Za {
namespace {

auto& functionsByPrefix() {
    static std::map<std::string, BrevantErrorInterface::CodeToMessage> functions;
    return functions;
}

} // namespace

bool BrevantErrorInterface::registerCodeToMessageFunction(const std::string& prefix, CodeToMessage function) {
    // emplace leaves an existing entry alone, so the first registration of a prefix stays.
    return functionsByPrefix().emplace(prefix, function).second;
}

std::wstring BrevantErrorInterface::getErrorMessage(const std::string& code) {
    // Prefixes are tried in sorted order and the first match wins: with "A" and "AB" registered,
    // "ABC" goes to "A".
    for (const auto& [prefix, function] : functionsByPrefix())
        if (code.starts_with(prefix))
            return function(code);
    return Zo::ToIString(code);
}

void BrevantErrorInterface::addError(Zo::Status& status, const std::string& code) {
    status.add({.isError = true, .text = getErrorMessage(code), .code = code});
}

void BrevantErrorInterface::addWarning(Zo::Status& status, const std::string& code) {
    status.add({.isError = false, .text = getErrorMessage(code), .code = code});
}

} // namespace Za
