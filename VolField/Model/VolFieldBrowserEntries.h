/// The rows that volumetric models show in the host's browser: a group "Volumetric Models" for a component's models
/// root, and below it a row for each model with its name, its bulb and, for an invalid model, a status whose tooltip
/// says what is wrong. The add-in registers their factories on every browser root that the host makes.
#pragma once

#include "Platform/Host/Browser/ComponentBrowserEntries.h"
#include "VolField/AddIn/VolFieldPersisted.h"

namespace ZaVF {

class VolFieldModel;
class VolFieldModelsRoot;

class VolFieldModelBrowserEntry final : public Persisted<VolFieldModelBrowserEntry, Zo::BrowserDM::EntityEntry> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::VolFieldModelBrowserEntry",
                                    .guid = "FE55ADBB-EF1A-4012-B46A-DDDF5B930415"};
    using Persisted::Persisted;
    VolFieldModelBrowserEntry(const Zo::StrongRef<Zo::BrowserDM::PersistBrowserRoot>& root, VolFieldModel* model);

    /// The root's entry for a model, made when the root holds none; null for anything but a model.
    static Zo::StrongRef<Zo::BrowserDM::EntityEntry>
    makeEntryFromVFModel(Zo::StrongRef<Zo::BrowserDM::PersistBrowserRoot> root, Zo::Object* object);

    /// Null once the model is gone.
    Zo::PassiveRef<VolFieldModel> getModel() const;

    /// The model's name, its bulb, the icon of the installed browser, and a status item after the others that is
    /// visible, with the message of the model's validity code as its tooltip, exactly when the model is invalid. A
    /// model that is gone leaves the row as it is.
    void appearance(Zo::BrowserDM::Appearance& appearance, const Zo::BrowserDM::BrowserPath& path) override;
    /// Tell the installed browser.
    Zo::BrowserDM::Action hoverStart(const Zo::BrowserDM::Input& input) override;
    Zo::BrowserDM::Action hoverEnd(const Zo::BrowserDM::Input& input) override;

    /// A change of the model's geometry redraws the row, except in undo and redo, which redraw everything.
    void onObservedEntityPostChange(Zo::StrongRef<Zo::Entity> entity, unsigned transact, unsigned types,
                                    Zo::DataChange* details) override;
};

class VolFieldModelsRootBrowserEntry final
    : public Persisted<VolFieldModelsRootBrowserEntry, Zo::Comp::ComponentBrowserGroupEntry> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::VolFieldModelsRootBrowserEntry",
                                    .guid = "E3B75FC0-AB72-4D7A-A322-6C5CD57A4775"};
    using Persisted::Persisted;
    VolFieldModelsRootBrowserEntry(const Zo::StrongRef<Zo::BrowserDM::PersistBrowserRoot>& root,
                                   VolFieldModelsRoot* modelsRoot);

    /// The root's entry for a models root, made when the root holds none; null for anything but a models root.
    static Zo::StrongRef<Zo::BrowserDM::EntityEntry>
    makeEntryFromVFModelsRoot(Zo::StrongRef<Zo::BrowserDM::PersistBrowserRoot> root, Zo::Object* object);

    /// Null once the models root is gone.
    Zo::PassiveRef<VolFieldModelsRoot> getModelsRoot() const;

    /// "Volumetric Models" with the root's bulb and the models' icon; not displayed while the root has no model.
    void appearance(Zo::BrowserDM::Appearance& appearance, const Zo::BrowserDM::BrowserPath& path) override;
    /// An entry for each model, on the first expansion only.
    void expand(bool recursive) override;
    /// The group asks for nothing on hover.
    Zo::BrowserDM::Action hoverStart(const Zo::BrowserDM::Input& /*input*/) override {
        return Zo::BrowserDM::Action(true);
    }
    Zo::BrowserDM::Action hoverEnd(const Zo::BrowserDM::Input& /*input*/) override {
        return Zo::BrowserDM::Action(true);
    }
};

} // namespace ZaVF
