/// A solid body, a face, a mesh body or a face group, as the kernel sees it: a signed distance field, negative
/// inside. It is the hot path of every lattice: millions of queries, from many threads.
#pragma once

#include "Platform/Host/Base/BBox.h"
#include "Platform/Kernel/References/ISDFAccess.h"
#include "Platform/Kernel/References/ObservableReference.h"
#include "VolField/Mesh/IndexedMesh.h"
#include "VolField/OruInterop/IPersistedOruRef.h"

#include <memory>

namespace oru {
template <class T>
class MeshWindingNumber;
}

namespace ZaVF {

class OruRefSDFMesh final : public orusdk::ObservableReferenceSDF, public orusdk::ISDFAccess, public IPersistedOruRef {
public:
    /// Builds the distance structure at once. A mesh without triangles, or with an index out of range, makes a
    /// reference without a mesh: it measures 0 everywhere and saves nothing.
    OruRefSDFMesh(const Zo::StrongRef<IndexedMesh>& mesh, orusdk::OruUuid uuid);
    /// From the mesh kit's byte form; without a mesh when the bytes do not decode.
    OruRefSDFMesh(const std::vector<std::uint8_t>& bytes, orusdk::OruUuid uuid);
    ~OruRefSDFMesh() override;

    const orusdk::OruUuid& ref_uuid() const override { return m_uuid; }
    orusdk::ISDFAccess* geom() override { return this; }

    int dimensions() const override { return 3; }
    /// The box of every vertex; invalid without a mesh.
    orusdk::OruBBox<double> bounds() override;
    Zo::BBox boundingBox() const;
    /// Distances beyond the range's larger end read as that end exactly.
    PointFunction getSDF(std::optional<orusdk::OruInterval<1>> range) override;
    /// Runs of points, each bounding the next one's search.
    BatchFunction getBatchSDF() override;
    /// A closed mesh is a true signed distance; an open one only in magnitude, its sign jumping at the holes.
    orusdk::DistanceGuarantee guarantee() const override;
    /// In single precision, as the kernel asks; worked out in double.
    float signedDistance(const oru::Vec3f& point, float band) const;

    /// False, and the reference as it was, when the bytes do not decode to a mesh.
    bool initFromBuffer(const std::vector<std::uint8_t>& bytes) override;
    /// False, writing nothing, without a mesh.
    bool persistToBuffer(std::vector<std::uint8_t>& bytes) override;

    const Zo::StrongRef<IndexedMesh>& mesh() const { return m_mesh; }

private:
    using Winding = oru::MeshWindingNumber<double>;

    void init();

    orusdk::OruUuid m_uuid;
    Zo::StrongRef<IndexedMesh> m_mesh;
    /// The mesh's vertices in double precision, which the distance structure points into.
    std::vector<double> m_vertices;
    std::shared_ptr<const Winding> m_winding;
};

} // namespace ZaVF
