/// The browser of one design: a tree of entries that factories make for the design's objects, by interface.
#pragma once

#include "Platform/Host/Base/Event.h"
#include "Platform/Host/Browser/EntityEntry.h"

#include <string>
#include <utility>
#include <vector>

namespace Zo {
class Asset;
}

namespace Zo::BrowserDM {

class PersistBrowserRoot;

/// Told when the host makes a browser root, so that modules can register their factories on it.
class PersistBrowserRootEvent : public Event {
public:
    explicit PersistBrowserRootEvent(StrongRef<PersistBrowserRoot> root) : m_root(std::move(root)) {}
    const StrongRef<PersistBrowserRoot>& root() const { return m_root; }

private:
    StrongRef<PersistBrowserRoot> m_root;
};

class PersistBrowserRootEventSite : public EventSite {
public:
    virtual void onPersistBrowserRootEvent(PersistBrowserRootEvent* event) = 0;
};

class PersistBrowserRootEventSource : public EventSource<PersistBrowserRootEventSite> {
public:
    static PersistBrowserRootEventSource* get();
};

/// The root owns the top entry, and every entry its children. An entry that someone still holds when the root goes
/// is left without a root.
class PersistBrowserRoot : public RefCounted {
public:
    using EntryFactory = StrongRef<EntityEntry> (*)(StrongRef<PersistBrowserRoot> root, Object* object);

    /// The browser of the design, with the host's factories and those that modules register in answer to the root's
    /// event. Its top entry shows the design's root occurrence.
    static StrongRef<PersistBrowserRoot> make(Asset& asset);
    ~PersistBrowserRoot() override;

    Asset& asset() const { return *m_asset; }

    /// A factory for objects that answer `id`. A later factory for the same id takes the place of the earlier one.
    void registerFactory(const UniqueString* id, EntryFactory factory);
    /// The entry for the object by the factory of `id`, or, for a null id, by the factory of the object's most
    /// derived interface that has one; null when no factory makes one.
    StrongRef<EntityEntry> makeEntry(Object* object, const UniqueString* id);
    /// The live entry that shows the entity, made before by a factory; null when there is none.
    StrongRef<EntityEntry> findEntry(const PassiveRef<Entity>& entity) const;
    /// The browser path of the first row, from the top down, that shows the entity among the rows made so far; empty
    /// when there is none.
    BrowserPath pathOf(const Entity* entity) const;

    /// The browser as text, a line for each row that is displayed, indented two blanks a level: the text, "(shown)"
    /// or "(hidden)" where the row has a bulb, then "! " and the tooltip of each visible item. Every row is expanded.
    std::vector<std::string> textLines();

private:
    explicit PersistBrowserRoot(Asset& asset) : m_asset(&asset) {}
    friend class EntityEntry;
    void remember(EntityEntry* entry) { m_entries.emplace_back(entry); }
    void forget(const EntityEntry* entry);
    void appendLines(EntityEntry& entry, BrowserPath path, std::vector<std::string>& lines);

    Asset* m_asset;
    StrongRef<EntityEntry> m_top;
    std::vector<std::pair<const UniqueString*, EntryFactory>> m_factories;
    std::vector<PassiveRef<EntityEntry>> m_entries;
};

/// What a factory does: the root's live entry for the object when it is a `Shown`, else a new
/// `EntryType(root, shown)`; null when the object is not a `Shown`.
template <class EntryType, class Shown>
StrongRef<EntityEntry> heldOrNewEntry(const StrongRef<PersistBrowserRoot>& root, Object* object) {
    auto* shown = dynamic_cast<Shown*>(object);
    if (!root || !shown)
        return nullptr;
    if (StrongRef<EntityEntry> held = root->findEntry(PassiveRef<Entity>(shown)))
        return held;
    return StrongRef<EntityEntry>(new EntryType(root, shown));
}

/// The browser of the design as `PersistBrowserRoot::textLines` gives it.
std::vector<std::string> browserTextLines(Asset& asset);

} // namespace Zo::BrowserDM
