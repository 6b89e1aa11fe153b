/// Whether an object is shown, as the browser's bulb sets it.
#pragma once

#include "Platform/Host/CommonData/ISceneVisibilityOverride.h"

#include <memory>

namespace Zo {
class ObjectPath;
}
namespace Zo::Scene {
class NodePath;
}

namespace Zo::CommonData {

/// An object that the user can show and hide.
class IVisibilityToggle {
public:
    virtual ~IVisibilityToggle() = default;
    /// The object's own flag; `path`, when given, names the occurrence it is seen through, which the flag ignores.
    virtual bool isVisible(const ObjectPath* path) const = 0;
    virtual void visible(bool visible) = 0;
    bool isVisibleForObjectPath(const ObjectPath& path) const { return isVisible(&path); }
    /// What the object changes in the scene, at the node of `path`, while it is shown or hidden by an override;
    /// null for an object whose node follows the override alone.
    virtual std::unique_ptr<ISceneVisibilityOverride> sceneVisibilityOverrideBehavior(const Scene::NodePath& /*path*/) {
        return nullptr;
    }
};

/// A group whose flag hides everything in it.
class IGroupVisibilityToggle : public IVisibilityToggle {
public:
    using Extends = IVisibilityToggle;
};

} // namespace Zo::CommonData
