/*
 * Keeps a list of passive references to parameters and searches it from front to back by name.
 */
#include "Platform/Host/Timeline/ParameterTable.h"

#include "Platform/Host/Timeline/DcParameter.h"

#include <algorithm>

namespace Zo::Parameters {

void ParameterTable::addParameterToSearchHelper(const StrongRef<Za::DesignCapture::DcDoubleParameter>& parameter) {
    // Compares identity, not names: two different parameters of the same name are both kept, and a
    // search returns both.
    if (!parameter || std::ranges::any_of(m_searchable, [&](const PassiveRef<Entity>& searchable) {
            return searchable.get() == parameter.get();
        }))
        return;
    m_searchable.emplace_back(parameter.get());
}

std::vector<Za::DesignCapture::DcDoubleParameter*> ParameterTable::findParameters(std::wstring_view name) const {
    std::vector<Za::DesignCapture::DcDoubleParameter*> found;
    // Names are read at the time of the search, so a renamed parameter needs no update here. A
    // reference whose parameter is gone fails the cast and is skipped.
    for (const PassiveRef<Entity>& searchable : m_searchable)
        if (auto* parameter = dynamic_cast<Za::DesignCapture::DcDoubleParameter*>(searchable.get());
            parameter && parameter->name() == name)
            found.push_back(parameter);
    return found;
}

} // namespace Zo::Parameters
