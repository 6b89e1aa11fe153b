/// The scene of a body: one group node under the scene's root, placed by the body's own transform and hidden while
/// the body is, which holds the body's own triangles in its display node, painted with the body's appearance. The
/// scene of whatever is shown in the body's place, such as a volume that fills it, hangs below the group too, beside
/// the display node.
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
    /// The body's own triangles, from `realizeChildNodes` to `releaseScene`.
    GeometryNode* secondaryDisplayNode() const { return m_display.get(); }
    /// The opacity the body is shown with when nothing fades it: bodies here are opaque.
    float opacityValue() const { return 1.f; }
    void onCreateScene(NodeChange& change) override;
    void realizeChildNodes(NodeChange& change) override;
    void realizeTransform(NodeChange& change) override;
    void realizeGeometry(NodeChange& change) override;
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
    /// The body's triangles in its own coordinates; null for a body without any.
    virtual std::shared_ptr<const Devices::SimpleMesh> bodyDisplayMesh() const = 0;

private:
    StrongRef<GroupNode> m_group;
    StrongRef<GeometryNode> m_display;
};

} // namespace Zo::Scene
