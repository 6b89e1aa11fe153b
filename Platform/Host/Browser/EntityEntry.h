/// One row of the browser that shows an entity of a design, and the rows below it.
#pragma once

#include "Platform/Host/Browser/Appearance.h"
#include "Platform/Host/DataModel/EntityObserver.h"
#include "Platform/Host/DataModel/PassiveRef.h"
#include "Platform/Host/DataModel/Persisted.h"

#include <vector>

namespace Zo::BrowserDM {

class PersistBrowserRoot;

/// Entries are made by the factories of their browser root, one for each entity, and reused while they live. An
/// entry makes its children when it is first expanded and keeps them; the browser asks it for its appearance each
/// time the row is drawn, so that what it shows is always the entity's present state.
class EntityEntry : public Persisted<EntityEntry, Entity, IEntityObserver> {
public:
    static constexpr TypeInfo kType{.name = "Zo::BrowserDM::EntityEntry",
                                    .guid = "5D2A7E19-C64B-4F83-9E0A-71B3C8D6F254"};
    /// The load constructor, and the meta type's.
    using Persisted::Persisted;
    ~EntityEntry() override;

    /// An entry of `root` for `entity`; with `observe` the entry follows the entity's changes.
    EntityEntry(const StrongRef<PersistBrowserRoot>& root, const StrongRef<Entity>& entity, bool observe);

    /// Null once the root is gone.
    PersistBrowserRoot* root() const { return m_root; }
    /// Null once the entity is gone.
    Entity* getEntity() const { return m_entity.get(); }
    const std::vector<StrongRef<EntityEntry>>& children() const { return m_children; }

    /// Fills in the row. This level sets nothing: the row shows the defaults of `Appearance`.
    virtual void appearance(Appearance& /*appearance*/, const BrowserPath& /*path*/) {}
    /// Makes the children, once; with `recursive` they expand too.
    virtual void expand(bool /*recursive*/) { expanded(true); }
    bool expanded() const { return m_expanded; }
    void expanded(bool expanded) { m_expanded = expanded; }
    /// Appends a child, which expands at once when `expandNow`.
    void addChild(const StrongRef<EntityEntry>& child, bool expandNow);

    /// The object path of the entity that this entry shows at the end of `path`: each entry along the path adds what
    /// lies between its parent's object and its own.
    ObjectPath getObjectPath(const BrowserPath& path) const;
    /// One step of `getObjectPath`: the parent's object path with this entry's entity pushed.
    virtual ObjectPath buildObjectPath(const ObjectPath& parentObjectPath) const;

    /// A click on the bulb toggles the visibility of the object that the row shows, as one undo step; a click on the
    /// row only selects it.
    virtual Action leftClick(const Input& input);
    virtual Action hoverStart(const Input& /*input*/) { return Action(false); }
    virtual Action hoverEnd(const Input& /*input*/) { return Action(false); }

    /// Asks the browser to draw the row again, as its paths or what they show changed.
    void pathsUpdated() { m_stale = true; }
    /// Whether `pathsUpdated` was asked for since the row was last drawn.
    bool isStale() const { return m_stale; }
    void markDrawn() { m_stale = false; }

    /// Nothing is done here: the browser draws every row afresh when it is next shown. Entries whose rows depend on
    /// more than that say when through `pathsUpdated`.
    void onObservedEntityPostChange(StrongRef<Entity> /*entity*/, unsigned /*transact*/, unsigned /*types*/,
                                    DataChange* /*details*/) override {}

private:
    friend class PersistBrowserRoot;
    PersistBrowserRoot* m_root = nullptr;
    PassiveRef<Entity> m_entity;
    std::vector<StrongRef<EntityEntry>> m_children;
    bool m_expanded = false;
    bool m_stale = false;
};

} // namespace Zo::BrowserDM
