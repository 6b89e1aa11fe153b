#include "Platform/Host/DataModel/UndoHistory.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/DataChange.h"
#include "Platform/Host/DataModel/MemberSet.h"
#include "Platform/Host/DataModel/MetaType.h"
#include "Platform/Host/DataModel/Segment.h"
#include "Platform/Host/DataModel/TransactionObserver.h"

#include <ranges>

namespace Zo {
namespace {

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
    return changed || state->values.size() != kept.values.size() ? state : nullptr;
}

void UndoHistory::restore(Entity& entity, const State& state) {
    std::size_t index = 0;
    forEachMember(entity,
                  [&](const Member& member) { member.type->restore(member.in(entity), state.values[index++].get()); });
}

void UndoHistory::begin(unsigned flags) {
    if (m_depth++ == 0)
        m_flags = flags;
}

void UndoHistory::commit() {
    if (m_depth == 0 || --m_depth > 0)
        return;
    Step step = collectStep();
    const std::set<Entity*> touched = std::exchange(m_touched, {});
    const unsigned flags = m_flags;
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
    m_depth = 0;
    m_touched.clear();
    apply(collectStep(), false);
}

void UndoHistory::touch(Entity& entity, unsigned flags) {
    m_touched.insert(&entity);
    m_flags |= flags & DataChange::eNotifyOnly;
}

bool UndoHistory::undo() {
    if (m_depth > 0)
        return false;
    cancelPreview();
    if (m_undo.empty())
        return false;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    apply(step, false);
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
    notify(DataChange::eUndoRedo, step, {});
    m_undo.push_back(std::move(step));
    return true;
}

void UndoHistory::cancelPreview() {
    if (!m_preview)
        return;
    Step step = std::move(*m_preview);
    m_preview.reset();
    apply(step, false);
    notify(DataChange::ePreview | DataChange::eUndoRedo, step, {});
}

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
    auto committed = std::exchange(m_committed, {});
    m_touched.clear();
}

void UndoHistory::forget(const Entity* entity) {
    m_committed.erase(entity);
    m_touched.erase(const_cast<Entity*>(entity));
}

UndoHistory::Step UndoHistory::collectStep() {
    Step step;
    for (const auto& [id, entity] : m_asset.segment()->entities()) {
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
        if (!state)
            return;
        restore(*change.entity, *state);
        m_committed[change.entity.get()] = state;
    };
    if (forwards)
        std::ranges::for_each(step, restoreOne);
    else
        std::ranges::for_each(step | std::views::reverse, restoreOne);
}

void UndoHistory::notify(unsigned flags, const Step& step, const std::set<Entity*>& touched) {
    TransactionEvent event;
    event.asset = &m_asset;
    event.flags = flags;
    for (const Change& change : step)
        (change.before ? event.changed : event.created).push_back(change.entity.get());
    for (Entity* entity : touched)
        if (std::ranges::find(event.changed, entity) == event.changed.end() &&
            std::ranges::find(event.created, entity) == event.created.end())
            event.changed.push_back(entity);
    if (!event.changed.empty() || !event.created.empty())
        m_asset.transactionEvents().fire(&TransactionObserver::onTransaction, &event);
}

} // namespace Zo
