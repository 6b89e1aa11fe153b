#include "Platform/Host/Scene/IBodyBaseNodeSource.h"

#include "Platform/Host/Scene/NodeChange.h"
#include "Platform/Host/Scene/Scene.h"

namespace Zo::Scene {

GroupNode* IBodyBaseNodeSource::parentGroupNode() {
    return isInDesign() ? &Scene::get().root() : nullptr;
}

void IBodyBaseNodeSource::onCreateScene(NodeChange& change) {
    m_group = change.createGroupNode(*this);
}

void IBodyBaseNodeSource::realizeTransform(NodeChange& change) {
    change.transform(bodySceneTransform());
}

void IBodyBaseNodeSource::realizeAppearance(NodeChange& change) {
    if (isBodyShown())
        change.removeAttribute(AttributeType::Visibility);
    else
        change.visibility(false, false, 0);
}

void IBodyBaseNodeSource::releaseScene() {
    if (m_group)
        m_group->clearSource();
    m_group.reset();
}

} // namespace Zo::Scene
