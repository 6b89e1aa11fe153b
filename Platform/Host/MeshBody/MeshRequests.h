/// The application's two actions on mesh bodies: insert a mesh as a new body of a component, and replace the mesh
/// of a body. A client fills the action's context and fetches its requests (`Zo::RequestProviderUtil`).
#pragma once

#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Host/DataModel/RequestProvider.h"

#include <string>

namespace HBQ {
struct MESH;
}

namespace Za {
class BrevantComponent;
}

namespace Zo {

namespace Managed {
class ManagedEntity;
}

/// A mesh to become a new body of a component. The mesh is read while the requests run; the caller keeps it alive.
class InsertMeshRequestContext final : public RequestContext {
public:
    InsertMeshRequestContext(Asset* asset, Za::BrevantComponent* component, const HBQ::MESH* mesh)
        : m_asset(asset), m_component(component), m_mesh(mesh) {}

    static std::string getActionStr() { return "InsertMesh"; }

    /// The new body's name; the application names it when empty.
    std::wstring bodyName;
    /// Whether a timeline feature is to hold the new body, in a component that has a timeline. A preview makes none.
    void createBaseFeature(bool create) { m_createBaseFeature = create; }
    bool createsBaseFeature() const { return m_createBaseFeature; }

    Asset* asset() const { return m_asset; }
    Za::BrevantComponent* component() const { return m_component; }
    const HBQ::MESH* mesh() const { return m_mesh; }

private:
    Asset* m_asset;
    Za::BrevantComponent* m_component;
    const HBQ::MESH* m_mesh;
    bool m_createBaseFeature = false;
};

/// A mesh to replace the triangles of a mesh body, which keeps its name, placement and the uuids of its face groups.
class MeshReplaceActionRequestContext final : public RequestContext {
public:
    MeshReplaceActionRequestContext(const StrongRef<Managed::ManagedEntity>& body, const HBQ::MESH* mesh)
        : m_body(body), m_mesh(mesh) {}

    static std::string getActionStr() { return "MeshReplace"; }

    const StrongRef<Managed::ManagedEntity>& body() const { return m_body; }
    const HBQ::MESH* mesh() const { return m_mesh; }

private:
    StrongRef<Managed::ManagedEntity> m_body;
    const HBQ::MESH* m_mesh;
};

} // namespace Zo
