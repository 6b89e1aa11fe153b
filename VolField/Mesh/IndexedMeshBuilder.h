/// Turns the design's geometry into indexed meshes: a solid body or one of its faces through the faceter, a mesh body
/// or one of its face groups through the mesh-body interface. Face-group ids tie the mesh to what it came from.
#pragma once

#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Modeller/JVQ_FACET_ENTITY.h"
#include "VolField/Mesh/IndexedMesh.h"

#include <cstdint>

class BODY;
class FACE;

namespace ZaMesh::MREP {
class IMeshBody;
}

/// Receives one face from the faceter and appends it to a mesh, every triangle in one face group.
class FetchFacets final : public JVQ_FACET_ENTITY::face_output {
public:
    FetchFacets(ZaVF::IndexedMesh* mesh, std::uint32_t groupId) : mesh(mesh), groupId(groupId) {}

    int vertices(std::span<const JVQ_FACET_VERTEX> vertices) override;
    /// A polygon that is not a triangle is left out, and answered with 2.
    int polygon(std::span<const int> corners) override;

    ZaVF::IndexedMesh* mesh;
    std::uint32_t groupId;
    /// The mesh's vertex count when this face's vertices began: the face's corner indices start there.
    std::uint32_t vertexBase = 0;
};

namespace ZaVF {

class IndexedMeshBuilder {
public:
    /// How finely a solid is faceted.
    struct TessellationSettings {
        /// The defaults, and for a body a maximum edge length of its box's diagonal (at least 1) and a surface
        /// tolerance of 0.01^0.4 / 1000 of it.
        explicit TessellationSettings(const BODY* body);

        // What the faceter takes, as its header explains.
        double normalTolerance = 15.0;
        double gridAspectRatio = 21.5;
        double maxEdgeLength = 0.0;
        double surfaceTolerance = 0.0;
    };

    /// Every face of a closed solid, face i in group firstGroupId + i, in the solid's coordinates. Null for a null or
    /// open solid. Without settings, those of the body.
    static Zo::StrongRef<IndexedMesh> indexedMeshFromJVNBody(BODY* body, int firstGroupId,
                                                             TessellationSettings* settings);
    /// One face, in group `groupId`, whether or not its solid is closed. Null for a null face.
    static Zo::StrongRef<IndexedMesh> indexedMeshFromJVNFace(FACE* face, int groupId, TessellationSettings* settings);

    /// The whole mesh body with its face groups, placed by the body's transform. Null for a body without vertices or
    /// with a triangle that names no vertex. With `trueNormals`, normals that keep hard edges hard, where the mesh kit
    /// can make them.
    static Zo::StrongRef<IndexedMesh> indexedMeshFromMeshBody(const ZaMesh::MREP::IMeshBody* body, bool trueNormals);
    /// The triangles of one face group, with only the vertices they use, numbered in the order of first use, all in
    /// group 0. The group is found by the low 32 bits of the id. Null for a body without vertices, without that
    /// group, or with a triangle that names no vertex.
    static Zo::StrongRef<IndexedMesh> indexedMeshFromMeshFaceGroup(const ZaMesh::MREP::IMeshBody* body,
                                                                   const std::uint64_t& faceGroupId, bool trueNormals);
};

} // namespace ZaVF
