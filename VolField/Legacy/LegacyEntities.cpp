/*
 * Makes the classes of the earlier format known to the host and tells it which members each stored
 * version of a class holds. When a design is read, initializeMemberSet binds the members of the
 * stored version, and an entity older than its class then reaches queueForParametricMigration. The
 * newest version of each queued class adds no member to the one before, so data with the full
 * member list still counts as older and gets queued.
 */
#include "VolField/Legacy/LegacyEntities.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/DataModel/Segment.h"
#include "Platform/Host/EntityTracking/TrackedEntity.h"

namespace ZaVF {
namespace {

const Zo::Register<ORUResourceEntity> oruResourceEntity;
const Zo::Register<CompRefEntity> compRefEntity;
const Zo::Register<ModelRefEntity> modelRefEntity;
const Zo::Register<VolFieldEntityBase> volFieldEntityBase;
const Zo::Register<VolFieldSceneEntity> volFieldSceneEntity;
const Zo::Register<VolFieldVRepEntity> volFieldVRepEntity;
const Zo::Register<VolFieldRootEntity> volFieldRootEntity;

} // namespace

void Legacy::queueForParametricMigration(Zo::Entity& entity) {
    // An entity without a segment or an asset is passed over silently, as there is no queue to put
    // it in.
    if (Zo::Asset* asset = entity.segment() ? entity.segment()->asset() : nullptr)
        asset->queueForMigrator(parametricMigratorName, &entity);
}

void ORUResourceEntity::initializeMemberSet(unsigned version, Zo::MemberSet* set) {
    // A version newer than the class gets no members at all, rather than a guess at its layout.
    if (version > kType.version)
        return;
    addMember(set, "_oru_uuid", m_oruUuid);
    addMember(set, "_oru_serialized_store", m_serializedStore);
    addMember(set, "_model_ref", m_modelRef);
    if (version >= 1)
        addMember(set, "rOwningDeriveFeature", m_owningDeriveFeature);
}

void CompRefEntity::initializeMemberSet(unsigned version, Zo::MemberSet* set) {
    if (version > kType.version)
        return;
    addMember(set, "trackedEntity", m_trackedEntity);
    addMember(set, "oruUuid", m_oruUuid);
    if (version >= 1)
        addMember(set, "rOwningDeriveFeature", m_owningDeriveFeature);
}

void ModelRefEntity::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "trackedEntity", m_trackedEntity);
}

void VolFieldVRepEntity::initializeMemberSet(unsigned version, Zo::MemberSet* set) {
    if (version > kType.version)
        return;
    addMember(set, "rasterizationResolution", m_rasterizationResolution);
    addMember(set, "vrepJSON", m_vrepJSON);
    // Versions are cumulative: data of version 2 takes this block and isShown, but neither
    // userName nor rOwningDeriveFeature, which keep their defaults.
    if (version >= 1) {
        addMember(set, "creationIndex", m_creationIndex);
        addMember(set, "isVisible", m_isVisible);
    }
    if (version >= 2)
        addMember(set, "isShown", m_isShown);
    if (version >= 3)
        addMember(set, "userName", m_userName);
    if (version >= 4)
        addMember(set, "rOwningDeriveFeature", m_owningDeriveFeature);
}

void VolFieldRootEntity::initializeMemberSet(unsigned version, Zo::MemberSet* set) {
    // Version 0 of this class has no members, so the lower bound leaves its set empty and
    // m_isVisible stays true.
    if (version < 1 || version > kType.version)
        return;
    addMember(set, "isVisible", m_isVisible);
    if (version >= 2)
        addMember(set, "rOwningDeriveFeature", m_owningDeriveFeature);
}

} // namespace ZaVF
