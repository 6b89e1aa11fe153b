/// The opening checks that the workers which put a graph into a body's model share: a body takes a graph of one kind
/// only into a model that holds the other kind alone, and the model to build on is the one the feature holds, the
/// body's own, or a new one.
#pragma once

#include "VolField/Model/VolFieldModel.h"
#include "VolField/Workers/FailureReport.h"

namespace ZaVF {

/// What a worker says when the body already has a model that does not take its graph in.
struct ModelRefusals {
    /// The body's own model.
    const wchar_t* bodyHasModel;
    /// Another model of the body's component that fills the body.
    const wchar_t* componentHasModel;
    /// The body's own model, found when there is no model to rebuild.
    const wchar_t* existingModel;
};

/// False, after reporting, when the body, or a model of its component that fills it, has a model of a type other
/// than `accepted`.
bool refuseOtherModels(const FailureReport& report, const Zo::ObjectPath& bodyPath, VolFieldModelType accepted,
                       const ModelRefusals& refusals);

/// The model to build on: `created`, moved onto the body, and starting from nothing unless it holds `accepted` alone;
/// else the body's model when it holds `accepted` alone, or a new one. Null after a failure, which is reported.
Zo::StrongRef<VolFieldModel> modelToBuildOn(const FailureReport& report, const Zo::StrongRef<VolFieldModel>& created,
                                            const Zo::ObjectPath& bodyPath, VolFieldModelType accepted,
                                            const ModelRefusals& refusals);

} // namespace ZaVF
