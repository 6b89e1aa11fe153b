/// What a mesh body answers: its triangles, the face groups that name parts of it, and where it is placed.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/Base/StrongRef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZaMesh::MREP {

namespace DataModel {
class MeshFacetDataContainer;
}

/// The vertices of a mesh body, which its reader may keep as long as it likes. One is shared by every reader of the
/// same triangles: it is read, never changed.
struct FacetVertexData : Zo::RefCounted {
    std::vector<float> positions;          ///< x, y, z
    std::vector<float> normals;            ///< x, y, z, or empty
    std::vector<float> textureCoordinates; ///< u, v, or empty
};

class IMeshBody {
public:
    virtual ~IMeshBody() = default;

    /// From the body's coordinates to those of its component.
    virtual RkGeMatrix3d transform() const = 0;
    virtual Zo::StrongRef<FacetVertexData> facetVertexData() const = 0;
    /// Valid until the body's triangles change.
    virtual const DataModel::MeshFacetDataContainer* facetDataContainer() const = 0;

    /// A hash of the triangles, their face groups and positions, the same after saving and opening.
    virtual std::uint64_t geometryHash() const = 0;
    /// A hash of one face group's triangles; 0 for a group that the body lacks.
    virtual std::uint64_t faceGroupHash(std::uint64_t faceGroupId) const = 0;

    /// What a path's qualifier holds to name a face group: the group in the low 32 bits, above them a mark that keeps
    /// group 0 apart from the body itself, whose paths carry no qualifier. Ids are read by their low 32 bits.
    static constexpr std::uint64_t faceGroupQualifier(std::uint32_t group) {
        return std::uint64_t(kFaceGroupMark) << 32 | group;
    }
    static constexpr std::uint32_t kFaceGroupMark = 4;

    /// The lasting name of a face group, which survives remeshing where its number may not; empty for a group that
    /// the body lacks.
    virtual std::string faceGroupUuid(std::uint64_t faceGroupId) const = 0;
    virtual std::optional<std::uint32_t> faceGroupIdFromUuid(const std::string& uuid) const = 0;
};

} // namespace ZaMesh::MREP
