/*
 * Moves one mesh body in and out of the group that held it at insertion, as the timeline computes
 * and rolls the feature. The feature's strong reference keeps the body alive while the group does
 * not hold it.
 */
#include "Platform/Host/Timeline/DcMeshBodyBaseFeature.h"

#include "Platform/Host/Base/Status.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"

#include <algorithm>

namespace Za::DesignCapture {

// The group is read from the body's parent, so the body must already lie in it. Both references
// are set before postCreation, which puts the feature in the timeline.
Zo::StrongRef<DcMeshBodyBaseFeature> DcMeshBodyBaseFeature::make(DcDesignFragment& fragment,
                                                                 ZaMesh::MREP::MeshBody& body) {
    Zo::StrongRef<DcMeshBodyBaseFeature> feature = new DcMeshBodyBaseFeature(fragment.nodes());
    feature->setName(L"Mesh Body");
    feature->m_body = &body;
    feature->m_meshBodies = body.parent();
    feature->postCreation();
    return feature;
}

ZaMesh::MREP::MeshBody* DcMeshBodyBaseFeature::body() const {
    return dynamic_cast<ZaMesh::MREP::MeshBody*>(m_body.get());
}

void DcMeshBodyBaseFeature::place(bool inDesign, Zo::Status& status) {
    auto* group = dynamic_cast<Zo::Managed::ManagedGroupEntity*>(m_meshBodies.get());
    ZaMesh::MREP::MeshBody* meshBody = body();
    if (!group || !meshBody)
        return status.addError(L"The mesh body or the component that held it is gone.");
    // Looking first makes a repeated call harmless: a compute after a roll forward finds the body
    // in place and adds no second entry.
    const bool isIn = std::ranges::find(group->children(), meshBody, &Zo::StrongRef<Zo::Managed::ManagedEntity>::get) !=
                      group->children().end();
    if (inDesign && !isIn)
        group->addChild(meshBody);
    else if (!inDesign && isIn)
        group->removeChild(meshBody);
}

// A suppressed feature computes without error and leaves the body where it is.
void DcMeshBodyBaseFeature::compute(Zo::Status& status) {
    if (!suppressed())
        place(true, status);
}

void DcMeshBodyBaseFeature::roll(Zo::Status& status, DcServer::DcRollContext& context) {
    // Backwards true gives inDesign false, which takes the body out.
    if (!suppressed())
        place(!context.backwards, status);
    DcFeature::roll(status, context);
}

void DcMeshBodyBaseFeature::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "body", m_body);
    addMember(set, "meshBodies", m_meshBodies);
}

} // namespace Za::DesignCapture
