/// The feature by which a design derives a component of another design, its source, opened for reference. Each
/// compute copies the source component's solid and mesh bodies into the feature's component, updating the copies
/// that an earlier compute made, and asks every object of the source component's client containers that offers
/// `Zo::CommonData::IDerivedEntity` for its copy. What it made is held by its derived base feature; once done it
/// tells `DeriveFeatureEventSource`.
///
/// The source is found by its asset's guid among the open documents. A change of the source reaches the deriving
/// design when the feature computes again (`invalidate`); nothing follows the source by itself.
#pragma once

#include "Platform/Host/Timeline/DcFeature.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Zo {
class Asset;
}
namespace Za {
class BrevantComponent;
}

namespace Za::DesignCapture {

class DcDerivedBaseFeature;

class DcDerivedComponentFeature final : public Zo::Persisted<DcDerivedComponentFeature, DcFeature> {
public:
    static constexpr TypeInfo kType{.name = "Za::DesignCapture::DcDerivedComponentFeature",
                                    .guid = "DF3C8AB6-AE2C-4927-B7E7-258D3A82D81B"};
    using Persisted::Persisted;
    using DerivedMap = std::map<Zo::PassiveRef<Zo::Entity>, Zo::PassiveRef<Zo::Entity>>;

    /// A feature at the end of the fragment's timeline that derives `source`, a component of another design. The
    /// document of the fragment's design, when there is one, links to the source's.
    static Zo::StrongRef<DcDerivedComponentFeature> make(DcDesignFragment& fragment, BrevantComponent& source);

    /// The source design, while a document holds it; null otherwise.
    Zo::Asset* sourceAsset() const;
    BrevantComponent* sourceComponent() const;

    /// Appends the feature's base features that pass `filter` (all without one).
    void derivedBaseFeatures(std::vector<Zo::PassiveRef<DcDerivedBaseFeature>>& list,
                             const std::function<bool(const DcDerivedBaseFeature&)>& filter = {}) const;
    /// The path in this design of the copy of the object at the end of `sourcePath`, with the source path's leaf
    /// qualifier and client type. False, and `out` untouched, for an object that this feature has not copied.
    bool findDerivedObjectPath(const Zo::ObjectPath& sourcePath, Zo::ObjectPath& out) const;
    /// A derived object tells of a copy that it made besides its own, such as the group that holds it.
    void entityDerived(const Zo::PassiveRef<Zo::Entity>& source, const Zo::PassiveRef<Zo::Entity>& derived);

    void compute(Zo::Status& status) override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit DcDerivedComponentFeature(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}

    DcDerivedBaseFeature* baseFeature() const;
    DcDerivedBaseFeature& ensureBaseFeature();
    /// Copies the source's bodies, updates the copies of earlier computes, and takes away those whose source went.
    void deriveBodies(BrevantComponent& source, BrevantComponent& target, DcDerivedBaseFeature& base, DerivedMap& map);
    void cloneDerivedEntities(BrevantComponent& source, DcDerivedBaseFeature& base, DerivedMap& map);

    std::string m_sourceAssetGuid;
    Zo::EntityId m_sourceComponentId = 0;
    Zo::PassiveRef<Zo::Entity> m_baseFeature;
    /// Not persisted: the map of the compute that runs now.
    DerivedMap* m_deriving = nullptr;
};

} // namespace Za::DesignCapture
