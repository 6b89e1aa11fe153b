/// What a browser entry shows, and what the user does to it: the values that entries fill in and hand back.
#pragma once

#include "Platform/Host/DataModel/ObjectPath.h"

#include <string>
#include <vector>

namespace Zo {
class ImageSetResource;
class UniqueString;
} // namespace Zo

namespace Zo::BrowserDM {

class EntityEntry;

/// The entries from the browser's top down to one entry, that entry last.
using BrowserPath = std::vector<const EntityEntry*>;

/// A small picture with a tooltip that a row shows after its text, such as a status.
struct AppearanceItem {
    explicit AppearanceItem(const UniqueString* id) : id(id) {}

    const UniqueString* id;
    const ImageSetResource* icon = nullptr;
    std::wstring tooltip;
    bool visible = false;
};

/// One row of the browser, as its entry fills it in each time the row is drawn.
class Appearance {
public:
    /// False hides the row and all below it.
    bool shouldDisplay = true;
    bool hasChildren = false;
    bool showVisibilityBulb = false;
    /// What the bulb shows: lit while the target is visible.
    bool targetVisible = true;
    const ImageSetResource* icon = nullptr;
    std::wstring text;
    /// What a rename starts from.
    std::wstring renameText;

    const std::vector<AppearanceItem>& items() const { return m_items; }
    /// A copy of the item, before the item at `position`; at the end for a position past it.
    void add(const AppearanceItem& item, std::size_t position);

private:
    std::vector<AppearanceItem> m_items;
};

/// What the user clicked or hovered: an item of a row, named by its id, and the row's browser path.
class Input {
public:
    Input(const UniqueString* id, BrowserPath path) : m_id(id), m_path(std::move(path)) {}

    /// "BrowserVisibilityBulb" for the bulb, null for the row itself.
    const UniqueString* id() const { return m_id; }
    const BrowserPath& path() const { return m_path; }

private:
    const UniqueString* m_id;
    BrowserPath m_path;
};

/// What an entry asks the browser to do in answer to an input.
class Action {
public:
    enum class Operation { None, ToggleVisibility };

    /// Nothing more to do; `handled` says whether the entry took the input.
    explicit Action(bool handled) : m_handled(handled) {}
    /// An operation on the object at `target`, one undo step when `undoable`.
    Action(Operation operation, ObjectPath target, bool undoable)
        : m_handled(true), m_operation(operation), m_target(std::move(target)), m_undoable(undoable) {}

    static Operation toggleVisibility() { return Operation::ToggleVisibility; }

    bool handled() const { return m_handled; }
    Operation operation() const { return m_operation; }
    const ObjectPath& target() const { return m_target; }
    bool undoable() const { return m_undoable; }

    /// Does the operation: a visibility toggle flips the target's flag, within one undo step when asked.
    void perform() const;

private:
    bool m_handled;
    Operation m_operation = Operation::None;
    ObjectPath m_target;
    bool m_undoable = false;
};

/// The id of the bulb in an `Input`.
const UniqueString* visibilityBulbId();

} // namespace Zo::BrowserDM
