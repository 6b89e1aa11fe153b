/*
 * Keeps the pairs of source object and copy as source ids mapped to references, and turns them
 * into entity pairs and back on request. Reading needs the source design, found through the owning
 * derived-component feature. Writing replaces what is stored while that design is open, so a
 * caller that wants to change one pair reads the map, edits it and writes it back whole.
 */
#include "Platform/Host/Timeline/DcDerivedBaseFeature.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/Timeline/DcDerivedComponentFeature.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"

namespace Za::DesignCapture {

Zo::StrongRef<DcDerivedBaseFeature> DcDerivedBaseFeature::make(DcDesignFragment& fragment,
                                                               DcDerivedComponentFeature& owner) {
    Zo::StrongRef<DcDerivedBaseFeature> feature = new DcDerivedBaseFeature(fragment.nodes());
    feature->setName(L"Derived Base");
    feature->m_componentFeature = &owner;
    feature->postCreation();
    feature->setTimelineRepresentation(&owner, false);
    return feature;
}

DcDerivedComponentFeature* DcDerivedBaseFeature::derivedComponentFeature() const {
    return dynamic_cast<DcDerivedComponentFeature*>(m_componentFeature.get());
}

DcDerivedBaseFeature::DerivedMap DcDerivedBaseFeature::source2CurrentDerivedEntityMap() const {
    DerivedMap map;
    const DcDerivedComponentFeature* owner = derivedComponentFeature();
    Zo::Asset* source = owner ? owner->sourceAsset() : nullptr;
    if (!source)
        return map;
    // An id that the open source no longer resolves is left out, so writing the result back drops
    // its pair.
    for (const auto& [id, derived] : m_sourceToDerived)
        if (Zo::Entity* entity = source->segment()->entity(id))
            map.emplace(entity, derived);
    return map;
}

void DcDerivedBaseFeature::setSource2CurrentDerivedEntityMap(const DerivedMap& map) {
    const DcDerivedComponentFeature* owner = derivedComponentFeature();
    Zo::Asset* source = owner ? owner->sourceAsset() : nullptr;
    // Without the source nothing can be looked up, so nothing is known to be gone.
    std::map<Zo::EntityId, Zo::PassiveRef<Zo::Entity>> stored;
    if (!source)
        stored = m_sourceToDerived;
    // An id has meaning only within its own asset, so with the source open a key from another
    // asset is skipped. With 7 and 9 stored and a map that holds just 7, an open source leaves 7
    // alone, a closed one leaves both.
    for (const auto& [from, to] : map)
        if (from && (!source || from->asset() == source))
            stored[from->id()] = to;
    m_sourceToDerived = std::move(stored);
}

void DcDerivedBaseFeature::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "componentFeature", m_componentFeature);
    addMember(set, "sourceToDerived", m_sourceToDerived);
}

} // namespace Za::DesignCapture
