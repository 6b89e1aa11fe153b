/// A move of a body as the host's move command reports it: while the body is dragged, and when it is placed.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/DataModel/DataChange.h"

namespace Zo {
class ObjectPath;
}

namespace Za {

/// What a preview-transform change of a body comes with: the move in world coordinates, and the transform that
/// places the body's coordinates in the world.
class MovePreviewDataChangeDetails final : public Zo::DataChange {
public:
    MovePreviewDataChangeDetails(const RkGeMatrix3d& preview, const RkGeMatrix3d& localToWorld)
        : m_preview(preview), m_localToWorld(localToWorld) {}

    const RkGeMatrix3d& getPreviewTransform() const { return m_preview; }
    const RkGeMatrix3d& getLocalToWorldTransform() const { return m_localToWorld; }

private:
    RkGeMatrix3d m_preview;
    RkGeMatrix3d m_localToWorld;
};

/// Reports that the body at the end of the path is moved by `worldMove`: a preview-transform change of the body with
/// the details above, placed by the occurrences of the path, in a transaction of kind `transact` when none is open
/// (`DataChange::ePreview` while the body is dragged, `DataChange::eRecorded` as it is placed). Nothing of the body
/// itself changes; what shows the body follows. Nothing for a path without a leaf.
void reportBodyMove(const Zo::ObjectPath& bodyPath, const RkGeMatrix3d& worldMove, unsigned transact);

} // namespace Za
