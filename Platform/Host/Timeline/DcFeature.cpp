/*
 * Joins a new feature to its fragment, first as a node and then at the timeline's end, and links
 * features shown as part of another. The link is kept on the represented feature alone, so the
 * reverse list comes from a scan.
 */
#include "Platform/Host/Timeline/DcFeature.h"

#include "Platform/Host/Timeline/DcDesignFragment.h"

namespace Za::DesignCapture {

// The timeline records where the feature stands once the roll returns: the host has nothing of its own to move.
void DcFeature::roll(Zo::Status& /*status*/, DcServer::DcRollContext& /*context*/) {}

void DcFeature::getConfigurableParameters(std::vector<std::shared_ptr<ParameterSection>>& /*sections*/) const {}

void DcFeature::getEntityObjectPaths(const Zo::ObjectPath& /*path*/, std::vector<Zo::ObjectPath>& /*out*/) {}

// Naming the feature itself clears the link, which keeps it out of its own represented list.
void DcFeature::setTimelineRepresentation(DcFeature* representative, bool /*select*/) {
    m_representative = representative == this ? nullptr : representative;
}

// Finds direct links only: if C names B and B names A, A's list holds just B. Empty outside a
// fragment.
std::vector<DcFeature*> DcFeature::getOrderedFeaturesForRepresentedMembers() const {
    std::vector<DcFeature*> represented;
    if (const DcDesignFragment* fragment = designFragment())
        for (const auto& feature : fragment->creationOrderFeatures().getAll())
            if (feature && feature->m_representative.get() == this)
                represented.push_back(feature.get());
    return represented;
}

void DcFeature::onPostCreation() {
    DcNode::onPostCreation();
    if (DcDesignFragment* fragment = designFragment())
        fragment->insertAtEnd(*this);
}

void DcFeature::initializeMemberSet(unsigned version, Zo::MemberSet* set) {
    addMember(set, "name", m_name);
    addMember(set, "suppressed", m_suppressed);
    addMember(set, "rolledBack", m_rolledBack);
    addMember(set, "computeStatus", m_computeStatus);
    addMember(set, "statusMessage", m_statusMessage);
    // Version 0 of the member set has no representative.
    if (version >= 1)
        addMember(set, "representative", m_representative);
}

} // namespace Za::DesignCapture
