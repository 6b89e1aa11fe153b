// The model's hold on its boundary body: whether the model is valid, what it reads of the body, and how it follows
// the body's changes, moves, previews and deletion, its own changes, and the end of a load.
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/BodyMove.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/DataModel/Segment.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/Types/IGeometryTypeSource.h"
#include "Platform/Modeller/JVNInterface.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/OruInterop/ComponentOfPath.h"
#include "VolField/OruInterop/OruRefWrapper.h"

namespace ZaVF {
namespace {

using Zo::DataChange;

/// A solid that can bound a volume: it has a modeller solid, is alive and closed, and its body list holds it.
bool canBoundAVolume(const Zo::BREP::Body& body) {
    const Zo::BREP::Bodies* bodies = body.parentBodies();
    return body.getEntityPtr() && body.isBodyAlive() && Zo::JVNInterface::isClosedBody(body.getEntityPtr()) && bodies &&
           bodies->contains(&body);
}

/// A mesh body that can: closed, oriented and of positive volume, where it answers these at all, and held by its
/// group.
bool canBoundAVolume(const Zo::Managed::ManagedEntity& meshBody) {
    if (const auto* source = dynamic_cast<const Zo::IGeometryTypeSource*>(&meshBody);
        source && !source->boundsAVolume())
        return false;
    const auto* group = dynamic_cast<const Zo::Managed::ManagedGroupEntity*>(meshBody.parent());
    return group && group->contains(&meshBody);
}

} // namespace

std::string VolFieldModel::isValid() const {
    if (!m_ORUVolume)
        return m_storedStateDamaged ? ErrorCode::ModelStateDamaged : ErrorCode::ModelBadInternalState;
    // The node itself: a model whose scene was released has none, whatever holds a reference to it.
    if (!m_groupNode)
        return ErrorCode::ModelNoSceneNode;
    const Zo::StrongRef<VolFieldModelsRoot> root = getParentModelsRoot();
    if (!root)
        return ErrorCode::ModelNoRootParent;
    const Zo::ObjectPath bodyPath = getBoundaryBodyObjectPath();
    if (bodyPath.empty())
        return ErrorCode::BoundaryBodyNotFound;
    if (const Za::BrevantComponent* component = lastBrevantComponentInPath(bodyPath);
        component && component != root->getParentComponent())
        return ErrorCode::ModelBadComponent;
    bool sound = false;
    if (const Zo::BREP::Body* solid = boundaryBREPBody())
        sound = canBoundAVolume(*solid);
    else if (const auto* meshBody = dynamic_cast<const Zo::Managed::ManagedEntity*>(m_boundaryEntity.get());
             meshBody && boundaryMeshBody())
        sound = canBoundAVolume(*meshBody);
    return sound ? "" : ErrorCode::ModelBadBoundaryBody;
}

const Zo::BREP::Body* VolFieldModel::boundaryBREPBody() const {
    return dynamic_cast<const Zo::BREP::Body*>(m_boundaryEntity.get());
}

const ZaMesh::MREP::IMeshBody* VolFieldModel::boundaryMeshBody() const {
    return dynamic_cast<const ZaMesh::MREP::IMeshBody*>(m_boundaryEntity.get());
}

std::uint64_t VolFieldModel::getBoundaryBodyHash() const {
    // The hash that the body's references are kept by: a solid's content, a mesh body's geometry and transform.
    return boundaryBREPBody() || boundaryMeshBody()
               ? OruRefWrapper::createHashFromObjectPath(getBoundaryBodyObjectPath())
               : 0;
}

Zo::BBox VolFieldModel::getBoundaryBodyBBox() const {
    return GraphMutators::boundaryBodyBBox(oruModelContext(), getBoundaryBodyObjectPath());
}

std::vector<Zo::Entity*> VolFieldModel::boundaryObjects() const {
    const Zo::ObjectPath bodyPath = getBoundaryBodyObjectPath();
    if (bodyPath.empty())
        return {};
    std::vector<Zo::Entity*> objects{bodyPath.leaf()};
    // The body list tells of bodies that come and go, this one among them.
    if (const Za::BrevantComponent* component = lastBrevantComponentInPath(bodyPath); component && component->bodies())
        objects.push_back(component->bodies());
    return objects;
}

void VolFieldModel::subscribeToBoundaryObjects() {
    for (Zo::Entity* object : boundaryObjects())
        object->subscribe(this);
}

void VolFieldModel::unsubscribeFromBoundaryObjects() {
    for (Zo::Entity* object : boundaryObjects())
        object->unsubscribe(this);
}

void VolFieldModel::onObservedEntityPostChange(Zo::StrongRef<Zo::Entity> entity, unsigned transact, unsigned types,
                                               Zo::DataChange* details) {
    if (!getParentModelsRoot())
        return;
    unsigned follow = types & DataChange::eAppearance;
    if (entity && entity.get() == m_boundaryEntity.get()) {
        bool moved = false;
        if (DataChange::test(types, DataChange::eGeometry) ||
            (DataChange::test(types, DataChange::ePreviewTransform) && details)) {
            follow |= DataChange::eGeometry;
            m_bodyTransform = RkGeMatrix3d();
            if (const auto* move = dynamic_cast<const Za::MovePreviewDataChangeDetails*>(details)) {
                // The move in the body's own coordinates, in which the graph reads the body.
                const RkGeMatrix3d& localToWorld = move->getLocalToWorldTransform();
                m_bodyTransform = localToWorld.inverse() * move->getPreviewTransform() * localToWorld;
            }
            moved = true;
        }
        // A solid's placement is its geometry; a mesh body's is its transform.
        if (DataChange::test(types, DataChange::eTransform) && boundaryMeshBody()) {
            follow |= DataChange::eGeometry;
            moved = true;
        }
        if (moved)
            updateBoundaryBodyOruRef(m_bodyTransform, transact);
        // Undo and redo may bring back a body that was deleted, and with it the model's scene.
        if (DataChange::test(transact, DataChange::eUndoRedo) && !isConnected())
            connectScene();
    }
    if (DataChange::test(types, DataChange::eStructureChange))
        follow |= DataChange::eProperties;
    // Changes nothing, so that the host realises again what the body's change affects.
    if (follow)
        const Zo::EntityChange change(this, follow, transact);
}

void VolFieldModel::onObservedEntityPreDeletion(Zo::StrongRef<Zo::Entity> entity, unsigned /*transact*/) {
    if (entity && entity.get() == m_boundaryEntity.get())
        disconnectScene();
}

void VolFieldModel::onPreChange() {
    Persisted::onPreChange();
    if (!m_preChangeBody)
        m_preChangeBody = getBoundaryBodyObjectPath().leaf();
    m_preChangeBodyHash = getBoundaryBodyHash();
}

void VolFieldModel::onPostChange(unsigned transact, unsigned types, Zo::DataChange* details) {
    Persisted::onPostChange(transact, types, details);
    if (DataChange::test(transact, DataChange::eUndoRedo)) {
        // A preview taken back leaves the body where it is stored.
        if (DataChange::test(transact, DataChange::ePreview))
            m_bodyTransform = RkGeMatrix3d();
        followPersistedState();
        // The restored body may be another one; subscribing twice is subscribing once.
        subscribeToBoundaryObjects();
        reconnectScene();
    }
    const Zo::Entity* body = getBoundaryBodyObjectPath().leaf();
    if (Zo::Entity* before = m_preChangeBody.get()) {
        // A body that the model left is shown whole and uncut again: the scene released below knows only the new one.
        if (before != body) {
            adjustBoundarySlicePlane(before, false);
            adjustBoundaryOpacity(before, false);
        }
        // Another body, or the same one changed in the meantime: the graph reads it afresh.
        if (before != body || getBoundaryBodyHash() != m_preChangeBodyHash)
            updateBoundaryBodyOruRef(m_bodyTransform, transact);
        // The model's group hangs under its body's.
        if (before != body)
            reconnectScene();
    }
    m_preChangeBodyHash = 0;
    m_preChangeBody = nullptr;
    onPostChangeScene(types);
    // Any change may make the model valid or invalid, such as leaving its root and coming back: it is shown or
    // hidden anew.
    if (isConnected() && isValid().empty() != m_realizedAsValid)
        induceRedrawAppearance();
}

void VolFieldModel::onPreDeletion(unsigned transact) {
    disconnectScene();
    Persisted::onPreDeletion(transact);
}

void VolFieldModel::onPostCreation() {
    // A name that another model of the root shows already takes its unique form before anything else.
    if (!hasDefaultUserName() && !isUniqueName(userName()))
        setUserName(getUniqueName(userName()));
    Persisted::onPostCreation();
    connectScene();
}

void VolFieldModel::assetFullyInitialized(Zo::AssetEvent* event) {
    // Every design that opens tells every model that listens; this model completes its own load only, once.
    if (!event || !segment() || event->asset() != segment()->asset())
        return;
    Zo::AssetEventSource::get()->unsubscribe(this);
    m_loading = true;
    // A damaged state is the file's fault, not the program's: the model opens invalid, keeping the state as stored,
    // the rest of the design opens with it, and the open says which model could not be read.
    if (!m_ORUContext && !createORUContextFromPersistedState(m_ORUStateJSON, false) && event->status())
        event->status()->add({.isError = false,
                              .text = L"\"" + userName() + L"\": " +
                                      Za::BrevantErrorInterface::getErrorMessage(ErrorCode::ModelStateDamaged),
                              .code = ErrorCode::ModelStateDamaged});
    m_loading = false;
    subscribeToBoundaryObjects();
    reconnectScene();
    // A working model that no derive made tells the designs that derive it.
    if (event->asset()->name() == L"MfgWorkingModel" && !m_owningDeriveFeature)
        induceDeriveUpdate();
}

void VolFieldModel::visibilityUpdate(VolFieldStateEvent* /*event*/) {
    induceRedraw();
}

} // namespace ZaVF
