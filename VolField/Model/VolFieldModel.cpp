// The model as an entity of the design: how it is made, found from its body, placed and named.
#include "VolField/Model/VolFieldModel.h"

#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/Model/OccurrencePathMember.h"
#include "VolField/Model/VolFieldDirectToParametricUtil.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/OruInterop/ComponentOfPath.h"
#include "VolField/Selection/VolFieldLogicalSelections.h"

#include <algorithm>

namespace ZaVF {
namespace {

const Zo::Register<VolFieldModel> registration;

/// The component of a solid or mesh body; null for anything else.
Za::BrevantComponent* getParentComponentOfBody(const Zo::Entity* body) {
    // The body test must come first: other entities are component objects too, a volumetric model
    // among them, and would otherwise pass for a body.
    const bool isBody = dynamic_cast<const Zo::BREP::Body*>(body) || dynamic_cast<const ZaMesh::MREP::IMeshBody*>(body);
    const auto* member = isBody ? dynamic_cast<const Zo::CommonData::IComponentObject*>(body) : nullptr;
    return member ? dynamic_cast<Za::BrevantComponent*>(member->component()) : nullptr;
}

} // namespace

// Reads the root without a test, so callers must pass a live one; `make` turns a null root away
// first. The index taken here is stored with the model and not drawn again.
VolFieldModel::VolFieldModel(const Zo::PassiveRef<VolFieldModelsRoot>& root) : Persisted(root.get()) {
    ensureDirectToParametricListener();
    VolFieldStateEventSource::get()->subscribe(this);
    m_creationIndex = root->incrementCreationIndex();
    m_ORURefStore = OruRefStore::make(Zo::PassiveRef<Zo::Entity>(this));
}

// Draws no creation index and makes no reference store: both are persisted members, and a fresh
// index would renumber the default name.
VolFieldModel::VolFieldModel(Zo::Segment* segment, Zo::EntityId id) : Persisted(segment, id) {
    ensureDirectToParametricListener();
    VolFieldStateEventSource::get()->subscribe(this);
}

VolFieldModel::~VolFieldModel() {
    // The design around the model may be going too: the scene lets go of the model, and nothing of the design is
    // read or changed on the way.
    m_destroying = true;
    disconnectScene();
}

Zo::StrongRefCreator<VolFieldModel> VolFieldModel::make(const Zo::PassiveRef<VolFieldModelsRoot>& root,
                                                        const Zo::ObjectPath& bodyPath) {
    if (!root)
        return nullptr;
    Zo::StrongRef<VolFieldModel> model(new VolFieldModel(root));
    // The body comes first, because the subscriptions are taken from it. The model joins the root
    // before its creation is announced, so that whoever reacts finds it with body, graph and
    // parent in place.
    model->setBodyFromPath(bodyPath);
    model->subscribeToBoundaryObjects();
    model->createEmptyORUContext();
    root->addChild(model);
    model->postCreation(Zo::DataChange::eRecorded);
    return model;
}

void VolFieldModel::setBodyFromPath(const Zo::ObjectPath& bodyPath) {
    // One path gives both, so that they never disagree. The occurrence path ends at the body's component.
    Zo::ObjectPath occurrence = bodyPath;
    occurrence.pop_to(lastBrevantComponentInPath(bodyPath));
    m_modelOccPath = Zo::Comp::OccurrencePath(std::move(occurrence));
    m_boundaryEntity = bodyPath.leaf();
}

Zo::StrongRef<VolFieldModel> VolFieldModel::getVolFieldModelForBody(const Zo::Entity* body) {
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::get(getParentComponentOfBody(body));
    if (!root)
        return nullptr;
    // Compared by identity, over the models of the body's own component only. A model whose body
    // is gone is passed over.
    for (const Zo::StrongRef<VolFieldModel>& model : root->getAllVolFieldModels())
        if (model->m_boundaryEntity && model->m_boundaryEntity.get() == body)
            return model;
    return nullptr;
}

Zo::StrongRef<VolFieldModel> VolFieldModel::getVolFieldModelForBodyPath(const Zo::ObjectPath& bodyPath) {
    return bodyPath.leaf() ? getVolFieldModelForBody(bodyPath.leaf()) : nullptr;
}

Zo::StrongRef<VolFieldModel> VolFieldModel::ensureVolFieldModelForBodyPath(const Zo::ObjectPath& bodyPath) {
    const Zo::Entity* body = bodyPath.leaf();
    if (!body)
        return nullptr;
    // Looking first is what keeps a body to one model here, however often this is called.
    if (Zo::StrongRef<VolFieldModel> model = getVolFieldModelForBody(body))
        return model;
    Za::BrevantComponent* component = getParentComponentOfBody(body);
    // Tested before the root is ensured, so that a body without a component leaves no empty models
    // root behind.
    if (!component)
        return nullptr;
    return make(VolFieldModelsRoot::ensure(component), bodyPath);
}

bool VolFieldModel::removeVolFieldModelForBody(const Zo::Entity* body) {
    const Zo::StrongRef<VolFieldModel> model = getVolFieldModelForBody(body);
    return model && model->removeFromParent();
}

Zo::StrongRef<VolFieldModelsRoot> VolFieldModel::getParentModelsRoot() const {
    return dynamic_cast<VolFieldModelsRoot*>(parent());
}

bool VolFieldModel::removeFromParent() {
    const Zo::StrongRef<VolFieldModelsRoot> root = getParentModelsRoot();
    // Held here while the root lets go of it.
    const Zo::StrongRef<VolFieldModel> self(this);
    return root && root->removeChild(this);
}

Zo::ObjectPath VolFieldModel::getModelObjectPath() const {
    Zo::ObjectPath path = getParentComponentObjectPath();
    if (path.empty())
        return path;
    path.push(getParentModelsRoot().get());
    // Paths hold entities that are not const, hence the cast; the model itself is not changed.
    path.push(const_cast<VolFieldModel*>(this));
    return path;
}

Zo::ObjectPath VolFieldModel::getBoundaryBodyObjectPath() const {
    // Only the occurrence is stored, so the steps below it are read from the body's present parent
    // each time. For a solid the result is the occurrence path, the body list, the body.
    Zo::ObjectPath path = m_modelOccPath.objectPath();
    Zo::Entity* body = m_boundaryEntity.get();
    if (!body || path.empty())
        return {};
    if (auto* solid = dynamic_cast<Zo::BREP::Body*>(body)) {
        path.push(solid->parentBodies());
        path.push(solid);
        return path;
    }
    if (auto* mesh = dynamic_cast<Zo::Managed::ManagedEntity*>(body);
        mesh && dynamic_cast<ZaMesh::MREP::IMeshBody*>(body) && mesh->parent()) {
        path.push(mesh->parent());
        path.push(mesh);
        // The pushes alone do not say that the leaf is a mesh body; the client type does.
        path.setLeafClientType(meshBodyClientType);
        return path;
    }
    return {};
}

void VolFieldModel::setBoundaryBodyObjectPath(const Zo::ObjectPath& bodyPath) {
    // Open until the function returns, so that the switch of bodies is recorded as one change.
    // Appearance and geometry are the types that affect the scene.
    const Zo::EntityChange change(this, Zo::DataChange::eAppearance | Zo::DataChange::eGeometry |
                                            Zo::DataChange::eProperties);
    // Must precede the new body: what is observed is worked out from the current one, and
    // afterwards the old body could no longer be found to unsubscribe from.
    unsubscribeFromBoundaryObjects();
    setBodyFromPath(bodyPath);
    subscribeToBoundaryObjects();
}

bool VolFieldModel::reinitialize(const Zo::ObjectPath& bodyPath, bool resetContext) {
    const Zo::EntityChange change(this, Zo::DataChange::eAppearance | Zo::DataChange::eGeometry |
                                            Zo::DataChange::eProperties);
    // Between leaving the old root and joining the new one, this may be the only reference that
    // keeps the model alive.
    const Zo::StrongRef<VolFieldModel> self(this);
    // The model hangs under its old body's group, so it leaves the scene while that body is still
    // the one it holds.
    disconnectScene();
    unsubscribeFromBoundaryObjects();
    if (const Zo::StrongRef<VolFieldModelsRoot> root = getParentModelsRoot())
        root->removeChild(this);
    setBodyFromPath(bodyPath);
    subscribeToBoundaryObjects();
    if (resetContext)
        createEmptyORUContext();
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::ensure(lastBrevantComponentInPath(bodyPath));
    if (!root)
        return false;
    // Joined before the scene is connected, since a model without a root counts as invalid and
    // would be hidden. The creation index stays: a model numbered 3 is still number 3 under its
    // new root.
    root->addChild(self);
    connectScene();
    return true;
}

std::wstring VolFieldModel::defaultUserName() const {
    // Localized once per process and shared by all models; only the number differs.
    static const std::wstring text = localizedString(stringTableName(), "LatticeDefaultUserName", "Volumetric Model");
    if (!getParentModelsRoot())
        return text;
    return text + L" " + std::to_wstring(m_creationIndex);
}

bool VolFieldModel::isUniqueName(const std::wstring& name) const {
    Zo::StrongRef<VolFieldModelsRoot> root = getParentModelsRoot();
    // A model outside any root is checked against the models of the component where its occurrence
    // path ends. If that has no root either, there is nothing to clash with.
    if (!root)
        root = VolFieldModelsRoot::get(dynamic_cast<Za::BrevantComponent*>(m_modelOccPath.objectPath().leaf()));
    if (!root)
        return true;
    const auto models = root->getAllVolFieldModels();
    return std::ranges::none_of(models, [&](const Zo::StrongRef<VolFieldModel>& other) {
        // Default names count as well: an unnamed model with index 2 takes "Volumetric Model 2".
        // The model's own name does not stand in its way.
        return other.get() != this && other->userName() == name;
    });
}

void VolFieldModel::setUserName(const std::wstring& name) {
    // Compared with the stored name, not the shown one: typing the default name into an unnamed
    // model does store it. An empty name clears the stored one, and the default shows again.
    if (name == m_userName)
        return;
    const std::wstring unique = isUniqueName(name) ? name : getUniqueName(name);
    const Zo::EntityChange change(this, Zo::DataChange::eProperties);
    m_userName = unique;
}

void VolFieldModel::visible(bool show) {
    // Showing a model that lost its scene, with its body's, brings it back.
    if (show && !m_groupNode)
        reconnectScene();
    if (show == m_isVisible)
        return;
    const Zo::EntityChange change(this, Zo::DataChange::eAppearance);
    m_isVisible = show;
}

Zo::StrongRef<Zo::LogicalSelection> VolFieldModel::onCreateLogicalSelection(const Zo::ObjectPath& path) {
    return VolFieldModelSelection::make(path, Zo::StrongRef<VolFieldModel>(this));
}

// Ties each persisted field to the name it is stored under, so a changed name would no longer
// match designs already saved.
void VolFieldModel::initializeMemberSet(unsigned version, Zo::MemberSet* set) {
    addMember(set, "userName", m_userName);
    addMember(set, "creationIndex", m_creationIndex);
    addMember(set, "isVisible", m_isVisible);
    addMember(set, "modelOccPath", m_modelOccPath);
    addMember(set, "boundaryEntity", m_boundaryEntity);
    addMember(set, "ORUStateJSON", m_ORUStateJSON);
    addMember(set, "ORURefStore", m_ORURefStore);
    addMember(set, "owningDeriveFeature", m_owningDeriveFeature);
    // Data of version 0 has no resolutions; such a model keeps the defaults, 64 for each.
    if (version >= 1) {
        addMember(set, "roVolumeRes", m_renderingOptions.volumeRes);
        addMember(set, "roCellRes", m_renderingOptions.cellRes);
    }
    // Static, so that it outlasts this call and the meta type is given the same object each time.
    static DataModelCallback callback;
    s_metaType()->dataModelCallback(&callback);
}

} // namespace ZaVF
