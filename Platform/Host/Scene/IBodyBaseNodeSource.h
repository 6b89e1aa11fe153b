/// The scene of a body: one group node under the scene's root, placed by the body's own transform and hidden while
/// the body is. The scene of whatever is shown in the body's place, such as a volume that fills it, hangs below it.
#pragma once

#include "Platform/Host/Scene/INodeSource.h"
#include "Platform/Host/Scene/SceneNode.h"

namespace Zo::Scene {

class IBodyBaseNodeSource : public INodeSource {
public:
    using Extends = INodeSource;

    /// The scene's root while the body is in a design; null otherwise.
    GroupNode* parentGroupNode() override;
    GroupNode* groupNode() const override { return m_group.get(); }
    void onCreateScene(NodeChange& change) override;
    void realizeTransform(NodeChange& change) override;
    void realizeAppearance(NodeChange& change) override;
    void releaseScene() override;
    unsigned getChangeTypesThatAffectScene() const override {
        return DataChange::eAppearance | DataChange::eGeometry | DataChange::eTransform;
    }

protected:
    /// The body belongs to a design: its group holds it.
    virtual bool isInDesign() const = 0;
    /// From the body's coordinates to its component's.
    virtual RkGeMatrix3d bodySceneTransform() const = 0;
    virtual bool isBodyShown() const = 0;

private:
    StrongRef<GroupNode> m_group;
};

} // namespace Zo::Scene
