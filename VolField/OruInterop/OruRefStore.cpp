/*
 * Gives each transform or custom callback one lasting uuid and finds the reference behind it. One
 * map leads from a key to the uuid's text, the other from that text to the wrapper. An ensure call
 * works out the key, asks registeredUuid, and only on a miss generates a uuid and has
 * processNewRefWrapper fill both maps. Lookups through getRef need the uuid alone. ensureDerived
 * carries the entries over to a derived model's store under the same uuids.
 */
#include "VolField/OruInterop/OruRefStore.h"

#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/DataModel/Register.h"
#include "VolField/OruInterop/ReferenceKeys.h"

namespace ZaVF {
namespace {

const Zo::Register<OruRefStore> registration;

} // namespace

Zo::StrongRefCreator<OruRefStore> OruRefStore::make(const Zo::PassiveRef<Zo::Entity>& model) {
    if (!model)
        return nullptr;
    return Zo::StrongRef<OruRefStore>(new OruRefStore(model.get()));
}

void OruRefStore::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "objectToUuidMap", m_objectToUuidMap);
    addMember(set, "refMap", m_refMap);
}

// A key counts only while its wrapper is there too. A key left on its own reads as nil, so the
// next ensure call makes a new reference and overwrites the entry.
orusdk::OruUuid OruRefStore::registeredUuid(std::uint64_t refKey) const {
    const auto key = m_objectToUuidMap.find(refKey);
    if (key == m_objectToUuidMap.end() || !m_refMap.contains(key->second))
        return {};
    return orusdk::OruUuid::from_string(key->second);
}

void OruRefStore::processNewRefWrapper(orusdk::OruUuid& uuid, std::uint64_t refKey,
                                       const Zo::StrongRef<OruRefWrapper>& wrapper) {
    // A failed wrapper leaves both maps as they were and clears the caller's uuid, which the
    // ensure functions then return; the next call for the same key tries again.
    if (!wrapper || !wrapper->isValid()) {
        uuid = {};
        return;
    }
    const Zo::EntityChange change(this);
    const std::string text = uuid.to_string();
    m_refMap[text] = wrapper;
    m_objectToUuidMap[refKey] = text;
}

orusdk::OruUuid OruRefStore::ensureRefFromTransformMatrix(const RkGeMatrix3d& matrix) {
    const std::uint64_t key = ReferenceKeys::ofTransform(matrix);
    if (const orusdk::OruUuid known = registeredUuid(key); !known.is_nil())
        return known;
    orusdk::OruUuid uuid = orusdk::OruUuid::generate();
    processNewRefWrapper(uuid, key, OruRefWrapper::makeFromTransformMatrix(this, uuid, matrix));
    return uuid;
}

orusdk::OruUuid OruRefStore::ensureRefFromCustomCallback(const std::string& id) {
    const std::uint64_t key = ReferenceKeys::ofCustomCallback(id);
    if (const orusdk::OruUuid known = registeredUuid(key); !known.is_nil())
        return known;
    orusdk::OruUuid uuid = orusdk::OruUuid::generate();
    processNewRefWrapper(uuid, key, OruRefWrapper::makeFromCustomSDFCallback(this, uuid, id));
    return uuid;
}

void OruRefStore::addCachedRefs(const std::unordered_map<std::string, CachedRef>& refs) {
    // Cached references come with a uuid but no key. Unless a key already leads to that uuid, the
    // ensure functions will not find them and getRefKeyFromUuid answers 0.
    for (const auto& [text, cached] : refs) {
        Zo::StrongRef<OruRefWrapper> wrapper =
            OruRefWrapper::makeFromCachedRef(this, orusdk::OruUuid::from_string(text), cached);
        if (wrapper && wrapper->isValid())
            m_refMap[text] = wrapper;
    }
}

bool OruRefStore::removeRefFromCustomCallback(const std::string& id) {
    const auto key = m_objectToUuidMap.find(ReferenceKeys::ofCustomCallback(id));
    if (key == m_objectToUuidMap.end())
        return false;
    // Both entries must be found before either is erased, so a false answer means that nothing was
    // changed.
    const auto wrapper = m_refMap.find(key->second);
    if (wrapper == m_refMap.end())
        return false;
    m_refMap.erase(wrapper);
    m_objectToUuidMap.erase(key);
    return true;
}

std::shared_ptr<orusdk::ObservableReference> OruRefStore::getRef(const orusdk::OruUuid& uuid) const {
    const auto found = m_refMap.find(uuid.to_string());
    if (found == m_refMap.end() || !found->second)
        return nullptr;
    return found->second->getOruRef();
}

orusdk::ExternalObjectLookup OruRefStore::getLookupCallback() const {
    // The function holds a bare pointer to the store and must not be called once the store is
    // gone.
    return [store = this](const orusdk::OruUuid& uuid) { return store->getRef(uuid); };
}

std::uint64_t OruRefStore::getRefKeyFromUuid(const orusdk::OruUuid& uuid) const {
    const std::string text = uuid.to_string();
    // The map runs from key to uuid, so the way back is a search through its entries. 0 stands for
    // no key.
    for (const auto& [key, value] : m_objectToUuidMap)
        if (value == text)
            return key;
    return 0;
}

Zo::StrongRef<OruRefStore> OruRefStore::ensureDerived(const Zo::StrongRef<Zo::Entity>& derivedModel,
                                                      const OruRefWrapper::DerivedMap& derived) {
    Zo::StrongRef<OruRefStore> result;
    // A counterpart already listed in `derived` is preferred, and a new store is made only when
    // there is none. A listed entity that is not a store gives null, with no second attempt.
    if (const auto found = derived.find(Zo::PassiveRef<Zo::Entity>(this)); found != derived.end())
        result = Zo::query<OruRefStore>(found->second.get());
    else if (derivedModel)
        result = make(derivedModel.get());
    if (!result) {
        Zo::bugAlertInternal("derivedThis.isNotNull()", "ZaVF::OruRefStore::ensureDerived");
        return result;
    }
    // Keeping the uuid text lets an identifier used in the original model find the derived wrapper
    // in the derived one.
    for (const auto& [text, wrapper] : m_refMap)
        result->m_refMap[text] = wrapper ? wrapper->ensureDerived(result.get(), derived) : nullptr;
    for (const auto& [key, text] : m_objectToUuidMap)
        result->m_objectToUuidMap[key] = text;
    return result;
}

void OruRefStore::gatherDerivedDependentMap(const Zo::StrongRef<OruRefStore>& derivedStore,
                                            OruRefWrapper::DerivedMap& out) const {
    // This pair is the kind of entry that ensureDerived looks for first. Wrappers are paired by
    // uuid text, and those without a partner in derivedStore, which must not be null, are left
    // out.
    out[Zo::PassiveRef<Zo::Entity>(const_cast<OruRefStore*>(this))] = derivedStore.get();
    for (const auto& [text, wrapper] : m_refMap)
        if (const auto found = derivedStore->m_refMap.find(text); found != derivedStore->m_refMap.end())
            out[Zo::PassiveRef<Zo::Entity>(wrapper.get())] = found->second.get();
}

} // namespace ZaVF
