/*
 * Reads a component's placed occurrences by count and index, and derives its display colour from
 * its entity id.
 */
#include "Platform/Host/Component/ComponentBase.h"

#include "Platform/Host/Component/ComponentInstance.h"

namespace Zo::Comp {

ComponentInstances* ComponentBase::componentBaseInstances() const {
    return m_instances.get();
}

std::size_t ComponentBase::componentInstances(const ObjectPath* /*path*/) const {
    // Before makeCollections or loading fills the field the count is 0, which also makes
    // componentInstance return null for every index.
    return m_instances ? m_instances->children().size() : 0;
}

ComponentInstance* ComponentBase::componentInstance(std::size_t index, const ObjectPath* path) const {
    if (index >= componentInstances(path))
        return nullptr;
    // The unchecked cast relies on the collection holding nothing but occurrences, which is what
    // ComponentInstances::add puts there.
    return static_cast<ComponentInstance*>(m_instances->children()[index].get());
}

Color ComponentBase::cyclingColor() const {
    static constexpr Color palette[] = {{0.90f, 0.45f, 0.20f, 1}, {0.25f, 0.55f, 0.85f, 1}, {0.35f, 0.70f, 0.35f, 1},
                                        {0.85f, 0.70f, 0.20f, 1}, {0.60f, 0.40f, 0.75f, 1}, {0.20f, 0.70f, 0.70f, 1},
                                        {0.80f, 0.35f, 0.50f, 1}, {0.55f, 0.55f, 0.55f, 1}};
    // Eight colours, picked by remainder: id 10 gets entry 2, and ids 3 and 11 share entry 3.
    return palette[id() % std::size(palette)];
}

void ComponentBase::makeCollections() {
    m_instances = ComponentInstances::make(this);
}

void ComponentBase::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "instances", m_instances);
}

} // namespace Zo::Comp
