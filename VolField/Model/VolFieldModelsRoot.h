/// Holds the volumetric models of one component. A component that has models keeps exactly one root, as its client
/// container under `modelsContainerKey`; the root is made with the first model and goes with the last.
#pragma once

#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/CommonData/IVisibilityToggle.h"
#include "Platform/Host/Selection/Selection.h"
#include "VolField/AddIn/VolFieldPersisted.h"

#include <map>
#include <vector>

namespace Za {
class BrevantComponent;
}

namespace ZaVF {

class VolFieldModel;

/// Stored in designs: a root filed under another key is not found again.
inline constexpr const char* modelsContainerKey = "volfield.models";

class VolFieldModelsRoot final : public Persisted<VolFieldModelsRoot, Zo::CommonData::CommonBaseGroupEntity,
                                                  Zo::CommonData::IGroupVisibilityToggle, Zo::ILogicalSelectionSource> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::VolFieldModelsRoot", .guid = "8FF232B1-6D87-44AE-A9F6-3136E7C9AEE5"};
    using Persisted::Persisted;

    /// A new root for the component, which does not hold it yet; null for a null component.
    static Zo::StrongRefCreator<VolFieldModelsRoot> make(Za::BrevantComponent* component);
    /// The component's root; empty when it has none. Never makes one.
    static Zo::StrongRef<VolFieldModelsRoot> get(Za::BrevantComponent* component);
    /// The component's root, made and filed under `modelsContainerKey` when it has none yet.
    static Zo::StrongRef<VolFieldModelsRoot> ensure(Za::BrevantComponent* component);
    /// Takes the component's root away; false when it has none.
    static bool remove(Za::BrevantComponent* component);
    bool remove();

    /// The root of a derived component: the one that `derivedMap` holds as this root's copy, or else the component's
    /// own, made when it has none.
    Zo::StrongRef<VolFieldModelsRoot>
    ensureDerived(const Zo::StrongRef<Za::BrevantComponent>& component,
                  const std::map<Zo::PassiveRef<Zo::Entity>, Zo::PassiveRef<Zo::Entity>>& derivedMap) const;

    /// The component that holds the root; null when the parent is not a component.
    Za::BrevantComponent* getParentComponent() const;

    /// The children that are models, in child order.
    std::vector<Zo::StrongRef<VolFieldModel>> getAllVolFieldModels() const;
    unsigned getVolFieldModelCount() const { return unsigned(getAllVolFieldModels().size()); }
    /// The creation index for a new model: one more than the largest of the root's models, 1 for the first. Nothing
    /// is stored, so that removing the newest model frees its index again.
    unsigned incrementCreationIndex() const;

    /// The root's own flag, whatever occurrence it is seen through.
    bool isVisible(const Zo::ObjectPath* /*path*/) const override { return m_isVisible; }
    /// Sets the flag as one appearance change, and has each model redrawn.
    void visible(bool show) override;

    /// A `VolFieldModelsRootSelection` of the root.
    Zo::StrongRef<Zo::LogicalSelection> onCreateLogicalSelection(const Zo::ObjectPath& path) override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit VolFieldModelsRoot(Zo::Entity* component) : Persisted(component) {}

    bool m_isVisible = true;
};

} // namespace ZaVF
