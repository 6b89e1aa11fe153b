/// A solid body of a component: a modeller solid, named by its body's path, with its faces, edges and vertices
/// named by qualifiers on that path.
#pragma once

#include "Platform/Host/Body/StoredSolid.h"
#include "Platform/Host/CommonData/IComponentObject.h"
#include "Platform/Host/CommonData/IVisibilityToggle.h"
#include "Platform/Host/DataModel/Managed/ManagedEntity.h"
#include "Platform/Host/Scene/IBodyBaseNodeSource.h"
#include "Platform/Host/Types/IPhysicalMaterialProvider.h"
#include "Platform/Host/Types/VisualMaterial.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zo::BREP {

class Bodies;

class Body final
    : public Persisted<Body, Managed::ManagedEntity, CommonData::IComponentObject, CommonData::IVisibilityToggle,
                       IPhysicalMaterialProvider, IVisualMaterialProvider, Scene::IBodyBaseNodeSource> {
public:
    static constexpr TypeInfo kType{.name = "Zo::BREP::Body", .guid = "C3F81A6D-5B29-4E07-9D4C-2A6E8F1B7D90"};
    using Persisted::Persisted;
    ~Body() override { disconnectScene(); }

    /// A new body at the end of `bodies`.
    static Body* make(Bodies& bodies, std::unique_ptr<BODY> solid, std::wstring name = {});

    /// The modeller's solid; null for a body without one. It is the body's own: change the body through `setSolid`.
    BODY* getEntityPtr() const { return m_solid.solid.get(); }
    /// The face, edge or vertex that a qualifier names on this body's path; the solid for 0; null for a qualifier
    /// that names nothing on the current solid.
    ENTITY* getEntityPtr(std::uint64_t qualifier) const;
    /// The qualifier of a face, edge or vertex, which survives saving and opening; 0 for a body or for null.
    static std::uint64_t qualifierOf(const ENTITY* entity);

    /// Replaces the solid, as an undoable change. Faces of the old solid are gone, and their qualifiers may name
    /// other faces from now on.
    void setSolid(std::unique_ptr<BODY> solid);
    /// The hash that the solid was made with, kept across saving and opening; 0 without a solid.
    std::uint64_t contentHash() const { return m_solid.solid ? m_solid.solid->contentHash() : 0; }

    /// The list that holds this body; null once it was taken out.
    Bodies* parentBodies() const;
    /// The body has a solid and belongs to a design: it was not deleted.
    bool isBodyAlive() const { return getEntityPtr() && parent(); }
    /// A box that holds the entity, in its body's coordinates: the solid's box for a body and for its faces and
    /// edges, the point for a vertex. False, and the points unchanged, for null.
    static bool boundingBox(const ENTITY* entity, RkGePoint3d& min, RkGePoint3d& max);

    const std::wstring& userName() const { return m_name; }

    bool isVisible(const ObjectPath* path) const override;
    void visible(bool visible) override;
    std::wstring physicalMaterial(const ObjectPath* context) const override;
    void setPhysicalMaterial(std::wstring material) override;
    /// The appearance of the body's physical material.
    std::shared_ptr<const VisualMaterial> getVisualMaterial(const ObjectPath& path) const override;

    EntityId sourceId() const override { return id(); }
    void onPostChange(unsigned transact, unsigned types, DataChange* details) override;
    /// A deleted body leaves the scene; whatever shows it again after undo connects it anew.
    void onPreDeletion(unsigned transact) override;

    void initializeMemberSet(unsigned version, MemberSet* set);

private:
    explicit Body(Bodies& bodies);

    bool isInDesign() const override { return parentBodies(); }
    /// A solid is placed by its geometry alone.
    RkGeMatrix3d bodySceneTransform() const override { return {}; }
    bool isBodyShown() const override { return m_isVisible; }
    std::shared_ptr<const Scene::Devices::SimpleMesh> bodyDisplayMesh() const override;

    StoredSolid m_solid;
    std::wstring m_name;
    bool m_isVisible = true;
    std::wstring m_physicalMaterial;
};

} // namespace Zo::BREP
