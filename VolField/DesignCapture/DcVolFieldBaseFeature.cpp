/*
 * Records an already existing model as a timeline feature and, at compute, checks that it can
 * still stand in the design. The feature is made with a reference to the model alone; the body
 * reference is filled in by the first compute that finds the model's body. Compute then follows a
 * chain from model to body to component to models root, where a missing link ends it with a
 * reported failure. The root is changed only after the last check has passed.
 */
#include "VolField/DesignCapture/DcVolFieldBaseFeature.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/AddIn/VolFieldUIResources.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <algorithm>

namespace ZaVF::DesignCapture {

Zo::StrongRefCreator<DcVolFieldBaseFeature>
DcVolFieldBaseFeature::make(const Zo::StrongRef<Za::DesignCapture::DcDesignFragment>& fragment,
                            const Zo::StrongRef<VolFieldModel>& model) {
    if (!fragment || !model)
        return nullptr;
    Zo::StrongRef<DcVolFieldBaseFeature> feature = new DcVolFieldBaseFeature(fragment->nodes());
    feature->setName(localizedString(stringTableName(), "FeatureVolumetricModelBase", "Volumetric Model Base Feature"));
    if (!feature->initVolumetricModelRef(model)) {
        // Not yet posted, the feature is in no timeline; the reference it made leaves the fragment with it.
        feature->removeReferences();
        return nullptr;
    }
    feature->postCreation();
    return feature;
}

std::wstring DcVolFieldBaseFeature::timelineIconPath() const {
    return iconSetVolFieldCreateLattice()->localPath(false) + L"/16x16.png";
}

void DcVolFieldBaseFeature::compute(Zo::Status& status) {
    DcVolFieldCreateModelBase::compute(status);
    // Without this return the code below would add a suppressed feature's model to the root again.
    if (suppressed())
        return;
    const FailureReport report(status, L"[Create Compute]");
    const Zo::StrongRef<VolFieldModel> model = getVolFieldModel(status);
    if (!model)
        return report.fail(L"Failed to create, Volumetric Model not found.", ErrorCode::VolumetricModelNotFound);
    const Zo::ObjectPath bodyPath = model->getBoundaryBodyObjectPath();
    if (bodyPath.empty())
        return report.fail(L"Failed to create, boundary body not found.", ErrorCode::BoundaryBodyNotFound);
    // The path is known to be non-empty here, so the reference can be made; one from an earlier
    // compute stays as it is.
    if (!boundaryBodyRef())
        initBoundaryBodyRef(bodyPath);
    auto* component = bodyPath.nearest<Za::BrevantComponent>();
    if (!component)
        return report.fail(L"Failed to create, parent component not found.", ErrorCode::FailedToCreateModel);
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::get(component);
    if (!root)
        return report.fail(L"Failed to create, parent models container not found.", ErrorCode::FailedToCreateModel);

    const Zo::Entity* body = bodyPath.leaf();
    const Zo::StrongRef<VolFieldModel> other = VolFieldModel::getVolFieldModelForBody(body);
    const std::vector<Zo::StrongRef<VolFieldModel>> models = root->getAllVolFieldModels();
    // Both tests leave out the feature's own model, which may already be in the root or be the one
    // found for the body. With A as the feature's model and A and B in the root, B using the body
    // makes this true, while A using it does not.
    const bool taken = (other && other != model) || std::ranges::any_of(models, [&](const auto& each) {
                           return each != model && each->checkIfUsingBoundaryBody(body);
                       });
    if (taken)
        return report.fail(L"Failed to create, boundary body already has a Volumetric Model.",
                           ErrorCode::BoundaryBodyAlreadyHasModel);

    // Keeps a model that is already in the root from being added a second time.
    if (!root->contains(model.get())) {
        root->addChild(model);
        model->induceRedraw();
    }
}

} // namespace ZaVF::DesignCapture
