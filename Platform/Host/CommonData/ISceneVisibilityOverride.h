/// How an object shows in the scene while the user isolates or hides objects by a path, as the object would have
/// it: what it changes on the nodes of the scene, and takes back.
#pragma once

namespace Zo::Scene {
class NodeChange;
}

namespace Zo::CommonData {

class ISceneVisibilityOverride {
public:
    virtual ~ISceneVisibilityOverride() = default;
    /// While `active`, the object is to show as `visible` says; once no longer active, everything set is taken back.
    virtual void apply(Scene::NodeChange& change, bool active, bool visible) = 0;
};

} // namespace Zo::CommonData
