/// A mesh body of a component: triangles in face groups, with vertex colours, placed by a transform.
#pragma once

#include "Platform/Host/CommonData/IComponentObject.h"
#include "Platform/Host/CommonData/IVisibilityToggle.h"
#include "Platform/Host/DataModel/Managed/ManagedEntity.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/MeshBody/MeshFacetDataContainer.h"
#include "Platform/Host/MeshBody/StoredFacets.h"
#include "Platform/Host/Scene/IBodyBaseNodeSource.h"
#include "Platform/Host/Types/GeometryMembers.h"
#include "Platform/Host/Types/IGeometryTypeSource.h"
#include "Platform/Host/Types/IPhysicalMaterialProvider.h"
#include "Platform/Host/Types/VisualMaterial.h"

#include <map>

namespace Zo::CommonData {
class CommonBaseGroupEntity;
}

namespace ZaMesh::MREP {

class MeshBody final
    : public Zo::Persisted<MeshBody, Zo::Managed::ManagedEntity, IMeshBody, Zo::IGeometryTypeSource,
                           Zo::CommonData::IComponentObject, Zo::CommonData::IVisibilityToggle,
                           Zo::IPhysicalMaterialProvider, Zo::IVisualMaterialProvider, Zo::Scene::IBodyBaseNodeSource> {
public:
    static constexpr TypeInfo kType{.name = "ZaMesh::MREP::MeshBody", .guid = "7A0C5E93-B41F-4D26-8E7B-3F9D2C6A1E58"};
    using Persisted::Persisted;
    ~MeshBody() override { disconnectScene(); }

    /// A new body at the end of a component's mesh bodies; null, and nothing made, for facets that are not a mesh.
    static MeshBody* make(Zo::CommonData::CommonBaseGroupEntity& meshBodies, DataModel::MeshFacetDataContainer facets,
                          std::wstring name = {});

    /// Replaces the triangles, as an undoable change; false, and nothing changed, for facets that are not a mesh.
    /// Face groups that the body had keep their uuids, and new ones get new uuids.
    bool setFacets(DataModel::MeshFacetDataContainer facets);
    const DataModel::MeshFacetDataContainer& facets() const { return m_facets.facets(); }
    void setTransform(const RkGeMatrix3d& transform);

    RkGeMatrix3d transform() const override { return m_transform; }
    Zo::StrongRef<FacetVertexData> facetVertexData() const override;
    const DataModel::MeshFacetDataContainer* facetDataContainer() const override { return &m_facets.facets(); }
    std::uint64_t geometryHash() const override;
    std::uint64_t faceGroupHash(std::uint64_t faceGroupId) const override;
    std::string faceGroupUuid(std::uint64_t faceGroupId) const override;
    std::optional<std::uint32_t> faceGroupIdFromUuid(const std::string& uuid) const override;

    /// Measured in the coordinates of the component, with vertices at one position taken as one.
    Zo::BBox boundingBox() const override;
    double volume() const override;
    bool isClosed() const override;
    bool isOriented() const override;

    const std::wstring& userName() const { return m_name; }
    bool isVisible(const Zo::ObjectPath* path) const override;
    void visible(bool visible) override;
    std::wstring physicalMaterial(const Zo::ObjectPath* context) const override;
    void setPhysicalMaterial(std::wstring material) override;
    /// The appearance of the body's physical material.
    std::shared_ptr<const Zo::VisualMaterial> getVisualMaterial(const Zo::ObjectPath& path) const override;

    Zo::EntityId sourceId() const override { return id(); }
    void onPostChange(unsigned transact, unsigned types, Zo::DataChange* details) override;
    /// A deleted body leaves the scene; whatever shows it again after undo connects it anew.
    void onPreDeletion(unsigned transact) override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit MeshBody(Zo::Entity* meshBodies) : Persisted(meshBodies) {}

    bool isInDesign() const override { return parent(); }
    RkGeMatrix3d bodySceneTransform() const override { return m_transform; }
    bool isBodyShown() const override { return m_isVisible; }
    std::shared_ptr<const Zo::Scene::Devices::SimpleMesh> bodyDisplayMesh() const override;
    void nameNewFaceGroups();

    DataModel::StoredFacets m_facets;
    std::map<std::uint32_t, std::string> m_faceGroupUuids;
    RkGeMatrix3d m_transform;
    std::wstring m_name;
    bool m_isVisible = true;
    std::wstring m_physicalMaterial;
};

} // namespace ZaMesh::MREP
