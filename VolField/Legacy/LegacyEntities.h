/// The classes of the earlier design format, kept so that older designs open. Nothing makes them but the reading of
/// a design: each one read at an older version than its class's queues itself for the parametric migrator, which
/// turns what they describe into models and features, and then removes them.
#pragma once

#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/DataModel/EntityObserver.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "VolField/AddIn/VolFieldPersisted.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zo::EntityTracking {
class TrackedEntity;
}

namespace ZaVF {

/// The name under which the add-in registers the migrator that these classes queue themselves for.
inline constexpr const char* parametricMigratorName = "VolFieldParametricMigrator";

namespace Legacy {

/// Queues the entity for the parametric migrator of its asset.
void queueForParametricMigration(Zo::Entity& entity);

/// The shape of every class that queues itself: read at an older version than its class's, it goes to the
/// migrator once its members are read.
template <class Self, class Base, class... Interfaces>
class Queued : public Persisted<Self, Base, Interfaces...> {
public:
    using Persisted<Self, Base, Interfaces...>::Persisted;

    void onPostMigrate() override {
        const bool older = this->version() < Self::s_metaType()->version();
        Persisted<Self, Base, Interfaces...>::onPostMigrate();
        if (older)
            queueForParametricMigration(*this);
    }
};

} // namespace Legacy

/// One resource of a legacy model: a piece of geometry, a group of resources, a transform or a cell pattern, as
/// JSON text.
class ORUResourceEntity final : public Legacy::Queued<ORUResourceEntity, Zo::Managed::ManagedEntity> {
public:
    static constexpr TypeInfo kType{
        .name = "ZaVF::ORUResourceEntity", .guid = "0DB23DD1-1CFB-40F2-9840-86F02CD7577E", .version = 2};
    using Queued::Queued;

    /// Designs of the earlier format are written so only by tests and the fixtures' generator.
    static Zo::StrongRef<ORUResourceEntity> make(Zo::Entity* parent) { return new ORUResourceEntity(parent); }

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

    std::string m_oruUuid;
    std::vector<std::uint8_t> m_serializedStore;
    Zo::StrongRef<Zo::Entity> m_modelRef;
    Zo::PassiveRef<Zo::Entity> m_owningDeriveFeature;
};

/// Tracks the host entity of a component.
class CompRefEntity final : public Legacy::Queued<CompRefEntity, Zo::Managed::ManagedEntity, Zo::IEntityObserver> {
public:
    static constexpr TypeInfo kType{
        .name = "ZaVF::CompRefEntity", .guid = "7BCEA44B-DDDA-410C-8D9F-A286415EEC12", .version = 2};
    using Queued::Queued;

    /// Designs of the earlier format are written so only by tests and the fixtures' generator.
    static Zo::StrongRef<CompRefEntity> make(Zo::Entity* parent) { return new CompRefEntity(parent); }

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);
    /// The observer interface is part of what the class answers to; it follows nothing.
    void onObservedEntityPostChange(Zo::StrongRef<Zo::Entity>, unsigned, unsigned, Zo::DataChange*) override {}

    Zo::StrongRef<Zo::EntityTracking::TrackedEntity> m_trackedEntity;
    std::string m_oruUuid;
    Zo::PassiveRef<Zo::Entity> m_owningDeriveFeature;
};

/// Tracks the host geometry of a resource.
class ModelRefEntity final : public Legacy::Queued<ModelRefEntity, Zo::Managed::ManagedEntity, Zo::IEntityObserver> {
public:
    static constexpr TypeInfo kType{
        .name = "ZaVF::ModelRefEntity", .guid = "AA54AF4D-ACF7-4C36-B917-F33376E64B7B", .version = 1};
    using Queued::Queued;

    /// Designs of the earlier format are written so only by tests and the fixtures' generator.
    static Zo::StrongRef<ModelRefEntity> make(Zo::Entity* parent) { return new ModelRefEntity(parent); }

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);
    /// The observer interface is part of what the class answers to; it follows nothing.
    void onObservedEntityPostChange(Zo::StrongRef<Zo::Entity>, unsigned, unsigned, Zo::DataChange*) override {}

    Zo::StrongRef<Zo::EntityTracking::TrackedEntity> m_trackedEntity;
};

class VolFieldEntityBase : public Persisted<VolFieldEntityBase, Zo::Managed::ManagedGroupEntity> {
public:
    static constexpr TypeInfo kType{
        .name = "ZaVF::VolFieldEntityBase", .guid = "C2438B28-7FD5-42A4-A310-7781EA35D197", .version = 0};
    using Persisted::Persisted;
};

class VolFieldSceneEntity : public Persisted<VolFieldSceneEntity, VolFieldEntityBase> {
public:
    static constexpr TypeInfo kType{
        .name = "ZaVF::VolFieldSceneEntity", .guid = "47149918-A89C-4DDD-86F1-269B7F88234E", .version = 0};
    using Persisted::Persisted;
};

/// The volumetric representation of one legacy model: its description as JSON text, and its display settings.
class VolFieldVRepEntity final : public Legacy::Queued<VolFieldVRepEntity, VolFieldSceneEntity, Zo::IEntityObserver> {
public:
    static constexpr TypeInfo kType{
        .name = "ZaVF::VolFieldVRepEntity", .guid = "4E2EA301-63BF-4E83-AE7B-A097F147FFA6", .version = 5};
    using Queued::Queued;

    /// Designs of the earlier format are written so only by tests and the fixtures' generator.
    static Zo::StrongRef<VolFieldVRepEntity> make(Zo::Entity* parent) { return new VolFieldVRepEntity(parent); }

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);
    /// The observer interface is part of what the class answers to; it follows nothing.
    void onObservedEntityPostChange(Zo::StrongRef<Zo::Entity>, unsigned, unsigned, Zo::DataChange*) override {}

    std::string m_vrepJSON;
    int m_rasterizationResolution = 64;
    Zo::PassiveRef<Zo::Entity> m_owningDeriveFeature;
    std::wstring m_userName;
    unsigned m_creationIndex = 0;
    bool m_isVisible = true;
    bool m_isShown = true;
};

/// The legacy container of a component's representations, its client container "oru.root".
class VolFieldRootEntity final
    : public Legacy::Queued<VolFieldRootEntity, Zo::CommonData::CommonBaseGroupEntity, Zo::IEntityObserver> {
public:
    static constexpr TypeInfo kType{
        .name = "ZaVF::VolFieldRootEntity", .guid = "AF463386-BF0F-4C7B-B543-A64719CED97E", .version = 3};
    /// The client-container name under which a component holds it.
    static constexpr const char* containerName = "oru.root";
    using Queued::Queued;

    /// Designs of the earlier format are written so only by tests and the fixtures' generator.
    static Zo::StrongRef<VolFieldRootEntity> make(Zo::Entity* parent) { return new VolFieldRootEntity(parent); }

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);
    /// The observer interface is part of what the class answers to; it follows nothing.
    void onObservedEntityPostChange(Zo::StrongRef<Zo::Entity>, unsigned, unsigned, Zo::DataChange*) override {}

    Zo::PassiveRef<Zo::Entity> m_owningDeriveFeature;
    bool m_isVisible = true;
};

} // namespace ZaVF
