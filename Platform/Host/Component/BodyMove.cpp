/*
 * Announces a body's move by constructing an EntityChange that carries the move and the body's
 * placement; the body is not written to.
 */
#include "Platform/Host/Component/BodyMove.h"

#include "Platform/Host/Component/OccurrencePath.h"
#include "Platform/Host/DataModel/EntityChange.h"

namespace Za {

void reportBodyMove(const Zo::ObjectPath& bodyPath, const RkGeMatrix3d& worldMove, unsigned transact) {
    Zo::Entity* body = bodyPath.leaf();
    if (!body)
        return;
    // The placement comes from the path, so one body seen through different occurrences can report
    // different ones.
    const RkGeMatrix3d localToWorld = Zo::Comp::OccurrencePath(bodyPath).transform();
    const Zo::EntityChange change(body, Zo::DataChange::ePreviewTransform, transact,
                                  std::make_shared<MovePreviewDataChangeDetails>(worldMove, localToWorld));
}

} // namespace Za
