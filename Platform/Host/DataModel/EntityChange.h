#pragma once

#include "Platform/Host/DataModel/DataChange.h"

namespace Zo {

class Entity;
class UndoHistory;

/// Marks a change to an entity. Inside a transaction it joins it; outside one it is a transaction of its own,
/// which ends with the scope. Members set without one are still recorded by the transaction around them.
class EntityChange {
public:
    explicit EntityChange(Entity* entity, unsigned flags = DataChange::eRecorded);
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
