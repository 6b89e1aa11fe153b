// One entry of a feature's dialog: a labelled parameter that the user edits.
#pragma once

#include "Platform/Host/Timeline/DcData.h"

#include <string>

namespace Za::DesignCapture {

class ConfigurableParameter {
public:
    /// `parameter` is the parameter node that the entry edits; `hint` is shown beside it, and may be empty.
    ConfigurableParameter(std::wstring label, Zo::StrongRef<DcData> parameter, std::wstring hint)
        : m_label(std::move(label)), m_parameter(std::move(parameter)), m_hint(std::move(hint)) {}

    const std::wstring& label() const { return m_label; }
    const Zo::StrongRef<DcData>& parameter() const { return m_parameter; }
    const std::wstring& hint() const { return m_hint; }

private:
    std::wstring m_label;
    Zo::StrongRef<DcData> m_parameter;
    std::wstring m_hint;
};

} // namespace Za::DesignCapture
