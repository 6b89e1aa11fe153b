/// The persisted stand-in for one live kernel reference of a model. The live references cannot be saved; the wrapper
/// keeps, under the reference's uuid, its kind, its byte form and a hash of the geometry it was made from, and builds
/// the live reference again from the bytes the first time the kernel asks for it after a design is opened.
///
/// While a live reference exists the bytes are empty in memory: they are taken from it just before a save.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/DataModel/Managed/ManagedEntity.h"
#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Host/DataModel/PassiveRef.h"
#include "Platform/Kernel/References/ObservableReference.h"
#include "VolField/AddIn/VolFieldPersisted.h"
#include "VolField/Description/CachedRef.h"

#include <map>
#include <memory>

class BODY;
class FACE;
class RkGeCurve3d;
namespace ZaMesh::MREP {
class IMeshBody;
}

namespace ZaVF {

/// The client type of a path that ends in a vertex of a solid body, whose qualifier names the vertex.
inline constexpr std::uint32_t vertexClientType = 256;

class IndexedMesh;
class OruRefStore;

class OruRefWrapper final : public Persisted<OruRefWrapper, Zo::Managed::ManagedEntity> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::OruRefWrapper", .guid = "9F30D905-A963-4FD5-A054-26D9AC110C88"};
    using Persisted::Persisted;

    // Stored in designs.
    enum RefType : std::uint32_t { None = 0, Mesh = 1, Point = 2, Curve = 3, Transform = 5, Custom = 6 };

    using DerivedMap = std::map<Zo::PassiveRef<Zo::Entity>, Zo::PassiveRef<Zo::Entity>>;

    /// From the geometry at the path: a solid body, a face, a vertex, a mesh body, a face group or an occurrence.
    /// Without a reference when the leaf is of no kind that has one, or its geometry cannot be measured.
    static Zo::StrongRefCreator<OruRefWrapper> makeFromObjectPath(const Zo::PassiveRef<OruRefStore>& store,
                                                                  const orusdk::OruUuid& uuid,
                                                                  const Zo::ObjectPath& path);
    static Zo::StrongRefCreator<OruRefWrapper> makeFromTransformMatrix(const Zo::PassiveRef<OruRefStore>& store,
                                                                       const orusdk::OruUuid& uuid,
                                                                       const RkGeMatrix3d& matrix);
    static Zo::StrongRefCreator<OruRefWrapper> makeFromCustomSDFCallback(const Zo::PassiveRef<OruRefStore>& store,
                                                                         const orusdk::OruUuid& uuid,
                                                                         const std::string& id);
    /// The bytes that a document of the earlier format carried; not valid when no reference can be built from them.
    static Zo::StrongRefCreator<OruRefWrapper> makeFromCachedRef(const Zo::PassiveRef<OruRefStore>& store,
                                                                 const orusdk::OruUuid& uuid, const CachedRef& cached);
    /// A bare wrapper, which derivation fills.
    static Zo::StrongRefCreator<OruRefWrapper> makeForDerive(const Zo::PassiveRef<OruRefStore>& store,
                                                             const orusdk::OruUuid& uuid);

    /// The live reference, built from the saved bytes on first use; null when it cannot be.
    std::shared_ptr<orusdk::ObservableReference> getOruRef();
    /// It has a kind and a live reference: a wrapper just read from a file is not valid until its reference is built.
    bool isValid() const { return m_refType != None && m_oruRef; }
    /// Has a hash of the geometry, and the geometry at the path has not changed since.
    bool isOruRefUpToDate(const Zo::ObjectPath& path) const {
        return m_refHash != 0 && m_refHash == createHashFromObjectPath(path);
    }

    // The keys under which a store files its references.
    static std::uint64_t getRefKeyFromObjectPath(const Zo::ObjectPath& path);
    static std::uint64_t getRefKeyFromTransformMatrix(const RkGeMatrix3d& matrix);
    static std::uint64_t getRefKeyFromCustomCallbackId(const std::string& id);
    /// What the geometry at the path is now; 0 for geometry that has no hash, whose references count as never up to
    /// date.
    static std::uint64_t createHashFromObjectPath(const Zo::ObjectPath& path);

    /// The same reference in another store: the same uuid, kind, bytes and hash. Custom references share their
    /// live object, since its callback lives only in the session.
    Zo::StrongRef<OruRefWrapper> ensureDerived(const Zo::PassiveRef<OruRefStore>& derivedStore,
                                               const DerivedMap& derived);

    orusdk::OruUuid uuid() const { return orusdk::OruUuid::from_string(m_oruUuidString); }
    RefType refType() const { return RefType(m_refType); }
    std::uint64_t refHash() const { return m_refHash; }
    const std::vector<std::uint8_t>& persistedRefBuffer() const { return m_persistedRefBuffer; }

    /// Takes the bytes from the live reference; false without one, or when it gives none.
    bool updateOruRefPersistedState();

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

    // The builders from host geometry; each replaces the live reference and sets the kind.
    bool makeRefFromBREPBody(BODY* body);
    bool makeRefFromBREPFace(FACE* face);
    bool makeRefFromMeshBody(const ZaMesh::MREP::IMeshBody* meshBody);
    bool makeRefFromMeshFaceGroup(const ZaMesh::MREP::IMeshBody* meshBody, const std::uint64_t& faceGroupId);
    void makeRefFromPoint(const RkGePoint3d& point);
    void makeRefFromCurve(const RkGeCurve3d* curve);
    void makeRefFromTransformMatrix(const RkGeMatrix3d& matrix);
    void makeRefFromCustomSDFCallback(const std::string& id);
    void setRefHash(std::uint64_t hash) { m_refHash = hash; }

private:
    OruRefWrapper(Zo::Entity* store, const orusdk::OruUuid& uuid);
    static Zo::StrongRefCreator<OruRefWrapper> make(const Zo::PassiveRef<OruRefStore>& store,
                                                    const orusdk::OruUuid& uuid);

    bool makeRefFromMesh(const Zo::StrongRef<IndexedMesh>& mesh);
    bool createOruRefFromPersistedState(const std::vector<std::uint8_t>& bytes);
    /// The bytes of the live reference, or else those saved.
    std::vector<std::uint8_t> getOruRefPersistedState() const;

    std::string m_oruUuidString;
    std::uint32_t m_refType = None;
    std::vector<std::uint8_t> m_persistedRefBuffer;
    std::uint64_t m_refHash = 0;
    std::shared_ptr<orusdk::ObservableReference> m_oruRef;
};

} // namespace ZaVF
