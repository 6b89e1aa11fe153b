/*
 * Carries a component's models over when it gains a timeline: one static listener, subscribed
 * once, receives the event, drops the invalid models and hands the event a base feature for each
 * valid one for which a feature can be made.
 */
#include "VolField/Model/VolFieldDirectToParametricUtil.h"

#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/DesignCapture/DcVolFieldBaseFeature.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"

namespace ZaVF {

VolFieldDirectToParametricUtil::~VolFieldDirectToParametricUtil() {
    Za::DirectToParametricEventSource::get()->unsubscribe(this);
}

void VolFieldDirectToParametricUtil::onEvent(Za::DirectToParametricEvent* event) {
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::get(event->component());
    if (!root)
        return;
    // The list holds strong references, so a model removed below stays alive until the loop is
    // done with it.
    for (const Zo::StrongRef<VolFieldModel>& model : root->getAllVolFieldModels()) {
        if (!model->isValid().empty()) {
            // The last model takes its root along, as a component without models keeps none.
            const Zo::StrongRef<VolFieldModelsRoot> parent = model->getParentModelsRoot();
            // The count is read afresh for each model. With two invalid models and no others, the
            // first sees 2 and leaves alone; the second sees 1 and the root goes.
            if (parent && parent->getVolFieldModelCount() == 1)
                parent->remove();
            else
                model->removeFromParent();
            continue;
        }
        if (Zo::StrongRef<DesignCapture::DcVolFieldBaseFeature> feature =
                DesignCapture::DcVolFieldBaseFeature::make(event->fragment(), model))
            event->addBaseFeature(feature);
    }
}

void ensureDirectToParametricListener() {
    // The source is made first, so that it outlives the listener, whose end unsubscribes it.
    static VolFieldDirectToParametricUtil* const listener = [] {
        Za::DirectToParametricEventSource* source = Za::DirectToParametricEventSource::get();
        static VolFieldDirectToParametricUtil instance;
        source->subscribe(&instance);
        return &instance;
    }();
    (void)listener;
}

} // namespace ZaVF
