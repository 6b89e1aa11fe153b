// The model in the host's scene: its group under the boundary body's, a transform that cancels the body's own, and
// in the geometry slot the body's triangulation, on which the volume is drawn, or the volume's own mesh.
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/Scene/IBodyBaseNodeSource.h"
#include "Platform/Host/Scene/NodeChange.h"
#include "Platform/Host/Scene/Scene.h"
#include "Platform/Kernel/Meshing/VolumeToMesh.h"
#include "VolField/Mesh/IndexedMesh.h"
#include "VolField/Mesh/IndexedMeshBuilder.h"
#include "VolField/Model/Utils.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Model/VolFieldSceneState.h"

namespace ZaVF {
namespace {

// A solid faceted for conversion keeps its faces' cells closer to square than one faceted for display.
constexpr double kConversionGridAspectRatio = 3.0;
// Samples along the side of the cube that the volume's box holds as many of as the mesh that is shown for it.
constexpr double kDisplayMeshResolution = 128.0;

} // namespace

std::uint32_t VolFieldModel::sceneClientType() {
    return Zo::Scene::RegisterCustomClientType("VolumetricModel");
}

Zo::Scene::IBodyBaseNodeSource* VolFieldModel::boundaryBodyNodeSource() const {
    return dynamic_cast<Zo::Scene::IBodyBaseNodeSource*>(getBoundaryBodyObjectPath().leaf());
}

Zo::Scene::GroupNode* VolFieldModel::boundaryBodySceneNode() const {
    Zo::Scene::IBodyBaseNodeSource* source = boundaryBodyNodeSource();
    return source ? source->groupNode() : nullptr;
}

Zo::Scene::GroupNode* VolFieldModel::parentGroupNode() {
    Zo::Scene::IBodyBaseNodeSource* source = boundaryBodyNodeSource();
    if (!source)
        return nullptr;
    if (!source->isConnected())
        source->connectScene();
    Zo::Scene::GroupNode* group = source->isConnected() ? source->groupNode() : nullptr;
    m_hasParentGroupNode = group;
    return group;
}

void VolFieldModel::onCreateScene(Zo::Scene::NodeChange& change) {
    if (!m_hasParentGroupNode)
        return;
    m_groupNode = change.createGroupNode(*this);
    change.clientType(sceneClientType());
}

void VolFieldModel::realizeChildNodes(Zo::Scene::NodeChange& change) {
    m_geometryNode = Zo::Scene::NodeChange::createGeometryNode(*this);
    change.addChild(m_geometryNode);
}

void VolFieldModel::releaseScene() {
    // The body is shown whole again once nothing shows in its place.
    if (!m_destroying) {
        Zo::Entity* body = getBoundaryBodyObjectPath().leaf();
        adjustBoundaryOpacity(body, false);
        adjustBoundarySlicePlane(body, false);
    }
    if (m_groupNode) {
        m_groupNode->remove(m_geometryNode.get());
        m_groupNode->clearSource();
    }
    m_groupNode.reset();
    if (m_geometryNode)
        m_geometryNode->clearSource();
    m_geometryNode.reset();
}

void VolFieldModel::realizeTransform(Zo::Scene::NodeChange& change) {
    // The group hangs under the body's, which places the body: the model's geometry is placed already.
    RkGeMatrix3d matrix;
    if (boundaryBREPBody())
        matrix = m_bodyTransform.inverse();
    else if (const ZaMesh::MREP::IMeshBody* meshBody = boundaryMeshBody())
        matrix = meshBody->transform().inverse();
    change.transform(matrix);
}

void VolFieldModel::realizeGeometry(Zo::Scene::NodeChange& /*change*/) {
    if (!m_geometryNode)
        return;
    const VolFieldSceneState& state = *VolFieldSceneState::get();
    // The volume's own mesh, or the body's triangles on which the volume's shader draws.
    const auto mesh = state.hasForceDisplayAsMesh() ? makeSceneMeshFromVolume() : makeSceneMeshFromBoundaryBody();
    if (!mesh)
        return;
    Zo::Scene::NodeChange geometry(*m_geometryNode);
    geometry.geometry(mesh, Zo::Scene::GeometryNode::kAllUses);
    if (state.hasForceDisplayAsMesh())
        geometry.clientType(Zo::Scene::eDisplayMeshClientType);
    geometry.selectability(state.areVolModelsSelectable());
}

std::shared_ptr<const Zo::Scene::Devices::SimpleMesh> VolFieldModel::makeSceneMeshFromBoundaryBody() const {
    const Zo::StrongRef<IndexedMesh> mesh = makeIndexedMeshFromBoundaryBody(true);
    std::vector<float> positions, normals, textureCoordinates;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t vertex = 0; mesh && vertex < mesh->vertexCount(); ++vertex) {
        float at[3], normal[3] = {0, 0, 0}, uv[2] = {0, 0};
        mesh->getVertex(vertex, at);
        if (mesh->hasNormals())
            mesh->getNormal(vertex, normal);
        if (mesh->hasUVs())
            mesh->getUV(vertex, uv);
        // Where the body is being dragged to.
        const RkGePoint3d moved = m_bodyTransform * RkGePoint3d{at[0], at[1], at[2]};
        const RkGeVector3d turned = m_bodyTransform * RkGeVector3d{normal[0], normal[1], normal[2]};
        positions.insert(positions.end(), {float(moved.x), float(moved.y), float(moved.z)});
        normals.insert(normals.end(), {float(turned.x), float(turned.y), float(turned.z)});
        textureCoordinates.insert(textureCoordinates.end(), {uv[0], uv[1]});
    }
    if (mesh)
        indices = mesh->trianglesData();
    return Zo::Scene::Devices::SimpleMesh::make(Zo::Scene::Devices::MeshKind::Triangles, std::move(positions),
                                                std::move(normals), std::move(textureCoordinates), std::move(indices));
}

std::shared_ptr<const Zo::Scene::Devices::SimpleMesh> VolFieldModel::makeSceneMeshFromVolume() const {
    const auto empty = [] {
        return Zo::Scene::Devices::SimpleMesh::make(Zo::Scene::Devices::MeshKind::Triangles, {}, {}, {}, {});
    };
    if (!m_ORUVolume)
        return empty();
    const auto [fieldOutcome, field] = m_ORUVolume->get_field();
    if (!fieldOutcome.ok())
        return empty();
    const orusdk::OruBBox<double>& box = m_ORUVolume->get_bounds();
    const double size = Utils::meanExtentRatio(box, kDisplayMeshResolution);
    // Without vertex normals: the field's gradient along a body's distance is too rough to shade by, and the
    // display shades each triangle by its own plane, which at this resolution reads as smooth.
    const auto [meshed, mesh] = orusdk::volume_to_mesh(field, nullptr, box, Utils::cellCountsForElementSize(box, size),
                                                       0.0, nullptr, orusdk::VertexNormals::Without);
    if (!meshed.ok())
        return empty();
    // Texture coordinates mean nothing on an extracted surface: one point of any texture.
    std::vector<float> textureCoordinates(mesh.vertices.size() / 3 * 2, 0.5f);
    return Zo::Scene::Devices::SimpleMesh::make(
        Zo::Scene::Devices::MeshKind::Triangles, {mesh.vertices.begin(), mesh.vertices.end()}, {},
        std::move(textureCoordinates), {mesh.indices.begin(), mesh.indices.end()});
}

Zo::StrongRef<IndexedMesh> VolFieldModel::makeIndexedMeshFromBoundaryBody(bool display) const {
    if (const Zo::BREP::Body* solid = boundaryBREPBody()) {
        BODY* body = solid->getEntityPtr();
        if (!body)
            return nullptr;
        IndexedMeshBuilder::TessellationSettings settings(body);
        if (!display)
            settings.gridAspectRatio = kConversionGridAspectRatio;
        return IndexedMeshBuilder::indexedMeshFromJVNBody(body, 1, &settings);
    }
    if (const ZaMesh::MREP::IMeshBody* meshBody = boundaryMeshBody())
        return IndexedMeshBuilder::indexedMeshFromMeshBody(meshBody, true);
    return nullptr;
}

bool VolFieldModel::isBoundaryBodyVisible() const {
    const auto* toggle = dynamic_cast<const Zo::CommonData::IVisibilityToggle*>(getBoundaryBodyObjectPath().leaf());
    return toggle && toggle->isVisible(nullptr);
}

void VolFieldModel::setBoundaryBodyVisibility(bool show) {
    auto* toggle = dynamic_cast<Zo::CommonData::IVisibilityToggle*>(getBoundaryBodyObjectPath().leaf());
    if (!toggle)
        return;
    toggle->visible(show);
    induceRedraw();
}

} // namespace ZaVF
