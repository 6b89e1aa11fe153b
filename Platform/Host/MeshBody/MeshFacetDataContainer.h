/// The triangles of a mesh body, stored in bulk: one byte entry for each array.
#pragma once

#include "Platform/Host/DataModel/MemberTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ZaMesh::MREP::DataModel {

class MeshFacetDataContainer {
public:
    std::vector<float> positions;          ///< x, y, z of each vertex
    std::vector<float> normals;            ///< x, y, z of each vertex, or none
    std::vector<float> textureCoordinates; ///< u, v of each vertex, or none
    std::vector<std::uint8_t> colors;      ///< r, g, b, a of each vertex, or none
    std::vector<std::uint32_t> triangles;  ///< three vertex indices each, counterclockwise seen from outside
    std::vector<std::uint32_t> faceGroups; ///< the face group of each triangle

    std::size_t vertexCount() const { return positions.size() / 3; }
    std::size_t triangleCount() const { return triangles.size() / 3; }

    /// The triangle indices and, when `withGroups`, for each face group in ascending order the numbers of its
    /// triangles in ascending order.
    void getTriangleData(std::vector<std::uint32_t>& indices, bool withGroups,
                         std::map<std::uint32_t, std::vector<std::uint32_t>>& trianglesByFaceGroup) const;

    /// Why the arrays do not make a mesh: lengths that do not agree, an index past the vertices, a coordinate that is
    /// not finite. Nothing for a sound mesh.
    std::optional<std::string> fault() const;

    bool operator==(const MeshFacetDataContainer&) const = default;
};

} // namespace ZaMesh::MREP::DataModel

namespace Zo {

/// Nothing read is trusted: arrays whose lengths disagree or whose indices leave the mesh refuse the file.
template <>
struct MemberCodec<ZaMesh::MREP::DataModel::MeshFacetDataContainer> {
    static JSONNode save(const ZaMesh::MREP::DataModel::MeshFacetDataContainer& value, SaveContext& context);
    static void load(ZaMesh::MREP::DataModel::MeshFacetDataContainer& value, const JSONNode& stored,
                     LoadContext& context);
};

} // namespace Zo
