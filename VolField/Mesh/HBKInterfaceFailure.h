/// How the mesh bridge reports a failed call of the mesh kit.
#pragma once

#include "Platform/Host/Base/Text.h"
#include "Platform/MeshKit/OUTCOME.h"

#include <string>

namespace ZaVF {

/// Appends the outcome's code, " - " and its text after the prefix, and gives whether the outcome was ok.
inline bool succeeded(const HBQ::OUTCOME& outcome, std::wstring& error, const wchar_t* prefix = L"") {
    if (outcome.ok())
        return true;
    error += prefix + std::to_wstring(outcome.get_error_code()) + L" - " + Zo::ToIString(outcome.get_error_string());
    return false;
}

} // namespace ZaVF
