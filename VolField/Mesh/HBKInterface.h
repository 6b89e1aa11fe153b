/// The add-in's one doorway to the mesh kit. Each interface owns a context, and every mesh it makes lives there until
/// removed or until the interface goes; callers never delete one.
#pragma once

#include "Platform/Host/Base/StrongRef.h"
#include "Platform/MeshKit/QXI_PRECISE_BOOLEAN.h"
#include "VolField/Mesh/IndexedMesh.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZaVF {

/// A failed call appends its code, " - " and the mesh kit's text to the caller's error string and gives false or null.
class HBKInterface {
public:
    HBKInterface();
    ~HBKInterface();
    HBKInterface(const HBKInterface&) = delete;
    HBKInterface& operator=(const HBKInterface&) = delete;

    /// Empties the error string first.
    HBQ::MESH* makeMesh(HBQ::INDEX_MESH_INTERFACE& index, std::wstring& error) const;
    unsigned getMeshTriangleCount(HBQ::MESH* mesh) const;
    bool removeMesh(HBQ::MESH* mesh) const;

    HBQ::MESH* binaryBufferToMesh(const std::vector<std::uint8_t>& bytes, std::wstring& error);
    bool meshToBinaryBuffer(HBQ::INDEX_MESH_INTERFACE& index, std::vector<std::uint8_t>& bytes, std::wstring& error);

    /// Shared vertices, with a colour for each vertex.
    Zo::StrongRef<IndexedMesh> toIndexedMesh(HBQ::MESH* mesh, std::wstring& error, bool withNormals, bool withColors,
                                             bool withGroupIds) const;
    /// Flat shaded: three vertices for each triangle, with its normal.
    Zo::StrongRef<IndexedMesh> toIndexedMeshForRendering(HBQ::MESH* mesh, std::wstring& error) const;
    /// One vertex for each distinct position and corner normal, so that hard edges stay hard.
    Zo::StrongRef<IndexedMesh> toIndexedMeshWithTrueNormals(HBQ::MESH* mesh, std::wstring& error) const;

    /// Hard edges between face groups and where triangles fold; with one group, where they meet at over 45 degrees.
    bool autoGenerateMeshNormals(HBQ::MESH* mesh, std::wstring& error) const;
    /// Puts every triangle in face group 1 when the mesh has no group but 0.
    bool ensureMeshHasFaceGroup(HBQ::MESH* mesh, std::wstring& error);
    /// Renumbers the groups 0, 1, 2, ... by the centre of each group's box, x first, then y, z and triangle count;
    /// groups that tie are numbered in the order of their old ids.
    bool reSortGroupsToConsistentOrder(HBQ::MESH* mesh);

    bool reduceMesh(HBQ::MESH* mesh, HBQ::PROGRESS_MONITOR* monitor, std::wstring& error) const;
    /// Remeshes all triangles but those of the listed groups.
    bool subdivideMesh(HBQ::MESH* mesh, float targetEdgeLength, const std::vector<std::uint32_t>& faceGroups,
                       HBQ::PROGRESS_MONITOR* monitor, std::wstring& error) const;
    /// Colours the vertices of all triangles but those of the listed groups from a function of position, which writes
    /// four floats from 0 to 1.
    bool colorMeshVertices(HBQ::MESH* mesh, const std::vector<std::uint32_t>& faceGroups,
                           const std::function<void(float, float, float, float*)>& colorAt, std::wstring& error) const;
    bool removeSmallMeshes(HBQ::MESH* mesh, float relativeThreshold, std::wstring& error);

    /// A new mesh, closed and oriented, or repaired to be; null on failure. A band cut is not repaired: one that comes
    /// out open fails, so that the caller can corefine the whole meshes instead.
    HBQ::MESH* boolean(HBQ::MESH* a, HBQ::MESH* b, const HBQ::QXI_PRECISE_BOOLEAN::e_boolean_type& type,
                       HBQ::PROGRESS_MONITOR* monitor, std::wstring& error,
                       HBQ::QXI_PRECISE_BOOLEAN::e_algorithm algorithm);

private:
    bool closeMesh(HBQ::MESH* mesh, HBQ::PROGRESS_MONITOR* monitor, std::wstring& error) const;
    HBQ::CONTEXT& ctxt() const { return *m_context; }

    std::unique_ptr<HBQ::CONTEXT> m_context;
};

} // namespace ZaVF
