/*
 * Turns a design's objects into a tree of browser entries and writes that tree out as indented
 * text. Factories are looked up by interface id and are handed the root, through which they can
 * find an entry made earlier for the same object. The top entry is held strongly, while the list
 * used for lookup holds passive references, so being in the list keeps no entry alive. Factories
 * must be registered before the top entry is made, because makeEntry sees just those present when
 * it runs.
 */
#include "Platform/Host/Browser/PersistBrowserRoot.h"

#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Browser/ComponentBrowserEntries.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/MeshBody/MeshBody.h"

#include <algorithm>
#include <functional>

namespace Zo::BrowserDM {
namespace {

const Register<EntityEntry> entityEntry;
const Register<Comp::ComponentBrowserGroupEntry> componentBrowserGroupEntry;
const Register<Comp::OccurrenceBrowserEntry> occurrenceBrowserEntry;
const Register<Comp::BodyBrowserEntry> bodyBrowserEntry;

} // namespace

PersistBrowserRootEventSource* PersistBrowserRootEventSource::get() {
    static PersistBrowserRootEventSource source;
    return &source;
}

StrongRef<PersistBrowserRoot> PersistBrowserRoot::make(Asset& asset) {
    StrongRef<PersistBrowserRoot> root(new PersistBrowserRoot(asset));
    root->registerFactory(Comp::ComponentInstance::interfaceId(), Comp::OccurrenceBrowserEntry::make);
    root->registerFactory(BREP::Body::interfaceId(), Comp::BodyBrowserEntry::make);
    root->registerFactory(ZaMesh::MREP::MeshBody::interfaceId(), Comp::BodyBrowserEntry::make);
    // Fired after the host's factories are in and before the top entry is made, so a module can
    // replace a host factory by registering the same id, and its factories already count for the
    // top entry.
    PersistBrowserRootEvent event(root);
    PersistBrowserRootEventSource::get()->fire(&PersistBrowserRootEventSite::onPersistBrowserRootEvent, &event);
    root->m_top = root->makeEntry(asset.root().get(), nullptr);
    return root;
}

PersistBrowserRoot::~PersistBrowserRoot() {
    // Entries that others still hold outlive the browser; they must not reach back into it.
    for (const PassiveRef<EntityEntry>& entry : m_entries)
        if (entry)
            entry->m_root = nullptr;
}

void PersistBrowserRoot::registerFactory(const UniqueString* id, EntryFactory factory) {
    // Ids are compared by address, not by text, so an interface has to be named by the same
    // pointer here and in makeEntry.
    const auto found = std::ranges::find(m_factories, id, &decltype(m_factories)::value_type::first);
    if (found != m_factories.end())
        found->second = factory;
    else
        m_factories.emplace_back(id, factory);
}

StrongRef<EntityEntry> PersistBrowserRoot::makeEntry(Object* object, const UniqueString* id) {
    if (!object)
        return nullptr;
    InterfaceIds ids;
    if (id) {
        ids.push_back(id);
    } else {
        // The most derived first, so that a module's class is not shown as the host's class it derives from.
        ids.push_back(object->getInterfaceId());
        object->getInterfaces(&ids, true);
    }
    for (const UniqueString* candidate : ids) {
        const auto found = std::ranges::find(m_factories, candidate, &decltype(m_factories)::value_type::first);
        if (found == m_factories.end())
            continue;
        // A factory declines an object by returning null, and the search then goes on with the
        // next interface; with a given id there is no other candidate.
        if (StrongRef<EntityEntry> entry = found->second(StrongRef<PersistBrowserRoot>(this), object))
            return entry;
    }
    return nullptr;
}

StrongRef<EntityEntry> PersistBrowserRoot::findEntry(const PassiveRef<Entity>& entity) const {
    if (!entity)
        return nullptr;
    for (const PassiveRef<EntityEntry>& entry : m_entries)
        if (entry && entry->getEntity() == entity.get())
            return entry.strong();
    return nullptr;
}

BrowserPath PersistBrowserRoot::pathOf(const Entity* entity) const {
    BrowserPath path;
    // Depth first, with the path as the stack: an entry is pushed on the way down and popped when
    // nothing below it matches. With a top A over B and C, a search for C pushes A, pushes and
    // pops B, pushes C, and leaves A, C.
    const std::function<bool(const EntityEntry&)> reach = [&](const EntityEntry& entry) {
        path.push_back(&entry);
        if (entry.getEntity() == entity)
            return true;
        for (const StrongRef<EntityEntry>& child : entry.children())
            if (reach(*child))
                return true;
        path.pop_back();
        return false;
    };
    if (!entity || !m_top || !reach(*m_top))
        path.clear();
    return path;
}

void PersistBrowserRoot::forget(const EntityEntry* entry) {
    // References whose entry is already gone are swept out along with the given one.
    std::erase_if(m_entries, [entry](const PassiveRef<EntityEntry>& held) { return !held || held.get() == entry; });
}

std::vector<std::string> PersistBrowserRoot::textLines() {
    std::vector<std::string> lines;
    if (m_top)
        appendLines(*m_top, {}, lines);
    return lines;
}

void PersistBrowserRoot::appendLines(EntityEntry& entry, BrowserPath path, std::vector<std::string>& lines) {
    // The path is taken by value, so siblings each start from their parent's path and nothing has
    // to be popped.
    path.push_back(&entry);
    Appearance appearance;
    entry.appearance(appearance, path);
    entry.markDrawn();
    // Returning here leaves out the whole subtree, not just this row.
    if (!appearance.shouldDisplay)
        return;
    // The path includes the row itself: the top has length 1 and no indent, a row two levels below
    // has length 3 and four blanks.
    std::string line(2 * (path.size() - 1), ' ');
    line += toUtf8(appearance.text);
    if (appearance.showVisibilityBulb)
        line += appearance.targetVisible ? " (shown)" : " (hidden)";
    for (const AppearanceItem& item : appearance.items())
        if (item.visible)
            line += " ! " + toUtf8(item.tooltip);
    lines.push_back(std::move(line));
    if (!appearance.hasChildren)
        return;
    // Has to come before the children are read, so that rows not made until now are listed too.
    entry.expand(false);
    for (const StrongRef<EntityEntry>& child : entry.children())
        appendLines(*child, path, lines);
}

std::vector<std::string> browserTextLines(Asset& asset) {
    return PersistBrowserRoot::make(asset)->textLines();
}

} // namespace Zo::BrowserDM
