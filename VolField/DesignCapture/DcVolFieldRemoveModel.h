/// The timeline feature "Remove Volumetric Model": the model taken out of the design at this point of the timeline.
/// Computed or rolled forward, the feature takes the model out of its models root and holds it; rolled back, it puts
/// that same entity back, with its identity, members and kernel state. It has no worker and no data nodes.
#pragma once

#include "VolField/DesignCapture/DcVolFieldBase.h"

namespace Za::DesignCapture {
class DcDesignFragment;
}

namespace ZaVF::DesignCapture {

class DcVolFieldRemoveModel final : public Persisted<DcVolFieldRemoveModel, DcVolFieldBase> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldRemoveModel",
                                    .guid = "196EACDD-CC55-459F-9228-5C6DEE41E99B"};
    using Persisted::Persisted;

    /// A feature in the fragment that removes the model once the timeline computes it; null, leaving nothing
    /// behind, for a null model or one without a boundary body.
    static Zo::StrongRef<DcVolFieldRemoveModel> make(const Zo::StrongRef<Za::DesignCapture::DcDesignFragment>& fragment,
                                                     const Zo::StrongRef<VolFieldModel>& model);

    /// The removed model while it is out of the design; null while it is in place.
    Zo::StrongRef<VolFieldModel> getOwnedVolFieldModel() const override { return m_ownedVFModel; }
    bool removesVolFieldModel() const override { return true; }

    std::wstring timelineIconPath() const override;

    void compute(Zo::Status& status) override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit DcVolFieldRemoveModel(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}

    void rollBackwards(Zo::Status& status, Za::DcServer::DcRollContext& context) override;
    void rollForwards(Zo::Status& status, Za::DcServer::DcRollContext& context) override;
    /// Takes the model out of its root and holds it.
    void computeOrRollForwards(Zo::Status& status);

    Zo::StrongRef<VolFieldModel> m_ownedVFModel;
};

} // namespace ZaVF::DesignCapture
