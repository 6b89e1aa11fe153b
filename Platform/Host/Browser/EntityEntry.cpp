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
    if (expandNow)
        child->expand(expandNow);
}

Action EntityEntry::leftClick(const Input& input) {
    if (input.id() != visibilityBulbId())
        return Action(false);
    return Action(Action::toggleVisibility(), getObjectPath(input.path()), false, true, false);
}

ObjectPath EntityEntry::getObjectPath(const BrowserPath& path) const {
    ObjectPath objectPath;
    RelPath relPath(path.begin(), path.end());
    BrowserPath parentPath;
    for (const EntityEntry* entry : path) {
        BrowserPath entryPath = parentPath;
        entryPath.push_back(entry);
        ObjectPath out;
        RelPath outRel;
        entry->buildObjectPath(parentPath, entryPath, objectPath, relPath, out, outRel);
        objectPath = std::move(out);
        relPath = std::move(outRel);
        parentPath = std::move(entryPath);
        if (entry == this)
            break;
    }
    return objectPath;
}

void EntityEntry::buildObjectPath(const BrowserPath& /*parentPath*/, const BrowserPath& /*path*/,
                                  const ObjectPath& parentObjectPath, const RelPath& relPath, ObjectPath& out,
                                  RelPath& outRel) const {
    out = parentObjectPath;
    out.push(getEntity());
    outRel = relPath;
    if (!outRel.empty())
        outRel.pop_front();
}

} // namespace Zo::BrowserDM
