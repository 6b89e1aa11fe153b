/*
 * Builds wrappers, turns their saved bytes into live kernel references and back, and copies them
 * into derived stores. The factories go through make, which gives null for a null store; a kind
 * and a live reference or bytes are then filled in. getOruRef builds the reference from the bytes
 * when it is first asked for, so m_refType must be set before the bytes are read. The callback
 * before a save goes the other way. The geometry hash tells ensureDerived whether a derived
 * wrapper may keep its live reference.
 */
#include "VolField/OruInterop/OruRefWrapper.h"

#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/DataModel/DataModelCallback.h"
#include "Platform/Host/DataModel/Register.h"
#include "VolField/OruInterop/OruRefSDFCurve.h"
#include "VolField/OruInterop/OruRefSDFCustom.h"
#include "VolField/OruInterop/OruRefSDFMesh.h"
#include "VolField/OruInterop/OruRefSDFPoint.h"
#include "VolField/OruInterop/OruRefStore.h"
#include "VolField/OruInterop/OruRefTransform.h"

namespace ZaVF {
namespace {

/// Just before a wrapper is written, its bytes are taken from its live reference.
class OruRefWrapperDataModelCallback final : public Zo::DataModelCallback {
public:
    void onPreSave(Zo::Entity* entity) override {
        // A wrapper that was read but not yet used has no live reference and is passed over: it
        // still holds the bytes it was read with, and they are written again unchanged.
        if (auto* wrapper = Zo::query<OruRefWrapper>(entity); wrapper && wrapper->isValid())
            wrapper->updateOruRefPersistedState();
    }
};

// Defined before the registration because objects in one source file are initialised in order. It
// has to last as long as the program runs, since the meta type is given its address.
OruRefWrapperDataModelCallback dataModelCallback;
const Zo::Register<OruRefWrapper> registration;

// Live references such as OruRefTransform inherit the kernel interface and IPersistedOruRef side
// by side, hence the dynamic cast. Null for a null reference and for one without a byte form.
IPersistedOruRef* persistedOf(const std::shared_ptr<orusdk::ObservableReference>& reference) {
    return dynamic_cast<IPersistedOruRef*>(reference.get());
}

} // namespace

OruRefWrapper::OruRefWrapper(Zo::Entity* store, const orusdk::OruUuid& uuid)
    : Persisted(store), m_oruUuidString(uuid.to_string()) {}

void OruRefWrapper::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    s_metaType()->dataModelCallback(&dataModelCallback);
    // The live reference is not among the members, so a wrapper read from a design starts without
    // one and depends on the kind and the buffer to build it.
    addMember(set, "oruUuidString", m_oruUuidString);
    addMember(set, "refType", m_refType);
    addMember(set, "persistedRefBuffer", m_persistedRefBuffer);
    addMember(set, "refHash", m_refHash);
}

Zo::StrongRefCreator<OruRefWrapper> OruRefWrapper::make(const Zo::PassiveRef<OruRefStore>& store,
                                                        const orusdk::OruUuid& uuid) {
    if (!store)
        return nullptr;
    return Zo::StrongRef<OruRefWrapper>(new OruRefWrapper(store.get(), uuid));
}

Zo::StrongRefCreator<OruRefWrapper> OruRefWrapper::makeFromTransformMatrix(const Zo::PassiveRef<OruRefStore>& store,
                                                                           const orusdk::OruUuid& uuid,
                                                                           const RkGeMatrix3d& matrix) {
    Zo::StrongRef<OruRefWrapper> wrapper = make(store, uuid);
    if (wrapper) {
        wrapper->m_refHash = getRefKeyFromTransformMatrix(matrix);
        wrapper->makeRefFromTransformMatrix(matrix);
    }
    return wrapper;
}

Zo::StrongRefCreator<OruRefWrapper> OruRefWrapper::makeFromCustomSDFCallback(const Zo::PassiveRef<OruRefStore>& store,
                                                                             const orusdk::OruUuid& uuid,
                                                                             const std::string& id) {
    Zo::StrongRef<OruRefWrapper> wrapper = make(store, uuid);
    if (wrapper)
        wrapper->makeRefFromCustomSDFCallback(id);
    return wrapper;
}

Zo::StrongRefCreator<OruRefWrapper> OruRefWrapper::makeFromCachedRef(const Zo::PassiveRef<OruRefStore>& store,
                                                                     const orusdk::OruUuid& uuid,
                                                                     const CachedRef& cached) {
    Zo::StrongRef<OruRefWrapper> wrapper = make(store, uuid);
    if (!wrapper)
        return wrapper;
    // The kind comes first because createOruRefFromPersistedState picks the class by it. A cached
    // kind without a case here becomes None: no reference is built, and the wrapper keeps its
    // bytes but is not valid.
    switch (cached.refType()) {
    case CachedRef::Mesh: wrapper->m_refType = Mesh; break;
    case CachedRef::Curve: wrapper->m_refType = Curve; break;
    case CachedRef::Transform: wrapper->m_refType = Transform; break;
    default: wrapper->m_refType = None; break;
    }
    wrapper->m_persistedRefBuffer = cached.refBuffer();
    if (wrapper->createOruRefFromPersistedState(wrapper->m_persistedRefBuffer))
        wrapper->m_persistedRefBuffer.clear();
    return wrapper;
}

Zo::StrongRefCreator<OruRefWrapper> OruRefWrapper::makeForDerive(const Zo::PassiveRef<OruRefStore>& store,
                                                                 const orusdk::OruUuid& uuid) {
    return make(store, uuid);
}

void OruRefWrapper::makeRefFromPoint(const RkGePoint3d& point) {
    m_oruRef = std::make_shared<OruRefSDFPoint>(point, uuid());
    m_refType = Point;
}

void OruRefWrapper::makeRefFromCurve(const RkGeCurve3d* curve) {
    m_oruRef = std::make_shared<OruRefSDFCurve>(curve, uuid());
    m_refType = Curve;
}

void OruRefWrapper::makeRefFromTransformMatrix(const RkGeMatrix3d& matrix) {
    m_oruRef = std::make_shared<OruRefTransform>(matrix, uuid());
    m_refType = Transform;
}

void OruRefWrapper::makeRefFromCustomSDFCallback(const std::string& id) {
    m_oruRef = std::make_shared<OruRefSDFCustom>(id, uuid());
    m_refType = Custom;
}

// True means that an object was built, not that the bytes were complete: a Transform given 100 of
// its 128 bytes becomes the identity and still counts. Empty bytes and the kind None build
// nothing.
bool OruRefWrapper::createOruRefFromPersistedState(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return false;
    switch (m_refType) {
    case Mesh: m_oruRef = std::make_shared<OruRefSDFMesh>(bytes, uuid()); break;
    case Point: m_oruRef = std::make_shared<OruRefSDFPoint>(bytes, uuid()); break;
    case Curve: m_oruRef = std::make_shared<OruRefSDFCurve>(bytes, uuid()); break;
    case Transform: m_oruRef = std::make_shared<OruRefTransform>(bytes, uuid()); break;
    case Custom: m_oruRef = std::make_shared<OruRefSDFCustom>(bytes, uuid()); break;
    default: break;
    }
    return bool(m_oruRef);
}

std::shared_ptr<orusdk::ObservableReference> OruRefWrapper::getOruRef() {
    if (!m_oruRef) {
        if (!createOruRefFromPersistedState(m_persistedRefBuffer))
            return nullptr;
        // The bytes now live in the reference, and come back from it before the next save.
        m_persistedRefBuffer.clear();
    }
    return m_oruRef;
}

std::vector<std::uint8_t> OruRefWrapper::getOruRefPersistedState() const {
    if (!m_oruRef)
        return m_persistedRefBuffer;
    std::vector<std::uint8_t> bytes;
    if (IPersistedOruRef* persisted = persistedOf(m_oruRef))
        persisted->persistToBuffer(bytes);
    return bytes;
}

bool OruRefWrapper::updateOruRefPersistedState() {
    if (!m_oruRef)
        return false;
    m_persistedRefBuffer = getOruRefPersistedState();
    return !m_persistedRefBuffer.empty();
}

Zo::StrongRef<OruRefWrapper> OruRefWrapper::ensureDerived(const Zo::PassiveRef<OruRefStore>& derivedStore,
                                                          const DerivedMap& derived) {
    Zo::StrongRef<OruRefWrapper> result;
    // A wrapper derived earlier is reused. When its entry leads to no wrapper, the result is null
    // and ends in the alert below; no new wrapper is made in its place.
    if (const auto found = derived.find(Zo::PassiveRef<Zo::Entity>(this)); found != derived.end())
        result = Zo::query<OruRefWrapper>(found->second.get());
    else if (derivedStore)
        result = makeForDerive(derivedStore, uuid());
    if (!result) {
        Zo::bugAlertInternal("derivedThis.isNotNull()", "ZaVF::OruRefWrapper::ensureDerived");
        return result;
    }
    result->m_refType = m_refType;
    result->m_persistedRefBuffer = getOruRefPersistedState();
    // Must be compared before the hash is overwritten below. With hash 9 here and 7 in the derived
    // wrapper, the old live reference is dropped; with 9 in both it is kept and not built again.
    if (result->m_refHash != m_refHash)
        result->m_oruRef.reset(); // built again from the bytes on first use
    result->m_refHash = m_refHash;
    // Has to follow the reset, which could otherwise drop the shared object.
    if (m_refType == Custom)
        result->m_oruRef = m_oruRef;
    return result;
}

} // namespace ZaVF
