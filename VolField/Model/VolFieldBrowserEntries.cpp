/*
 * Fills the browser rows of volumetric models and of the group above them from the live model data
 * each time a row is drawn. Expanding the group asks the browser root for an entry per model, and
 * each entry reaches its model through the entity it was made for. Icons and hover handling come
 * from one shared browser object that may be absent, so each use tests for it. A geometry change
 * of a model asks for its row to be updated.
 */
#include "VolField/Model/VolFieldBrowserEntries.h"

#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Browser/PersistBrowserRoot.h"
#include "Platform/Host/DataModel/Register.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/Model/IVolFieldBrowser.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"

namespace ZaVF {

// Null until a browser is installed; rows then still get their text and visibility, but no icon
// from here, and hovering goes to the base class alone.
IVolFieldBrowser* IVolFieldBrowser::m_pInstance = nullptr;

namespace {

const Zo::Register<VolFieldModelBrowserEntry> modelEntryRegistration;
const Zo::Register<VolFieldModelsRootBrowserEntry> modelsRootEntryRegistration;

// Looked up on the first call and kept, so the rows share one identifier for their status items.
const Zo::UniqueString* statusItemId() {
    static const Zo::UniqueString* const id = Zo::UniqueString::find("VRepStatus");
    return id;
}

} // namespace

VolFieldModelBrowserEntry::VolFieldModelBrowserEntry(const Zo::StrongRef<Zo::BrowserDM::PersistBrowserRoot>& root,
                                                     VolFieldModel* model)
    : Persisted(root, model, true) {}

Zo::StrongRef<Zo::BrowserDM::EntityEntry>
VolFieldModelBrowserEntry::makeEntryFromVFModel(Zo::StrongRef<Zo::BrowserDM::PersistBrowserRoot> root,
                                                Zo::Object* object) {
    return Zo::BrowserDM::heldOrNewEntry<VolFieldModelBrowserEntry, VolFieldModel>(root, object);
}

Zo::PassiveRef<VolFieldModel> VolFieldModelBrowserEntry::getModel() const {
    return dynamic_cast<VolFieldModel*>(getEntity());
}

void VolFieldModelBrowserEntry::appearance(Zo::BrowserDM::Appearance& appearance,
                                           const Zo::BrowserDM::BrowserPath& path) {
    // Held strongly for the whole call, so that the model cannot go away between the reads below.
    const Zo::StrongRef<VolFieldModel> model = getModel().strong();
    if (!model)
        return;
    appearance.shouldDisplay = true;
    appearance.hasChildren = false;
    appearance.showVisibilityBulb = true;
    appearance.targetVisible = model->isVisibleForObjectPath(getObjectPath(path));
    if (IVolFieldBrowser* browser = IVolFieldBrowser::get())
        appearance.icon = browser->entryIcon();
    appearance.text = model->userName();
    // For a model without a stored name this is the default name too, so renaming starts from the
    // text that the row shows.
    appearance.renameText = model->userName();

    // Made anew for each row: a valid model must not carry the message of the invalid one drawn before it.
    Zo::BrowserDM::AppearanceItem status(statusItemId());
    if (IVolFieldBrowser* browser = IVolFieldBrowser::get())
        status.icon = browser->statusIcon();
    // Asked once, so that tooltip and visibility below rest on the same answer. An empty code
    // means a valid model.
    const std::string code = model->isValid();
    if (!code.empty())
        status.tooltip = Za::BrevantErrorInterface::getErrorMessage(code);
    status.visible = !code.empty();
    // The current number of items is the index just past the last one: with two items there, the
    // status goes in at index 2.
    appearance.add(status, appearance.items().size());
    // The base class runs last here and sees the filled row; for a model that is gone it is not
    // reached.
    EntityEntry::appearance(appearance, path);
}

Zo::BrowserDM::Action VolFieldModelBrowserEntry::hoverStart(const Zo::BrowserDM::Input& input) {
    // The installed browser is only told; the action returned is the base class's.
    if (IVolFieldBrowser* browser = IVolFieldBrowser::get())
        browser->hoverChanged(this, input, true);
    return EntityEntry::hoverStart(input);
}

Zo::BrowserDM::Action VolFieldModelBrowserEntry::hoverEnd(const Zo::BrowserDM::Input& input) {
    if (IVolFieldBrowser* browser = IVolFieldBrowser::get())
        browser->hoverChanged(this, input, false);
    return EntityEntry::hoverEnd(input);
}

void VolFieldModelBrowserEntry::onObservedEntityPostChange(Zo::StrongRef<Zo::Entity> entity, unsigned transact,
                                                           unsigned types, Zo::DataChange* details) {
    // The base class hears of every change, also of those that the tests below leave aside.
    EntityEntry::onObservedEntityPostChange(entity, transact, types, details);
    if (Zo::DataChange::test(transact, Zo::DataChange::eUndoRedo))
        return;
    // Only this row's own model counts, and only a change that includes geometry. A rename records
    // properties alone and does not pass this test.
    if (entity.get() == getEntity() && Zo::DataChange::test(types, Zo::DataChange::eGeometry))
        pathsUpdated();
}

VolFieldModelsRootBrowserEntry::VolFieldModelsRootBrowserEntry(
    const Zo::StrongRef<Zo::BrowserDM::PersistBrowserRoot>& root, VolFieldModelsRoot* modelsRoot)
    : Persisted(root, modelsRoot, {}, true) {}

Zo::StrongRef<Zo::BrowserDM::EntityEntry>
VolFieldModelsRootBrowserEntry::makeEntryFromVFModelsRoot(Zo::StrongRef<Zo::BrowserDM::PersistBrowserRoot> root,
                                                          Zo::Object* object) {
    return Zo::BrowserDM::heldOrNewEntry<VolFieldModelsRootBrowserEntry, VolFieldModelsRoot>(root, object);
}

Zo::PassiveRef<VolFieldModelsRoot> VolFieldModelsRootBrowserEntry::getModelsRoot() const {
    return dynamic_cast<VolFieldModelsRoot*>(getEntity());
}

void VolFieldModelsRootBrowserEntry::appearance(Zo::BrowserDM::Appearance& appearance,
                                                const Zo::BrowserDM::BrowserPath& path) {
    // Here the base class goes first, so that the settings below replace its own. When the models
    // root is gone, what it set stands.
    EntityEntry::appearance(appearance, path);
    const Zo::StrongRef<VolFieldModelsRoot> modelsRoot = getModelsRoot().strong();
    if (!modelsRoot)
        return;
    // One answer drives both flags, so an empty group is neither displayed nor marked as having
    // children.
    const bool hasModels = !modelsRoot->getAllVolFieldModels().empty();
    appearance.shouldDisplay = hasModels;
    appearance.hasChildren = hasModels;
    appearance.showVisibilityBulb = true;
    appearance.targetVisible = modelsRoot->isVisibleForObjectPath(getObjectPath(path));
    if (IVolFieldBrowser* browser = IVolFieldBrowser::get())
        appearance.icon = browser->entryIcon();
    appearance.text = localizedString(stringTableName(), "VolFieldModelsRootBrowserEntry", "Volumetric Models");
}

void VolFieldModelsRootBrowserEntry::expand(bool recursive) {
    // A second pass would add a child for each model again.
    if (expanded())
        return;
    // A models root that is gone gives an empty list, and the row still counts as expanded
    // afterwards.
    const Zo::StrongRef<VolFieldModelsRoot> modelsRoot = getModelsRoot().strong();
    for (const Zo::StrongRef<VolFieldModel>& model :
         modelsRoot ? modelsRoot->getAllVolFieldModels() : std::vector<Zo::StrongRef<VolFieldModel>>{})
        if (Zo::BrowserDM::PersistBrowserRoot* browser = root())
            addChild(browser->makeEntry(model.get(), nullptr), recursive);
    // Set after the children are in, since this flag is what turns later calls away.
    expanded(true);
}

} // namespace ZaVF
