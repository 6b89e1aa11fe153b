#pragma once

#include "Platform/Host/Base/Event.h"
#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Host/DataModel/DataChange.h"

namespace Zo {

class Entity;

/// Follows the changes of the entities it subscribed to (`Entity::subscribe`). It is told once per transaction,
/// undo or redo that changed an entity, before the transaction ends, so that what it changes in reply joins it.
class IEntityObserver : public EventSite {
public:
    /// `transact` holds `DataChange::ETransact` bits, `types` `DataChange::EChangeType` bits; `details` are those of
    /// the last change scope that gave some, or null.
    virtual void onObservedEntityPostChange(StrongRef<Entity> entity, unsigned transact, unsigned types,
                                            DataChange* details) = 0;
    /// The entity is about to be deleted from its design (`Managed::ManagedEntity::deleteFromParent`); it still
    /// holds all it had. Undo may bring it back.
    virtual void onObservedEntityPreDeletion(StrongRef<Entity> /*entity*/, unsigned /*transact*/) {}
};

} // namespace Zo
