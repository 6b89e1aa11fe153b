/*
 * Keeps a body's group node and the display node that carries its mesh and material, and fills
 * them from what the body answers. The display node is made in `realizeChildNodes`; until then
 * geometry and material are passed over.
 */
#include "Platform/Host/Scene/IBodyBaseNodeSource.h"

#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Host/Scene/NodeChange.h"
#include "Platform/Host/Scene/Scene.h"
#include "Platform/Host/Types/VisualMaterial.h"

namespace Zo::Scene {

GroupNode* IBodyBaseNodeSource::parentGroupNode() {
    return isInDesign() ? &Scene::get().root() : nullptr;
}

void IBodyBaseNodeSource::onCreateScene(NodeChange& change) {
    m_group = change.createGroupNode(*this);
}

void IBodyBaseNodeSource::realizeChildNodes(NodeChange& change) {
    m_display = NodeChange::createGeometryNode(*this);
    change.addChild(m_display);
}

void IBodyBaseNodeSource::realizeGeometry(NodeChange& /*change*/) {
    if (m_display)
        NodeChange(*m_display).geometry(bodyDisplayMesh(), GeometryNode::kAllUses);
}

void IBodyBaseNodeSource::realizeTransform(NodeChange& change) {
    change.transform(bodySceneTransform());
}

void IBodyBaseNodeSource::realizeAppearance(NodeChange& change) {
    // A shown body carries no visibility attribute at all; only a hidden one gets it.
    if (isBodyShown())
        change.removeAttribute(AttributeType::Visibility);
    else
        change.visibility(false, false, 0);
    // The material is asked through another interface of the same object, and a body without that
    // interface gets no effect.
    const auto* provider = dynamic_cast<const IVisualMaterialProvider*>(this);
    if (m_display && provider)
        NodeChange(*m_display).fenwelEffect(provider->getVisualMaterial({}));
}

void IBodyBaseNodeSource::releaseScene() {
    if (m_group) {
        // Removal needs the display pointer, so it comes before the resets. Both pointers end
        // null, and a second call does nothing.
        m_group->remove(m_display.get());
        m_group->clearSource();
    }
    m_group.reset();
    if (m_display)
        m_display->clearSource();
    m_display.reset();
}

} // namespace Zo::Scene
