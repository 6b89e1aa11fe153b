/*
 * Ties a browser row to its root and its entity, and works out the object path behind a row or a
 * click on its bulb. An entry registers with the root when it is made and takes itself off when it
 * is destroyed, since the root is held as a plain pointer on this side.
 */
#include "Platform/Host/Browser/EntityEntry.h"

#include "Platform/Host/Browser/PersistBrowserRoot.h"

namespace Zo::BrowserDM {

EntityEntry::EntityEntry(const StrongRef<PersistBrowserRoot>& root, const StrongRef<Entity>& entity, bool observe)
    : Persisted(static_cast<Segment*>(nullptr)), m_root(root.get()), m_entity(entity) {
    if (m_root)
        m_root->remember(this);
    if (observe && entity)
        entity->subscribe(this);
}

EntityEntry::~EntityEntry() {
    if (m_root)
        m_root->forget(this);
}

void EntityEntry::addChild(const StrongRef<EntityEntry>& child, bool expandNow) {
    if (!child)
        return;
    m_children.push_back(child);
    // The flag is handed on, so a recursive expansion runs down the whole subtree.
    if (expandNow)
        child->expand(expandNow);
}

Action EntityEntry::leftClick(const Input& input) {
    // Ids are compared by pointer, not by text.
    if (input.id() != visibilityBulbId())
        return Action(false);
    return Action(Action::toggleVisibility(), getObjectPath(input.path()), true);
}

ObjectPath EntityEntry::getObjectPath(const BrowserPath& path) const {
    ObjectPath objectPath;
    for (const EntityEntry* entry : path) {
        // Each entry extends what the ones above it built, so the order from the top down matters.
        // The walk stops at this entry, and anything below it in `path` adds nothing.
        objectPath = entry->buildObjectPath(objectPath);
        if (entry == this)
            break;
    }
    return objectPath;
}

ObjectPath EntityEntry::buildObjectPath(const ObjectPath& parentObjectPath) const {
    ObjectPath path = parentObjectPath;
    path.push(getEntity());
    return path;
}

} // namespace Zo::BrowserDM
