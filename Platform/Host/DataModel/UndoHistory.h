#pragma once

#include "Platform/Host/DataModel/DataChange.h"
#include "Platform/Host/DataModel/Entity.h"
#include "Platform/Host/DataModel/MemberMetaType.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Zo {

class Asset;

/// The transactions of one asset, and the steps that undo and redo take back and bring again.
///
/// A step is found by comparing each entity's persisted members with the state at which the last step ended, so
/// that members set outside a change scope are restored too. A step holds the entities it created or dropped, so
/// undo and redo bring back the same objects. Members set while no transaction is open join the next step.
class UndoHistory {
public:
    explicit UndoHistory(Asset& asset) : m_asset(asset) {}
    UndoHistory(const UndoHistory&) = delete;

    /// Opens a transaction; nested ones are part of the outermost, whose flags count.
    void begin(unsigned flags);
    /// Ends the innermost transaction. The outermost records a step, or with `DataChange::ePreview` the
    /// pending preview, and tells the observers.
    void commit();
    /// Ends the outermost transaction and takes back what it changed.
    void abort();
    bool inTransaction() const { return m_depth > 0; }

    /// Has the entity and its observers told of a change at the end of the transaction, whether or not a member
    /// changed. `transact` may add `DataChange::eNotifyOnly`; `types` gather over the transaction.
    void touch(Entity& entity, unsigned transact, unsigned types, std::shared_ptr<DataChange> details);

    bool canUndo() const { return !m_undo.empty(); }
    std::size_t undoCount() const { return m_undo.size(); }
    /// False when there is nothing to undo, or a transaction is open.
    bool undo();
    bool redo();

    /// Takes back the pending preview, if any.
    void cancelPreview();

    /// Takes the present state as the start of the next step and forgets every step; after a file is read.
    void reset();
    /// Forgets every step and state; the asset does so before its entities go.
    void clear();
    /// Called as an entity is destroyed.
    void forget(const Entity* entity);

private:
    struct State {
        std::vector<CapturedValue> values;
    };
    struct Change {
        StrongRef<Entity> entity;
        std::shared_ptr<const State> before; ///< null for a created entity
        std::shared_ptr<const State> after;
    };
    using Step = std::vector<Change>;

    static std::shared_ptr<const State> capture(const Entity& entity);
    /// The entity's state, or null when it equals `kept`.
    static std::shared_ptr<const State> recapture(const Entity& entity, const State& kept);
    static void restore(Entity& entity, const State& state);

    struct Touch {
        Entity* entity;
        unsigned types = 0;
        std::shared_ptr<DataChange> details;
    };

    Step collectStep();
    void apply(const Step& step, bool forwards);
    /// Tells the changed and touched entities and their observers, round after round, and folds what they change in
    /// reply into `step`. Returns the entities that were touched without a member changing; those of a preview, in
    /// any round, are kept until it is taken back.
    std::vector<Entity*> settle(unsigned transact, Step& step);
    void tell(unsigned transact, const std::vector<Touch>& told);
    static void merge(Step& into, const Step& more);
    /// Tells the asset's observers.
    void notify(unsigned transact, const Step& step, const std::vector<Entity*>& touched);
    /// Undo and redo tell the restored entities, whose replies rebuild what is not persisted: they make no step.
    void settleRestored(unsigned transact, const Step& step);

    Asset& m_asset;
    int m_depth = 0;
    unsigned m_flags = 0;
    std::vector<Touch> m_touched;
    std::map<const Entity*, std::shared_ptr<const State>> m_committed;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    std::optional<Step> m_preview;
    /// What the preview touched without changing a member: told again when the preview is taken back, so that
    /// what it shows of the preview goes too.
    std::vector<StrongRef<Entity>> m_previewTouched;
};

} // namespace Zo
