/// The timeline feature "Volumetric Model Base Feature": a model that was there when its component, modelled directly
/// until then, was given a timeline. The feature has no inputs and no worker. Its compute checks that the model, its
/// body, its component and its models root are still there and that no other model fills the body, and puts the model
/// back into its root when it is missing there; the creating base rolls the model out of the design and back.
#pragma once

#include "VolField/DesignCapture/DcVolFieldCreateModelBase.h"

#include <string>

namespace Za::DesignCapture {
class DcDesignFragment;
}

namespace ZaVF::DesignCapture {

class DcVolFieldBaseFeature final : public Persisted<DcVolFieldBaseFeature, DcVolFieldCreateModelBase> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldBaseFeature",
                                    .guid = "FFC4C011-2D26-463B-849D-89EDDDAE1001"};
    using Persisted::Persisted;

    /// A feature in the fragment that records the model; null, leaving nothing behind, for a null fragment or model.
    static Zo::StrongRefCreator<DcVolFieldBaseFeature>
    make(const Zo::StrongRef<Za::DesignCapture::DcDesignFragment>& fragment, const Zo::StrongRef<VolFieldModel>& model);

    /// The create-lattice feature's icon.
    std::wstring timelineIconPath() const override;

    /// A suppressed feature leaves its model out of the design, where the roll back before the compute put it.
    void compute(Zo::Status& status) override;
    void featureToWorker(VolFieldWorkerBase* /*worker*/) const override {}
    void workerToFeature(const VolFieldWorkerBase* /*worker*/) override {}

private:
    explicit DcVolFieldBaseFeature(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes, true) {}
};

} // namespace ZaVF::DesignCapture
