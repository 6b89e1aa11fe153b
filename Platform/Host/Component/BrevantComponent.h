/// The design application's component: geometry, occurrences, and the containers that add-ins keep in it by key.
#pragma once

#include "Platform/Host/Component/Component.h"
#include "Platform/Host/Timeline/ParameterTable.h"

#include <map>
#include <string>
#include <vector>

namespace Za {

namespace DesignCapture {
class DcDesignFragment;
}

class BrevantComponent final : public Zo::Persisted<BrevantComponent, Zo::Comp::Component> {
public:
    static constexpr TypeInfo kType{.name = "Za::BrevantComponent", .guid = "B5E08D3F-7A21-4C9E-8F64-2D1A6C3B9E70"};
    using Persisted::Persisted;

    /// A new component of the design, with empty collections and no occurrence yet. Without `timeline` the component
    /// is modelled directly: it keeps no history until it is converted (`BrevantAssetAdapter::convertToParametric`).
    static Zo::StrongRef<BrevantComponent> make(Zo::Segment* segment, std::wstring name, bool timeline = true);

    const std::wstring& userName() const { return m_name; }

    /// The container that an add-in keeps under `key`, or null. Add-ins make theirs on demand.
    Zo::CommonData::CommonBaseGroupEntity* getClientContainer(const std::string& key) const;
    /// False, and nothing changed, for a null container or a key that is taken. The container's parent becomes
    /// this component.
    bool addClientContainer(const std::string& key,
                            const Zo::StrongRef<Zo::CommonData::CommonBaseGroupEntity>& container);
    /// False when there is no container under `key`.
    bool removeClientContainer(const std::string& key);
    /// The containers, in the order of their keys.
    std::vector<Zo::CommonData::CommonBaseGroupEntity*> clientContainers() const;

    /// Every component below this one through occurrences, each once, nearest first, this one left out. The flag,
    /// which would limit the walk to components of this design, is not used: a design here holds all it places.
    std::vector<BrevantComponent*> getAllChildComponents(bool onlyLocal = false) const;

    /// The component's timeline; null while the component is modelled directly.
    DesignCapture::DcDesignFragment* fragment() const;
    /// Gives a component that is modelled directly an empty timeline, as one change; the one it has otherwise.
    DesignCapture::DcDesignFragment* makeFragment();

    /// The component's parameter table, whose search helper finds parameters by name. It is not stored.
    Zo::Parameters::ParameterTable& parameterTable() { return m_parameterTable; }

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit BrevantComponent(Zo::Segment* segment) : Persisted(segment) {}

    std::wstring m_name;
    Zo::StrongRef<DesignCapture::DcDesignFragment> m_fragment;
    std::map<std::string, Zo::StrongRef<Zo::CommonData::CommonBaseGroupEntity>> m_clientContainers;
    Zo::Parameters::ParameterTable m_parameterTable;
};

} // namespace Za
