/// The feature of a deriving design that holds what its derived-component feature copied from the source design:
/// the derived bodies, which it puts in and takes out as it rolls, and the map from each source object to its copy,
/// by which the next derive updates the copies it made before.
#pragma once

#include "Platform/Host/Timeline/DcDMActivationFeature.h"

#include <map>

namespace Za::DesignCapture {

class DcDerivedComponentFeature;

class DcDerivedBaseFeature final : public Zo::Persisted<DcDerivedBaseFeature, DcDMActivationFeature> {
public:
    static constexpr TypeInfo kType{.name = "Za::DesignCapture::DcDerivedBaseFeature",
                                    .guid = "D3A39B2D-48F8-4FF3-B752-FA00FAD6C1D9"};
    using Persisted::Persisted;
    using DerivedMap = std::map<Zo::PassiveRef<Zo::Entity>, Zo::PassiveRef<Zo::Entity>>;

    /// A base feature of `owner` in the fragment, shown as part of it; it joins the timeline as features of a
    /// compute do.
    static Zo::StrongRef<DcDerivedBaseFeature> make(DcDesignFragment& fragment, DcDerivedComponentFeature& owner);

    DcDerivedComponentFeature* derivedComponentFeature() const;

    /// From each source object to its copy in this design. The source objects live in the source design, and are
    /// found while it is open: without it the map is empty.
    DerivedMap source2CurrentDerivedEntityMap() const;
    /// Replaces the map. Pairs whose source could not be looked up, because the source design is not open, stay as
    /// they are; those whose source is gone from the open source design go.
    void setSource2CurrentDerivedEntityMap(const DerivedMap& map);

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit DcDerivedBaseFeature(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}

    Zo::PassiveRef<Zo::Entity> m_componentFeature;
    /// The source objects by their ids in the source design, which a file can hold.
    std::map<Zo::EntityId, Zo::PassiveRef<Zo::Entity>> m_sourceToDerived;
};

} // namespace Za::DesignCapture
