/// How the graph-editing requests meet an exception from the kernel: an exception of the standard library ends the
/// request with the message "Exception in " and the request's class name; any other passes on.
#pragma once

#include "Platform/Host/Base/Status.h"

#include <exception>
#include <string>

namespace ZaVF {

template <class Body>
void guardKernelCall(Zo::Status& status, const wchar_t* requestName, Body body) {
    try {
        body();
    } catch (const std::exception&) {
        status.addError(std::wstring(L"Exception in ") + requestName);
    }
}

} // namespace ZaVF
