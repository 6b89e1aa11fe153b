#pragma once

#include "Platform/Host/Base/Event.h"
#include "Platform/Host/DataModel/Entity.h"

#include <vector>

namespace Zo {

class Asset;

/// One ended transaction, undo or redo of an asset, and the entities whose persisted members it changed.
struct TransactionEvent : Event {
    Asset* asset = nullptr;
    /// `DataChange::ETransact` bits.
    unsigned flags = 0;
    std::vector<Entity*> changed;
    std::vector<Entity*> created;
};

/// Listens to the transactions of an asset (`Asset::transactionEvents`).
class TransactionObserver : public EventSite {
public:
    virtual void onTransaction(TransactionEvent* event) = 0;
};

} // namespace Zo
