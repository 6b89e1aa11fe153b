/*
 * Chooses, for the one worker it owns, between writing it to a timeline feature and executing it
 * directly.
 */
#include "VolField/Requests/VolFieldWorkerRequest.h"

namespace ZaVF {

VolFieldWorkerRequest* VolFieldWorkerRequest::make(Zo::Asset* asset, bool createFeature, VolFieldWorkerBase* worker) {
    auto* request = new VolFieldWorkerRequest(asset);
    request->m_createFeature = createFeature;
    request->m_worker.reset(worker);
    return request;
}

void VolFieldWorkerRequest::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    if (!status.isOk())
        return;
    // Preview wins over the flag: with both true, the worker is executed and no feature is made.
    if (!isPreview() && m_createFeature) {
        // Null when no feature was set or it has since gone; a new feature is made then.
        if (DesignCapture::DcVolFieldWorkerBase* feature = m_editingFeature.get()) {
            feature->workerToFeature(m_worker.get());
            m_worker->onFeatureEditExecute(feature);
            return;
        }
        m_createdFeature = m_worker->makeDcFeature().get();
        return;
    }
    m_worker->execute(isPreview(), status);
}

} // namespace ZaVF
