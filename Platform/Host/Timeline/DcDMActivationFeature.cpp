#include "Platform/Host/Timeline/DcDMActivationFeature.h"

#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"

#include <algorithm>

namespace Za::DesignCapture {

void DcDMActivationFeature::addEntity(const Zo::StrongRef<Zo::Managed::ManagedEntity>& entity) {
    if (!entity || std::ranges::find(m_entities, Zo::StrongRef<Zo::Entity>(entity.get())) != m_entities.end())
        return;
    m_entities.emplace_back(entity.get());
    m_groups.emplace_back(dynamic_cast<Zo::Managed::ManagedGroupEntity*>(entity->parent()));
}

bool DcDMActivationFeature::removeEntity(const Zo::StrongRef<Zo::Entity>& entity) {
    const auto found = std::ranges::find(m_entities, entity);
    if (!entity || found == m_entities.end())
        return false;
    const auto index = found - m_entities.begin();
    m_entities.erase(found);
    m_groups.erase(m_groups.begin() + index);
    return true;
}

std::vector<Zo::Entity*> DcDMActivationFeature::entities() const {
    std::vector<Zo::Entity*> held;
    for (const auto& entity : m_entities)
        held.push_back(entity.get());
    return held;
}

void DcDMActivationFeature::place(bool inDesign) {
    for (std::size_t i = 0; i < m_entities.size() && i < m_groups.size(); ++i) {
        auto* group = dynamic_cast<Zo::Managed::ManagedGroupEntity*>(m_groups[i].get());
        auto* entity = dynamic_cast<Zo::Managed::ManagedEntity*>(m_entities[i].get());
        if (!group || !entity)
            continue;
        if (inDesign && !group->contains(entity))
            group->addChild(entity);
        else if (!inDesign && group->contains(entity))
            group->removeChild(entity);
    }
}

void DcDMActivationFeature::compute(Zo::Status& /*status*/) {
    if (!suppressed())
        place(true);
}

void DcDMActivationFeature::roll(Zo::Status& status, DcServer::DcRollContext& context) {
    if (!suppressed())
        place(!context.backwards);
    DcFeature::roll(status, context);
}

void DcDMActivationFeature::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "entities", m_entities);
    addMember(set, "groups", m_groups);
}

} // namespace Za::DesignCapture
