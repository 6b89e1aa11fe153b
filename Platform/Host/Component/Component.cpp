/*
 * Gives a component its three geometry collections, on top of the occurrences that its base makes.
 * The getters lend plain pointers; the strong references here keep ownership.
 */
#include "Platform/Host/Component/Component.h"

#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"

namespace Zo::Comp {

BREP::Bodies* Component::bodies() const {
    return m_bodies.get();
}

CommonData::CommonBaseGroupEntity* Component::meshBodies() const {
    return m_meshBodies.get();
}

CommonData::CommonBaseGroupEntity* Component::constructionGeometry() const {
    return m_constructionGeometry.get();
}

void Component::makeCollections() {
    // The base goes first and makes the occurrence collection; without this call a new component
    // would have none and would count 0 occurrences.
    ComponentBase::makeCollections();
    m_bodies = BREP::Bodies::make(this);
    m_meshBodies = CommonData::CommonBaseGroupEntity::make(this);
    m_constructionGeometry = CommonData::CommonBaseGroupEntity::make(this);
}

void Component::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "bodies", m_bodies);
    addMember(set, "meshBodies", m_meshBodies);
    addMember(set, "constructionGeometry", m_constructionGeometry);
}

} // namespace Zo::Comp
