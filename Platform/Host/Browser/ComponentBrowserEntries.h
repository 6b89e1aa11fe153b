/// The host's own rows of the browser: an occurrence with its component, a group of a component, and a body.
#pragma once

#include "Platform/Host/Browser/EntityEntry.h"
#include "Platform/Host/Component/ComponentInstance.h"

#include <string>
#include <vector>

namespace Zo::Comp {

/// A group of a component, such as its bodies, a client container, a folder; its children are the entries of its
/// members, made when it is first expanded.
class ComponentBrowserGroupEntry : public Persisted<ComponentBrowserGroupEntry, BrowserDM::EntityEntry> {
public:
    static constexpr TypeInfo kType{.name = "Zo::Comp::ComponentBrowserGroupEntry",
                                    .guid = "A8C31F6E-2B75-4D09-8E4A-5F1D93B7C602"};
    using Persisted::Persisted;

    ComponentBrowserGroupEntry(const StrongRef<BrowserDM::PersistBrowserRoot>& root, const StrongRef<Entity>& group,
                               std::vector<PassiveRef<Entity>> members, bool observe, std::wstring label = {});

    /// The label, shown while there are members.
    void appearance(BrowserDM::Appearance& appearance, const BrowserDM::BrowserPath& path) override;
    /// An entry for each member that a factory makes one for.
    void expand(bool recursive) override;

private:
    std::vector<PassiveRef<Entity>> m_members;
    std::wstring m_label;
};

/// An occurrence, shown as the component it places: its bodies, its mesh bodies, the client containers that modules
/// keep in it, then the occurrences it places.
class OccurrenceBrowserEntry final : public Persisted<OccurrenceBrowserEntry, BrowserDM::EntityEntry> {
public:
    static constexpr TypeInfo kType{.name = "Zo::Comp::OccurrenceBrowserEntry",
                                    .guid = "3E9B5D21-74C8-4A6F-B013-C6A2E8F4D975"};
    using Persisted::Persisted;
    OccurrenceBrowserEntry(const StrongRef<BrowserDM::PersistBrowserRoot>& root, ComponentInstance* occurrence)
        : Persisted(root, occurrence, true) {}

    static StrongRef<BrowserDM::EntityEntry> make(StrongRef<BrowserDM::PersistBrowserRoot> root, Object* object);

    void appearance(BrowserDM::Appearance& appearance, const BrowserDM::BrowserPath& path) override;
    void expand(bool recursive) override;
    /// The occurrence's collection, when it has one, then the occurrence and the component it places.
    ObjectPath buildObjectPath(const ObjectPath& parentObjectPath) const override;
};

/// A solid body or a mesh body: its name and its bulb.
class BodyBrowserEntry final : public Persisted<BodyBrowserEntry, BrowserDM::EntityEntry> {
public:
    static constexpr TypeInfo kType{.name = "Zo::Comp::BodyBrowserEntry",
                                    .guid = "C05F8A37-19D6-4B2E-A7C4-8D3E61F09B58"};
    using Persisted::Persisted;
    BodyBrowserEntry(const StrongRef<BrowserDM::PersistBrowserRoot>& root, Entity* body)
        : Persisted(root, body, true) {}

    static StrongRef<BrowserDM::EntityEntry> make(StrongRef<BrowserDM::PersistBrowserRoot> root, Object* object);

    void appearance(BrowserDM::Appearance& appearance, const BrowserDM::BrowserPath& path) override;
};

} // namespace Zo::Comp
