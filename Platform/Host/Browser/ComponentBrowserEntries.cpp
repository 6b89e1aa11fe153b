/*
 * Fills in the browser rows for occurrences, their groups and their bodies. The first expansion of
 * an occurrence makes the two labelled body groups, then asks the root for rows for client
 * containers and placed occurrences; a group asks the root for a row for each member it was given.
 * Each draw looks again at what still exists and hides a row that has nothing left to show. The
 * object paths built along these rows decide which object a click on a bulb reaches.
 */
#include "Platform/Host/Browser/ComponentBrowserEntries.h"

#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Browser/PersistBrowserRoot.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/MeshBody/MeshBody.h"

namespace Zo::Comp {
namespace {

std::vector<PassiveRef<Entity>> membersOf(const Managed::ManagedGroupEntity& group) {
    // A snapshot in passive references: the row does not keep the members alive, and has to expect
    // that some have gone.
    return {group.children().begin(), group.children().end()};
}

} // namespace

ComponentBrowserGroupEntry::ComponentBrowserGroupEntry(const StrongRef<BrowserDM::PersistBrowserRoot>& root,
                                                       const StrongRef<Entity>& group,
                                                       std::vector<PassiveRef<Entity>> members, bool observe,
                                                       std::wstring label)
    : Persisted(root, group, observe), m_members(std::move(members)), m_label(std::move(label)) {}

void ComponentBrowserGroupEntry::appearance(BrowserDM::Appearance& appearance, const BrowserDM::BrowserPath& path) {
    EntityEntry::appearance(appearance, path);
    // A deleted member leaves an empty reference behind, so the size of the list says nothing. A
    // group whose references are all empty hides, as does one that had no members from the start.
    const bool hasMembers = std::ranges::any_of(m_members, [](const PassiveRef<Entity>& member) { return !!member; });
    appearance.shouldDisplay = hasMembers;
    appearance.hasChildren = hasMembers;
    appearance.text = m_label;
}

void ComponentBrowserGroupEntry::expand(bool recursive) {
    // Expanding again would append every child a second time.
    if (expanded())
        return;
    // A member without a factory yields a null entry, which addChild drops.
    for (const PassiveRef<Entity>& member : m_members)
        if (root() && member)
            addChild(root()->makeEntry(member.get(), nullptr), recursive);
    expanded(true);
}

StrongRef<BrowserDM::EntityEntry> OccurrenceBrowserEntry::make(StrongRef<BrowserDM::PersistBrowserRoot> root,
                                                               Object* object) {
    return BrowserDM::heldOrNewEntry<OccurrenceBrowserEntry, ComponentInstance>(root, object);
}

void OccurrenceBrowserEntry::appearance(BrowserDM::Appearance& appearance, const BrowserDM::BrowserPath& path) {
    EntityEntry::appearance(appearance, path);
    const auto* occurrence = dynamic_cast<const ComponentInstance*>(getEntity());
    const auto* component =
        occurrence ? dynamic_cast<const Za::BrevantComponent*>(occurrence->targetComponent()) : nullptr;
    // False when the occurrence is gone or when what it places is not a BrevantComponent; the text
    // is then left alone.
    appearance.shouldDisplay = component;
    appearance.hasChildren = component;
    if (component)
        appearance.text = component->userName();
}

void OccurrenceBrowserEntry::expand(bool recursive) {
    if (expanded())
        return;
    const auto* occurrence = dynamic_cast<const ComponentInstance*>(getEntity());
    auto* component = occurrence ? dynamic_cast<Za::BrevantComponent*>(occurrence->targetComponent()) : nullptr;
    BrowserDM::PersistBrowserRoot* browser = root();
    if (component && browser) {
        // The group constructor takes a strong reference, while root() gives a plain pointer.
        const StrongRef<BrowserDM::PersistBrowserRoot> held(browser);
        // Both groups are constructed directly, to carry their label and member list. They are
        // added even when empty, since their own appearance hides them then.
        addChild(
            new ComponentBrowserGroupEntry(held, component->bodies(), membersOf(*component->bodies()), true, L"Bodies"),
            recursive);
        addChild(new ComponentBrowserGroupEntry(held, component->meshBodies(), membersOf(*component->meshBodies()),
                                                true, L"Mesh Bodies"),
                 recursive);
        for (CommonData::CommonBaseGroupEntity* container : component->clientContainers())
            addChild(browser->makeEntry(container, nullptr), recursive);
        // Child occurrences get only their rows here. Their own children follow when they are
        // expanded, or at once when `recursive` is passed down through addChild.
        for (std::size_t i = 0; i < component->componentInstances(); ++i)
            addChild(browser->makeEntry(component->componentInstance(i), nullptr), recursive);
    }
    // Set even when no component was found, so a later call does not try again.
    expanded(true);
}

ObjectPath OccurrenceBrowserEntry::buildObjectPath(const ObjectPath& parentObjectPath) const {
    // Each row adds its part to its parent's path, from the outside in. With the root occurrence's
    // row on top, a solid body's path comes to occurrence, component, bodies group, body; a placed
    // occurrence puts its collection before itself. If the occurrence is gone, the parent's path
    // is returned as it came.
    ObjectPath out = parentObjectPath;
    if (const auto* occurrence = dynamic_cast<const ComponentInstance*>(getEntity())) {
        // The root occurrence lies in no collection.
        if (auto* collection = dynamic_cast<ComponentInstances*>(occurrence->parent()))
            out.push(collection);
        out.push(getEntity());
        out.push(occurrence->targetComponent());
    }
    return out;
}

StrongRef<BrowserDM::EntityEntry> BodyBrowserEntry::make(StrongRef<BrowserDM::PersistBrowserRoot> root,
                                                         Object* object) {
    // Both body types are tested here because the call below names only Entity, which is wider. A
    // null object fails both casts and gives null.
    if (!dynamic_cast<BREP::Body*>(object) && !dynamic_cast<ZaMesh::MREP::MeshBody*>(object))
        return nullptr;
    return BrowserDM::heldOrNewEntry<BodyBrowserEntry, Entity>(root, object);
}

void BodyBrowserEntry::appearance(BrowserDM::Appearance& appearance, const BrowserDM::BrowserPath& path) {
    EntityEntry::appearance(appearance, path);
    Entity* body = getEntity();
    // When the body is gone the casts below fail too, so the row gets neither a name nor a bulb.
    appearance.shouldDisplay = body;
    if (const auto* solid = dynamic_cast<const BREP::Body*>(body))
        appearance.text = solid->userName();
    else if (const auto* mesh = dynamic_cast<const ZaMesh::MREP::MeshBody*>(body))
        appearance.text = mesh->userName();
    if (const auto* toggle = dynamic_cast<const CommonData::IVisibilityToggle*>(body)) {
        appearance.showVisibilityBulb = true;
        // Asks with the same object path that leftClick puts into its action, so the bulb shows
        // the very state that a click will flip.
        appearance.targetVisible = toggle->isVisibleForObjectPath(getObjectPath(path));
    }
}

} // namespace Zo::Comp
