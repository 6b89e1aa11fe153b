/*
 * Builds undo steps by comparing entities with the last state kept for each in m_committed, not by
 * logging single edits. When the outermost transaction ends, collectStep turns the differences
 * into a step, settle lets entities reply and adds what they change, and notify informs the
 * asset's observers. Undo, redo, abort and the end of a preview write kept states back through
 * apply. States are immutable once made, so steps and m_committed can share them.
 */
#include "Platform/Host/DataModel/UndoHistory.h"

#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/DataChange.h"
#include "Platform/Host/DataModel/EntityObserver.h"
#include "Platform/Host/DataModel/MemberSet.h"
#include "Platform/Host/DataModel/MetaType.h"
#include "Platform/Host/DataModel/Segment.h"
#include "Platform/Host/DataModel/TransactionObserver.h"

#include <algorithm>
#include <ranges>

namespace Zo {
namespace {

// Visits the members level by level along the meta type chain. States store values by position
// alone, so capture, recapture and restore all depend on this one order.
template <class Action>
void forEachMember(const Entity& entity, Action action) {
    for (EntityMetaType* type : metaTypeChain(entity))
        for (const Member& member : type->memberSet(entity)->members())
            action(member);
}

} // namespace

std::shared_ptr<const UndoHistory::State> UndoHistory::capture(const Entity& entity) {
    auto state = std::make_shared<State>();
    forEachMember(entity,
                  [&](const Member& member) { state->values.push_back(member.type->capture(member.in(entity))); });
    return state;
}

// Members that did not change share the kept value: a step beside a large byte member does not copy it.
std::shared_ptr<const UndoHistory::State> UndoHistory::recapture(const Entity& entity, const State& kept) {
    auto state = std::make_shared<State>();
    bool changed = false;
    forEachMember(entity, [&](const Member& member) {
        const std::size_t index = state->values.size();
        const bool same =
            index < kept.values.size() && member.type->equals(member.in(entity), kept.values[index].get());
        state->values.push_back(same ? kept.values[index] : member.type->capture(member.in(entity)));
        changed = changed || !same;
    });
    // Null means that nothing changed, which keeps the entity out of the step. The size test
    // catches a member list that became shorter, where no compared value differs.
    return changed || state->values.size() != kept.values.size() ? state : nullptr;
}

void UndoHistory::restore(Entity& entity, const State& state) {
    std::size_t index = 0;
    forEachMember(entity,
                  [&](const Member& member) { member.type->restore(member.in(entity), state.values[index++].get()); });
}

void UndoHistory::begin(unsigned flags) {
    // Only the outermost begin sets the flags: a preview begun inside a recorded transaction is
    // recorded with it.
    if (m_depth++ == 0)
        m_flags = flags;
}

void UndoHistory::commit() {
    // An inner commit only lowers the depth. One that finds nothing open does nothing, as happens
    // to outer levels after an abort.
    if (m_depth == 0 || --m_depth > 0)
        return;
    // Open while the changed entities reply, so that what they change is part of this step.
    ++m_depth;
    // Read before the replies, whose touches may still add to m_flags.
    const unsigned flags = m_flags;
    Step step = collectStep();
    const std::vector<Entity*> touched = settle(flags, step);
    --m_depth;
    // A preview stays out of the undo list and leaves redo alone. It is kept even when its step is
    // empty, so that cancelling it still reaches the entities in m_previewTouched.
    if (DataChange::test(flags, DataChange::ePreview)) {
        m_preview = step;
    } else if (!step.empty()) {
        m_undo.push_back(step);
        m_redo.clear();
    }
    notify(flags, step, touched);
}

void UndoHistory::abort() {
    if (m_depth == 0)
        return;
    // Ends all nesting levels at once. collectStep then moves m_committed on to the changed
    // states, and apply sets both the members and m_committed back.
    m_depth = 0;
    m_touched.clear();
    apply(collectStep(), false);
}

void UndoHistory::touch(Entity& entity, unsigned transact, unsigned types, std::shared_ptr<DataChange> details) {
    // Of the caller's flags only eNotifyOnly gets through, so a touch cannot turn a recorded
    // transaction into a preview.
    m_flags |= transact & DataChange::eNotifyOnly;
    auto found = std::ranges::find(m_touched, &entity, &Touch::entity);
    if (found == m_touched.end())
        found = m_touched.insert(found, {&entity});
    // Touches of one entity merge: types 1 and then 4 give 5, and newer details replace older ones
    // unless they are null.
    found->types |= types;
    if (details)
        found->details = std::move(details);
}

bool UndoHistory::undo() {
    if (m_depth > 0)
        return false;
    // The preview lies on top of the recorded states, so it has to go first. It is gone even if
    // there is then no step to undo and the result is false.
    cancelPreview();
    if (m_undo.empty())
        return false;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    apply(step, false);
    settleRestored(DataChange::eUndoRedo, step);
    notify(DataChange::eUndoRedo, step, {});
    m_redo.push_back(std::move(step));
    return true;
}

bool UndoHistory::redo() {
    if (m_depth > 0)
        return false;
    cancelPreview();
    if (m_redo.empty())
        return false;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    apply(step, true);
    settleRestored(DataChange::eUndoRedo, step);
    notify(DataChange::eUndoRedo, step, {});
    m_undo.push_back(std::move(step));
    return true;
}

void UndoHistory::cancelPreview() {
    if (!m_preview)
        return;
    // Taken out of the member first, so that a cancel requested during the replies finds no
    // preview.
    Step step = std::move(*m_preview);
    m_preview.reset();
    apply(step, false);
    // These heard of the preview without having a persisted change, so the step does not name
    // them; the touch lets them hear of its end too.
    for (const StrongRef<Entity>& entity : std::exchange(m_previewTouched, {}))
        touch(*entity, 0, DataChange::eProperties, nullptr);
    settleRestored(DataChange::ePreview | DataChange::eUndoRedo, step);
    notify(DataChange::ePreview | DataChange::eUndoRedo, step, {});
}

// Makes the present state of the segment the baseline that the next step is measured against, with
// nothing left to undo or redo.
void UndoHistory::reset() {
    clear();
    for (const auto& [id, entity] : m_asset.segment()->entities())
        m_committed[entity] = capture(*entity);
}

void UndoHistory::clear() {
    // Destroying a step may destroy entities, which call `forget` on this history as they go.
    auto undo = std::exchange(m_undo, {});
    auto redo = std::exchange(m_redo, {});
    auto preview = std::exchange(m_preview, {});
    auto previewTouched = std::exchange(m_previewTouched, {});
    auto committed = std::exchange(m_committed, {});
    m_touched.clear();
}

void UndoHistory::forget(const Entity* entity) {
    m_committed.erase(entity);
    std::erase_if(m_touched, [&](const Touch& touch) { return touch.entity == entity; });
}

// Compares each owned entity of the segment, touched or not, so an edit made without a touch is
// found as well. A new entity gets a change with a null before state. As m_committed moves on to
// the after states, a second call without further edits gives an empty step.
UndoHistory::Step UndoHistory::collectStep() {
    Step step;
    for (const auto& [id, entity] : m_asset.segment()->entities()) {
        // One that no reference owns yet is still being made: a later step finds it whole.
        if (!entity->isOwned())
            continue;
        const auto committed = m_committed.find(entity);
        if (committed == m_committed.end())
            step.push_back({entity, nullptr, capture(*entity)});
        else if (auto now = recapture(*entity, *committed->second))
            step.push_back({entity, committed->second, std::move(now)});
    }
    for (const Change& change : step)
        m_committed[change.entity.get()] = change.after;
    return step;
}

// Restoring one entity may release another (a child that the restored member no longer holds), but each changed
// entity is held by the step itself.
void UndoHistory::apply(const Step& step, bool forwards) {
    const auto restoreOne = [&](const Change& change) {
        const std::shared_ptr<const State>& state = forwards ? change.after : change.before;
        // An entity that the step created has no before state, so going backwards leaves its
        // members as they are.
        if (!state)
            return;
        restore(*change.entity, *state);
        m_committed[change.entity.get()] = state;
    };
    if (forwards)
        std::ranges::for_each(step, restoreOne);
    else
        std::for_each(step.rbegin(), step.rend(), restoreOne);
}

// Replies may reply in turn; a chain longer than this is a loop, which the alert reports.
constexpr int kMostReplyRounds = 8;

// Tells entities of their changes in rounds until a round leaves neither changes nor touches, and
// merges what the replies change into the step. Returns the entities that were touched before the
// first round without a change in the step.
std::vector<Entity*> UndoHistory::settle(unsigned transact, Step& step) {
    std::vector<Entity*> touchedOnly;
    Step round = step;
    for (int pass = 0; !round.empty() || !m_touched.empty(); ++pass) {
        if (pass == kMostReplyRounds) {
            bugAlertInternal("replies to changes end", "Zo::UndoHistory::settle");
            // Changes from the last round are already merged, so they stay in the step although
            // nobody is told of them.
            m_touched.clear();
            break;
        }
        // Emptied before anyone is told, so that touches made by replies gather for the next
        // round.
        std::vector<Touch> told = std::exchange(m_touched, {});
        for (const Change& change : round) {
            auto found = std::ranges::find(told, change.entity.get(), &Touch::entity);
            if (found == told.end())
                told.push_back({change.entity.get(), DataChange::eProperties});
            else
                found->types |= DataChange::eProperties;
        }
        for (const Touch& touch : told) {
            const bool changed = std::ranges::find(step, touch.entity, [](const Change& change) {
                                     return change.entity.get();
                                 }) != step.end();
            if (pass == 0 && !changed)
                touchedOnly.push_back(touch.entity);
            // One that is still being made is not told, and is not held here.
            if (DataChange::test(transact, DataChange::ePreview) &&
                !DataChange::test(transact, DataChange::eUndoRedo) && !changed && touch.entity->isOwned())
                m_previewTouched.emplace_back(touch.entity);
        }
        tell(transact, told);
        round = collectStep();
        merge(step, round);
    }
    return touchedOnly;
}

// Settles on a copy, so the step keeps its recorded states; what replies change reaches
// m_committed but no undo step. The raised depth makes undo and redo refuse to run meanwhile, and
// keeps a nested commit from closing a step.
void UndoHistory::settleRestored(unsigned transact, const Step& step) {
    ++m_depth;
    Step replies = step;
    settle(transact, replies);
    --m_depth;
}

void UndoHistory::tell(unsigned transact, const std::vector<Touch>& told) {
    // Held while they are told: a reply may release any of them. One that is still being made is not told.
    std::vector<StrongRef<Entity>> held;
    for (const Touch& touch : told)
        if (touch.entity->isOwned())
            held.emplace_back(touch.entity);
    for (const StrongRef<Entity>& entity : held) {
        // Looked up by entity, since held skips unowned entries and its positions may differ from
        // those of told.
        const Touch& touch = *std::ranges::find(told, entity.get(), &Touch::entity);
        entity->onPostChange(transact, touch.types, touch.details.get());
        entity->m_observers.forEachSite([&](IEntityObserver& observer) {
            observer.onObservedEntityPostChange(entity, transact, touch.types, touch.details.get());
        });
    }
}

// Joins successive changes of an entity into one: A to B followed by B to C becomes A to C, with
// the first before state kept.
void UndoHistory::merge(Step& into, const Step& more) {
    for (const Change& change : more) {
        const auto found = std::ranges::find(into, change.entity, &Change::entity);
        if (found == into.end())
            into.push_back(change);
        else
            found->after = change.after;
    }
}

void UndoHistory::notify(unsigned flags, const Step& step, const std::vector<Entity*>& touched) {
    TransactionEvent event;
    event.asset = &m_asset;
    event.flags = flags;
    // The split follows the recorded step, not the direction: undoing a creation also lists the
    // entity under created, with eUndoRedo in the flags.
    for (const Change& change : step)
        (change.before ? event.changed : event.created).push_back(change.entity.get());
    event.changed.insert(event.changed.end(), touched.begin(), touched.end());
    if (!event.changed.empty() || !event.created.empty())
        m_asset.transactionEvents().fire(&TransactionObserver::onTransaction, &event);
}

} // namespace Zo
