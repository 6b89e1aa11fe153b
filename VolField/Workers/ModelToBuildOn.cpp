#include "VolField/Workers/ModelToBuildOn.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <algorithm>

namespace ZaVF {
namespace {

using ErrorCode::BoundaryBodyAlreadyHasModel;

/// Whether a model of the body's component, other than one the body lookup finds, already fills the body: a copy
/// in a derived design counts for the copy of its source body, which it may not have taken yet.
bool componentHasOtherModelOn(const Zo::ObjectPath& bodyPath, VolFieldModelType accepted) {
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::get(bodyPath.nearest<Za::BrevantComponent>());
    if (!root)
        return false;
    const auto models = root->getAllVolFieldModels();
    return std::ranges::any_of(models, [&](const Zo::StrongRef<VolFieldModel>& model) {
        return model->checkIfUsingBoundaryBody(bodyPath.leaf()) && model->getModelType() != accepted;
    });
}

} // namespace

bool refuseOtherModels(const FailureReport& report, const Zo::ObjectPath& bodyPath, VolFieldModelType accepted,
                       const ModelRefusals& refusals) {
    const Zo::Entity* body = bodyPath.leaf();
    if (!body)
        return true;
    const Zo::StrongRef<VolFieldModel> existing = VolFieldModel::getVolFieldModelForBody(body);
    if (existing && existing->getModelType() != accepted) {
        report.fail(refusals.bodyHasModel, BoundaryBodyAlreadyHasModel);
        return false;
    }
    if (componentHasOtherModelOn(bodyPath, accepted)) {
        report.fail(refusals.componentHasModel, BoundaryBodyAlreadyHasModel);
        return false;
    }
    return true;
}

Zo::StrongRef<VolFieldModel> modelToBuildOn(const FailureReport& report, const Zo::StrongRef<VolFieldModel>& created,
                                            const Zo::ObjectPath& bodyPath, VolFieldModelType accepted,
                                            const ModelRefusals& refusals) {
    if (created) {
        // A model that holds the other kind alone keeps its graph and takes this one in; any other starts again.
        if (!created->reinitialize(bodyPath, created->getModelType() != accepted)) {
            report.fail(L"Failed to reinitialize model.", ErrorCode::FailedToReinitializeModel);
            return nullptr;
        }
        return created;
    }
    if (const Zo::Entity* body = bodyPath.leaf()) {
        const Zo::StrongRef<VolFieldModel> existing = VolFieldModel::getVolFieldModelForBody(body);
        if (existing && existing->getModelType() != accepted) {
            report.fail(refusals.existingModel, BoundaryBodyAlreadyHasModel);
            return nullptr;
        }
    }
    Zo::StrongRef<VolFieldModel> model = VolFieldModel::ensureVolFieldModelForBodyPath(bodyPath);
    if (!model)
        report.fail(L"Failed to create model.", ErrorCode::FailedToCreateModel);
    return model;
}

} // namespace ZaVF
