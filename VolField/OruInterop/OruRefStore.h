/// The references of one model to outside geometry. The field graph names geometry only by kernel uuids; the store
/// gives each piece of referenced geometry one uuid for good, keyed by the geometry's identity, and keeps for each
/// uuid the wrapper that can build the live reference. Registering the same geometry again gives the same uuid, so
/// that the saved graph stays valid; geometry whose content changed gets a new wrapper under the same uuid.
#pragma once

#include "VolField/OruInterop/OruRefWrapper.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

namespace ZaVF {

class OruRefStore final : public Persisted<OruRefStore, Zo::Managed::ManagedEntity> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::OruRefStore", .guid = "45D59F43-9FE8-454D-AE7B-752F5729FA36"};
    using Persisted::Persisted;

    /// A new, empty store of the model; null for a null model.
    static Zo::StrongRefCreator<OruRefStore> make(const Zo::PassiveRef<Zo::Entity>& model);

    // Each gives the uuid of the registration; nil when nothing could be registered, which changes nothing.
    orusdk::OruUuid ensureRefFromTransformMatrix(const RkGeMatrix3d& matrix);
    orusdk::OruUuid ensureRefFromCustomCallback(const std::string& id);
    /// Adds the references that a document of the earlier format carried, by uuid; they have no key.
    void addCachedRefs(const std::unordered_map<std::string, CachedRef>& refs);
    bool removeRefFromCustomCallback(const std::string& id);

    bool checkRefExists(const orusdk::OruUuid& uuid) const { return m_refMap.contains(uuid.to_string()); }
    /// The live reference, built from its saved bytes on first use; null when there is none.
    std::shared_ptr<orusdk::ObservableReference> getRef(const orusdk::OruUuid& uuid) const;
    /// What the model's kernel context resolves uuids with. It points to this store, which must outlive its use.
    orusdk::ExternalObjectLookup getLookupCallback() const;
    /// The smallest key registered under the uuid; 0 when none.
    std::uint64_t getRefKeyFromUuid(const orusdk::OruUuid& uuid) const;

    /// The store of a derived model: the same uuids, keys and references, under the derived model.
    Zo::StrongRef<OruRefStore> ensureDerived(const Zo::StrongRef<Zo::Entity>& derivedModel,
                                             const OruRefWrapper::DerivedMap& derived);
    void gatherDerivedDependentMap(const Zo::StrongRef<OruRefStore>& derivedStore,
                                   OruRefWrapper::DerivedMap& out) const;

    const std::map<std::uint64_t, std::string>& objectToUuidMap() const { return m_objectToUuidMap; }
    const std::unordered_map<std::string, Zo::StrongRef<OruRefWrapper>>& refMap() const { return m_refMap; }

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

    /// Files a valid wrapper under its uuid and key, in one change; leaves `uuid` nil and changes nothing for an
    /// invalid one.
    void processNewRefWrapper(orusdk::OruUuid& uuid, std::uint64_t refKey, const Zo::StrongRef<OruRefWrapper>& wrapper);
    /// The uuid already registered under the key, when its wrapper is still here; nil otherwise.
    orusdk::OruUuid registeredUuid(std::uint64_t refKey) const;

private:
    explicit OruRefStore(Zo::Entity* model) : Persisted(model) {}

    std::map<std::uint64_t, std::string> m_objectToUuidMap;
    std::unordered_map<std::string, Zo::StrongRef<OruRefWrapper>> m_refMap;
};

} // namespace ZaVF
