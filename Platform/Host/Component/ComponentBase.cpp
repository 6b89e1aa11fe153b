#include "Platform/Host/Component/ComponentBase.h"

#include "Platform/Host/Component/ComponentInstance.h"

namespace Zo::Comp {

ComponentInstances* ComponentBase::componentBaseInstances() const {
    return m_instances.get();
}

std::size_t ComponentBase::componentInstances(const ObjectPath* /*path*/) const {
    return m_instances ? m_instances->children().size() : 0;
}

ComponentInstance* ComponentBase::componentInstance(std::size_t index, const ObjectPath* path) const {
    if (index >= componentInstances(path))
        return nullptr;
    return static_cast<ComponentInstance*>(m_instances->children()[index].get());
}

void ComponentBase::makeCollections() {
    m_instances = ComponentInstances::make(this);
}

void ComponentBase::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "instances", m_instances);
}

} // namespace Zo::Comp
