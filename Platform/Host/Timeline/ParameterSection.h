// A titled group of entries in a feature's dialog.
#pragma once

#include "Platform/Host/Timeline/ConfigurableParameter.h"

#include <memory>
#include <string>
#include <vector>

namespace Za::DesignCapture {

/// Features fill sections in `DcFeature::getConfigurableParameters`, in the order in which the dialog shows them.
class ParameterSection {
public:
    /// Where a section goes when the feature does not say: after those that do, in the order given.
    static constexpr int kDefaultPosition = -1;

    explicit ParameterSection(std::wstring title, int position = kDefaultPosition)
        : m_title(std::move(title)), m_position(position) {}

    const std::wstring& title() const { return m_title; }
    int position() const { return m_position; }

    void addParameter(std::shared_ptr<ConfigurableParameter> parameter) {
        m_parameters.push_back(std::move(parameter));
    }
    const std::vector<std::shared_ptr<ConfigurableParameter>>& parameters() const { return m_parameters; }

private:
    std::wstring m_title;
    int m_position;
    std::vector<std::shared_ptr<ConfigurableParameter>> m_parameters;
};

} // namespace Za::DesignCapture
