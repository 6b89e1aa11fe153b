/*
 * Keeps a component's models under one client container, found by its key and by a cast to the
 * root's class. `ensure` chains the steps: it looks with `get`, and only when that comes back
 * empty does it call `make` and file the result, so repeated calls settle on the same root. Lists,
 * counts and creation indices are worked out from the children at each call, so nothing has to be
 * kept in step when a model comes or goes.
 */
#include "VolField/Model/VolFieldModelsRoot.h"

#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/DataModel/Register.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Selection/VolFieldLogicalSelections.h"

#include <algorithm>

namespace ZaVF {
namespace {

const Zo::Register<VolFieldModelsRoot> registration;

} // namespace

Zo::StrongRefCreator<VolFieldModelsRoot> VolFieldModelsRoot::make(Za::BrevantComponent* component) {
    if (!component)
        return nullptr;
    return Zo::StrongRef<VolFieldModelsRoot>(new VolFieldModelsRoot(component));
}

Zo::StrongRef<VolFieldModelsRoot> VolFieldModelsRoot::get(Za::BrevantComponent* component) {
    if (!component)
        return nullptr;
    // The cast makes a container of another class look the same as no container, so `ensure` goes
    // on to replace it.
    return dynamic_cast<VolFieldModelsRoot*>(component->getClientContainer(modelsContainerKey));
}

Zo::StrongRef<VolFieldModelsRoot> VolFieldModelsRoot::ensure(Za::BrevantComponent* component) {
    if (!component)
        return nullptr;
    if (Zo::StrongRef<VolFieldModelsRoot> root = get(component))
        return root;
    Zo::StrongRef<VolFieldModelsRoot> root = make(component);
    // A container of another class under the key would hide the new root: it gives way.
    component->removeClientContainer(modelsContainerKey);
    if (const bool ok = component->addClientContainer(modelsContainerKey, root); !ok)
        Zo::bugAlertInternal("ok", "ZaVF::VolFieldModelsRoot::ensure");
    return root;
}

Zo::StrongRef<VolFieldModelsRoot> VolFieldModelsRoot::ensureDerived(
    const Zo::StrongRef<Za::BrevantComponent>& component,
    const std::map<Zo::PassiveRef<Zo::Entity>, Zo::PassiveRef<Zo::Entity>>& derivedMap) const {
    // The map is keyed by references to non-const entities, hence the cast; the lookup changes
    // nothing.
    const auto found = derivedMap.find(const_cast<VolFieldModelsRoot*>(this));
    // Only a missing entry falls back to `ensure`. An entry whose copy is empty or not a root
    // gives null and ends at the alert, as a null component does.
    Zo::StrongRef<VolFieldModelsRoot> root =
        found == derivedMap.end() ? ensure(component.get()) : dynamic_cast<VolFieldModelsRoot*>(found->second.get());
    if (!root)
        Zo::bugAlertInternal("derivedThis.isNotNull()", "ZaVF::VolFieldModelsRoot::ensureDerived");
    return root;
}

bool VolFieldModelsRoot::remove(Za::BrevantComponent* component) {
    return component && component->getClientContainer(modelsContainerKey) &&
           component->removeClientContainer(modelsContainerKey);
}

bool VolFieldModelsRoot::remove() {
    Za::BrevantComponent* component = getParentComponent();
    return component && remove(component);
}

Za::BrevantComponent* VolFieldModelsRoot::getParentComponent() const {
    return dynamic_cast<Za::BrevantComponent*>(parent());
}

std::vector<Zo::StrongRef<VolFieldModel>> VolFieldModelsRoot::getAllVolFieldModels() const {
    std::vector<Zo::StrongRef<VolFieldModel>> models;
    for (const auto& child : children())
        if (auto* model = dynamic_cast<VolFieldModel*>(child.get()))
            models.emplace_back(model);
    return models;
}

unsigned VolFieldModelsRoot::incrementCreationIndex() const {
    unsigned largest = 0;
    for (const auto& model : getAllVolFieldModels())
        largest = std::max(largest, model->creationIndex());
    // Gaps are not filled: with models 1, 2 and 5 the next index is 6, and once 5 is removed it is
    // 3.
    return largest + 1;
}

void VolFieldModelsRoot::visible(bool show) {
    // Setting the value it already has raises no change, for the root or for its models.
    if (show == m_isVisible)
        return;
    // Declared before the flag is set and alive until the function returns, so it spans the
    // assignment and the models' own changes.
    const Zo::EntityChange change(this, Zo::DataChange::eAppearance);
    m_isVisible = show;
    // Each model draws itself, so each is told that its appearance changed.
    for (const auto& model : getAllVolFieldModels())
        const Zo::EntityChange redraw(model.get(), Zo::DataChange::eAppearance);
}

void VolFieldModelsRoot::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "isVisible", m_isVisible);
}

Zo::StrongRef<Zo::LogicalSelection> VolFieldModelsRoot::onCreateLogicalSelection(const Zo::ObjectPath& path) {
    return VolFieldModelsRootSelection::make(path, Zo::StrongRef<VolFieldModelsRoot>(this));
}

} // namespace ZaVF
