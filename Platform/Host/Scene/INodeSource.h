/// What fills the scene with the nodes of one object: it makes its group node under a parent that it names, and
/// realises transform, geometry and appearance when the scene asks. Changes only mark the source; the scene realises
/// them when it is next read (`Scene::realize`), so a run that draws nothing computes nothing for display.
#pragma once

#include "Platform/Host/DataModel/DataChange.h"
#include "Platform/Host/DataModel/Entity.h"

namespace Zo::Scene {

class GroupNode;
class NodeChange;

class INodeSource {
public:
    /// Forgets the work that the scene holds for the source. A source that made nodes disconnects before this.
    virtual ~INodeSource();

    /// The group that the source's group hangs under; null while there is none, and then the source shows nothing.
    virtual GroupNode* parentGroupNode() = 0;
    /// The source's own group, from `onCreateScene` to `releaseScene`.
    virtual GroupNode* groupNode() const = 0;
    /// Makes the source's group with `createGroupNode` on the change, which edits the parent group.
    virtual void onCreateScene(NodeChange& change) = 0;
    /// Adds the nodes below the group, on a change of the group.
    virtual void realizeChildNodes(NodeChange& /*change*/) {}
    virtual void realizeTransform(NodeChange& /*change*/) {}
    virtual void realizeGeometry(NodeChange& /*change*/) {}
    virtual void realizeAppearance(NodeChange& /*change*/) {}
    /// Lets go of the source's nodes. The scene has taken the group out of its parent already.
    virtual void releaseScene() = 0;
    /// The `DataChange::EChangeType` bits after which the source is realised again.
    virtual unsigned getChangeTypesThatAffectScene() const { return DataChange::eAppearance | DataChange::eGeometry; }
    virtual EntityId sourceId() const = 0;

    /// The group exists and hangs in the scene.
    bool isConnected() const;
    /// Makes the group under the parent group and has the whole source realised; nothing without a parent group,
    /// or while connected.
    void connectScene();
    /// Takes the group out of the scene and releases the nodes; nothing while not connected.
    void disconnectScene();
    /// Has the source realised again for the change types that affect it; nothing while not connected.
    void onPostChangeScene(unsigned types);
};

} // namespace Zo::Scene
