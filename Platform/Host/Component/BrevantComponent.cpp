/*
 * Implements a component that owns its optional timeline and its keyed add-in containers, and that
 * can list the components placed below it. A null fragment is what marks direct modelling; make
 * sets one at once on request, and makeFragment adds one later.
 */
#include "Platform/Host/Component/BrevantComponent.h"

#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"

#include <algorithm>

namespace Za {

Zo::StrongRef<BrevantComponent> BrevantComponent::make(Zo::Segment* segment, std::wstring name, bool timeline) {
    Zo::StrongRef<BrevantComponent> component = new BrevantComponent(segment);
    component->m_name = std::move(name);
    component->makeCollections();
    if (timeline)
        component->m_fragment = DesignCapture::DcDesignFragment::make(component.get());
    return component;
}

DesignCapture::DcDesignFragment* BrevantComponent::fragment() const {
    return m_fragment.get();
}

DesignCapture::DcDesignFragment* BrevantComponent::makeFragment() {
    if (!m_fragment) {
        // Opened before the fragment is assigned and closed at the end of the block, so the
        // assignment falls within the change. A component that has a fragment reports no change.
        const Zo::EntityChange change(this, Zo::DataChange::eStructureChange);
        m_fragment = DesignCapture::DcDesignFragment::make(this);
    }
    return m_fragment.get();
}

Zo::CommonData::CommonBaseGroupEntity* BrevantComponent::getClientContainer(const std::string& key) const {
    const auto found = m_clientContainers.find(key);
    return found == m_clientContainers.end() ? nullptr : found->second.get();
}

bool BrevantComponent::addClientContainer(const std::string& key,
                                          const Zo::StrongRef<Zo::CommonData::CommonBaseGroupEntity>& container) {
    // Tested before the parent is set, so a refused container keeps the parent it had.
    if (!container || m_clientContainers.contains(key))
        return false;
    container->setParent(this);
    m_clientContainers.emplace(key, container);
    return true;
}

std::vector<Zo::CommonData::CommonBaseGroupEntity*> BrevantComponent::clientContainers() const {
    std::vector<Zo::CommonData::CommonBaseGroupEntity*> containers;
    // The map orders keys by their characters, so the result does not depend on the order of
    // adding.
    for (const auto& [key, container] : m_clientContainers)
        containers.push_back(container.get());
    return containers;
}

bool BrevantComponent::removeClientContainer(const std::string& key) {
    const auto found = m_clientContainers.find(key);
    if (found == m_clientContainers.end())
        return false;
    // Undo may bring the container back, with its parent: the parent stays as it was.
    m_clientContainers.erase(found);
    return true;
}

std::vector<BrevantComponent*> BrevantComponent::getAllChildComponents(bool /*onlyLocal*/) const {
    // The list is both the result and the queue, walked by index because it grows on the way. If
    // this component places A and B, and A places B and C, step 0 finds A, B, step 1 adds just C,
    // and the walk ends at step 3, when C has been searched too.
    std::vector<BrevantComponent*> found;
    // Breadth first: a component placed in several places is listed where it is first met.
    for (std::size_t next = 0;; ++next) {
        const Zo::Comp::ComponentBase* holder = next == 0 ? this : found[next - 1];
        for (std::size_t i = 0; i < holder->componentInstances(); ++i) {
            auto* placed = dynamic_cast<BrevantComponent*>(holder->componentInstance(i)->targetComponent());
            // Skipping components already listed also ends the walk if placements form a cycle;
            // targets of another component class are passed over, with whatever they place.
            if (placed && placed != this && std::ranges::find(found, placed) == found.end())
                found.push_back(placed);
        }
        // Compared after the holder's instances are read, since they may have lengthened the list;
        // with no children it holds at step 0.
        if (next == found.size())
            return found;
    }
}

void BrevantComponent::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    // The same three members are added whatever the version.
    addMember(set, "name", m_name);
    addMember(set, "clientContainers", m_clientContainers);
    addMember(set, "designFragment", m_fragment);
}

} // namespace Za
