#pragma once

#include "Platform/Host/Base/Status.h"

namespace Za {

/// Turns error codes into messages for the user. Each module owns the codes that begin with its prefix.
class BrevantErrorInterface {
public:
    using CodeToMessage = std::wstring (*)(const std::string& code);

    /// False when the prefix is taken.
    static bool registerCodeToMessageFunction(const std::string& prefix, CodeToMessage function);

    /// A code that no module owns is its own message.
    static std::wstring getErrorMessage(const std::string& code);

    static void addError(Zo::Status& status, const std::string& code);
    static void addWarning(Zo::Status& status, const std::string& code);
};

} // namespace Za
