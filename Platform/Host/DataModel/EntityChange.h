#pragma once

#include "Platform/Host/DataModel/DataChange.h"

#include <memory>

namespace Zo {

class Entity;
class UndoHistory;

/// Marks a change to an entity, of the given `DataChange::EChangeType` bits. Inside a transaction it joins it;
/// outside one it is a transaction of its own, of kind `transact`, which ends with the scope. Either way the entity
/// and its observers are told as the transaction ends. Members set without a scope are still recorded by the
/// transaction around them.
class EntityChange {
public:
    explicit EntityChange(Entity* entity, unsigned types = DataChange::eProperties,
                          unsigned transact = DataChange::eRecorded, std::shared_ptr<DataChange> details = nullptr);
    EntityChange(const EntityChange&) = delete;
    ~EntityChange();

private:
    UndoHistory* m_history = nullptr;
};

/// An explicit transaction: one undo step, unless it is nested in another. Destroyed uncommitted, it takes its
/// changes back.
class Transaction {
public:
    explicit Transaction(UndoHistory& history, unsigned flags = DataChange::eRecorded);
    Transaction(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    UndoHistory* m_history;
};

} // namespace Zo
