#include "Platform/Host/Timeline/DcData.h"

#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcFeature.h"

#include <algorithm>

namespace Za::DesignCapture {

void DcData::addParentFeature(Zo::PassiveRef<DcFeature> feature) {
    if (feature && std::ranges::find(m_parentFeatures, feature) == m_parentFeatures.end())
        m_parentFeatures.push_back(std::move(feature));
}

void DcData::removeParentFeature() {
    m_parentFeatures.clear();
}

void DcData::getSuccessors(DcDependencies& dependencies) const {
    for (const auto& feature : m_parentFeatures)
        dependencies.add(feature.get(), eDcDependencyInput);
}

void DcData::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "parentFeatures", m_parentFeatures);
}

} // namespace Za::DesignCapture
