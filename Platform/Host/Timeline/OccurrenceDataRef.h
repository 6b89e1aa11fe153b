// A feature's reference to an occurrence of a component.
#pragma once

#include "Platform/Host/Component/OccurrencePath.h"
#include "Platform/Host/Timeline/ModelDataRef.h"

namespace Za::ET {

/// A feature's reference to an occurrence of a component, which marks the feature when the occurrence moves.
class OccurrenceDataRef final : public Zo::Persisted<OccurrenceDataRef, ModelDataRef> {
public:
    static constexpr TypeInfo kType{.name = "Za::ET::OccurrenceDataRef",
                                    .guid = "6E0B8C1D-3F52-4A77-9E0C-8D21B7A4F615"};
    using Persisted::Persisted;

    /// A reference in the owner's fragment, owned by it; null for an owner outside any fragment or an empty path.
    static Zo::StrongRef<OccurrenceDataRef> make(DesignCapture::DcFeature* owner,
                                                 const Zo::Comp::OccurrencePath& occurrence);

    /// The occurrence's path; empty when an object on it is gone.
    Zo::ObjectPath path() const;

protected:
    /// The innermost occurrence on the path, whose transform places what the path leads to.
    Zo::Entity* observedEntity() const override;

private:
    explicit OccurrenceDataRef(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}
};

} // namespace Za::ET
