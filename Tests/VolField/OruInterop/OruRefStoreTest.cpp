/*
 * Checks how a reference store hands out uuids for placements and callback ids and finds the
 * references again by them. Each test starts from a design with one empty store and no undo steps,
 * and registers through the ensure calls, which give the same uuid when repeated. After saving and
 * opening, an entry starts out as stored bytes; getRef builds the reference from them and the
 * bytes are dropped. Other tests fill a store from cached bytes and derive a second store that
 * keeps the uuids.
 */
#include "VolField/OruInterop/OruRefStore.h"

#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Base/Uuid.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "VolField/OruInterop/OruRefSDFCustom.h"
#include "VolField/OruInterop/OruRefTransform.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace ZaVF;

/// A design whose root holds one reference store.
class OruRefStoreTest : public testing::Test {
protected:
    OruRefStoreTest() {
        m_root = Zo::Managed::ManagedGroupEntity::make(m_asset->segment());
        m_asset->setRoot(m_root);
        m_store = OruRefStore::make(m_root.get());
        m_root->addChild(m_store);
        m_asset->history().reset();
    }
    // Removing a file that does not exist is no error, so tests that save nothing can share this.
    ~OruRefStoreTest() override { std::filesystem::remove(m_path); }

    static Zo::AssetType& assetType() {
        // The asset takes a pointer to its type; a static outlives the design of each test.
        static Zo::AssetType type("ReferenceStoreTestDesign");
        return type;
    }

    /// The store of the design as saved and opened again.
    OruRefStore* reopened() {
        const Zo::Status saved = Zo::DesignFile::save(*m_asset, m_path);
        EXPECT_TRUE(saved.isOk()) << Zo::toUtf8(saved.toString());
        Zo::Status status;
        m_opened = Zo::DesignFile::open(m_path, status);
        EXPECT_TRUE(m_opened) << Zo::toUtf8(status.toString());
        auto* root = m_opened ? dynamic_cast<Zo::Managed::ManagedGroupEntity*>(m_opened->root().get()) : nullptr;
        // The store is owned by the design in m_opened, so the pointer holds only until the next
        // call or the end of the test.
        return root && !root->children().empty() ? dynamic_cast<OruRefStore*>(root->children()[0].get()) : nullptr;
    }

    std::unique_ptr<Zo::Asset> m_asset = std::make_unique<Zo::Asset>(&assetType());
    Zo::StrongRef<Zo::Managed::ManagedGroupEntity> m_root;
    Zo::StrongRef<OruRefStore> m_store;
    std::unique_ptr<Zo::Asset> m_opened;
    // A random name keeps tests that run at the same time from writing one file.
    std::filesystem::path m_path = std::filesystem::temp_directory_path() /
                                   ("volfield-store-" + Zo::HStringfromUuid(Zo::UuidGenerator::generateRandomUuid()));
};

// The rotation gives entries that are not round numbers, so comparing with EXPECT_EQ shows that
// the matrix comes back without any rounding.
const RkGeMatrix3d kPlacement = RkGeMatrix3d::rotation(0.5, {0, 0, 1}) * RkGeMatrix3d::translation({10, 20, 30});

TEST_F(OruRefStoreTest, RegistersAPlacementOnceAndUndoTakesItBack) {
    const orusdk::OruUuid uuid = m_store->ensureRefFromTransformMatrix(kPlacement);
    ASSERT_FALSE(uuid.is_nil());
    EXPECT_EQ(m_store->ensureRefFromTransformMatrix(kPlacement), uuid);
    EXPECT_EQ(m_store->refMap().size(), 1u);
    EXPECT_EQ(m_store->objectToUuidMap().size(), 1u);
    EXPECT_NE(m_store->getRefKeyFromUuid(uuid), 0u);
    // 0 stands for no key, which is the answer for a uuid that the store does not know.
    EXPECT_EQ(m_store->getRefKeyFromUuid(orusdk::OruUuid::generate()), 0u);

    const auto reference = std::dynamic_pointer_cast<OruRefTransform>(m_store->getLookupCallback()(uuid));
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->matrix(), kPlacement);
    EXPECT_EQ(reference->ref_uuid(), uuid);

    ASSERT_TRUE(m_asset->history().undo());
    // The undo has to empty both maps, or a later registration would find a uuid with no reference
    // behind it.
    EXPECT_FALSE(m_store->checkRefExists(uuid));
    EXPECT_TRUE(m_store->objectToUuidMap().empty());
    ASSERT_TRUE(m_asset->history().redo());
    EXPECT_TRUE(m_store->checkRefExists(uuid));
}

TEST_F(OruRefStoreTest, RemovesACustomCallbackOnce) {
    EXPECT_FALSE(m_store->removeRefFromCustomCallback("never"));
    const orusdk::OruUuid uuid = m_store->ensureRefFromCustomCallback("lattice-sdf");
    EXPECT_EQ(m_store->ensureRefFromCustomCallback("lattice-sdf"), uuid);
    EXPECT_NE(m_store->ensureRefFromCustomCallback("other-sdf"), uuid);
    EXPECT_TRUE(m_store->removeRefFromCustomCallback("lattice-sdf"));
    EXPECT_FALSE(m_store->checkRefExists(uuid));
    EXPECT_FALSE(m_store->removeRefFromCustomCallback("lattice-sdf"));
    EXPECT_FALSE(m_store->getRef(uuid));
}

TEST_F(OruRefStoreTest, ReferencesComeBackFromTheirBytesAfterSaveAndOpen) {
    const orusdk::OruUuid placement = m_store->ensureRefFromTransformMatrix(kPlacement);
    const orusdk::OruUuid custom = m_store->ensureRefFromCustomCallback("lattice-sdf");
    const std::uint64_t key = m_store->getRefKeyFromUuid(placement);

    OruRefStore* opened = reopened();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->getRefKeyFromUuid(placement), key);
    // Taken before getRef, and held, so that the same entry can be seen first unbuilt and then
    // built.
    const Zo::StrongRef<OruRefWrapper> wrapper = opened->refMap().at(placement.to_string());
    EXPECT_FALSE(wrapper->isValid());
    EXPECT_EQ(wrapper->persistedRefBuffer().size(), OruRefTransform::kByteCount);

    const auto reference = std::dynamic_pointer_cast<OruRefTransform>(opened->getRef(placement));
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->matrix(), kPlacement);
    EXPECT_TRUE(wrapper->isValid());
    EXPECT_TRUE(wrapper->persistedRefBuffer().empty());

    const auto callback = std::dynamic_pointer_cast<OruRefSDFCustom>(opened->getRef(custom));
    ASSERT_TRUE(callback);
    EXPECT_EQ(callback->id(), "lattice-sdf");
}

TEST_F(OruRefStoreTest, AddsOnlyCachedReferencesThatBuild) {
    std::vector<std::uint8_t> transformBytes;
    // The bytes hold the matrix alone, so a default uuid will do here; the key in the cached map
    // gives the uuid later.
    OruRefTransform(kPlacement, {}).persistToBuffer(transformBytes);
    std::vector<std::uint8_t> someBytes{1, 2, 3};
    std::vector<std::uint8_t> noBytes;
    const std::string placed = orusdk::OruUuid::generate().to_string();
    std::unordered_map<std::string, CachedRef> cached;
    cached.emplace(placed, CachedRef(CachedRef::Transform, transformBytes));
    // Two entries that cannot build: bytes without a kind, then a kind without bytes.
    cached.emplace(orusdk::OruUuid::generate().to_string(), CachedRef(CachedRef::None, someBytes));
    cached.emplace(orusdk::OruUuid::generate().to_string(), CachedRef(CachedRef::Mesh, noBytes));
    m_store->addCachedRefs(cached);
    EXPECT_EQ(m_store->refMap().size(), 1u);
    // Cached bytes come with a uuid but no object, so such a reference can be found by its uuid
    // only.
    EXPECT_TRUE(m_store->objectToUuidMap().empty());
    EXPECT_TRUE(m_store->getRef(orusdk::OruUuid::from_string(placed)));

    // A curve's bytes always make a curve reference, if one without a curve; bytes of no kind make none.
    std::vector<std::uint8_t> curveBytes{0x0F, 0, 0, 0};
    const auto curve = OruRefWrapper::makeFromCachedRef(m_store.get(), orusdk::OruUuid::generate(),
                                                        CachedRef(CachedRef::Curve, curveBytes));
    EXPECT_EQ(curve->refType(), OruRefWrapper::Curve);
    EXPECT_TRUE(curve->isValid());
    std::vector<std::uint8_t> otherBytes{1, 2, 3, 4};
    const auto other = OruRefWrapper::makeFromCachedRef(m_store.get(), orusdk::OruUuid::generate(),
                                                        CachedRef(CachedRef::None, otherBytes));
    // Called directly, the wrapper comes back even if nothing could be built, and keeps its four
    // bytes; it is addCachedRefs that leaves such entries out.
    EXPECT_EQ(other->refType(), OruRefWrapper::None);
    EXPECT_FALSE(other->isValid());
    EXPECT_EQ(other->persistedRefBuffer().size(), 4u);
}

TEST_F(OruRefStoreTest, ADerivedStoreKeepsTheUuidsAndSharesCallbacks) {
    const orusdk::OruUuid placement = m_store->ensureRefFromTransformMatrix(kPlacement);
    const orusdk::OruUuid custom = m_store->ensureRefFromCustomCallback("lattice-sdf");
    auto derivedParent = Zo::Managed::ManagedGroupEntity::make(m_root.get());
    m_root->addChild(derivedParent);

    const Zo::StrongRef<OruRefStore> derived = m_store->ensureDerived(derivedParent, {});
    ASSERT_TRUE(derived);
    EXPECT_EQ(derived->objectToUuidMap(), m_store->objectToUuidMap());
    // Both stores hold the same object, so a callback set on it through one is seen through the
    // other. The placement below is compared by its matrix alone.
    EXPECT_EQ(derived->getRef(custom), m_store->getRef(custom));
    const auto placed = std::dynamic_pointer_cast<OruRefTransform>(derived->getRef(placement));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->matrix(), kPlacement);

    OruRefWrapper::DerivedMap map;
    m_store->gatherDerivedDependentMap(derived, map);
    EXPECT_EQ(map.size(), 3u);
    // The map leads from an original entity to its derived counterpart, and the store itself is
    // among the three entries.
    EXPECT_EQ(map.at(Zo::PassiveRef<Zo::Entity>(m_store.get())).get(), derived.get());
}

} // namespace
