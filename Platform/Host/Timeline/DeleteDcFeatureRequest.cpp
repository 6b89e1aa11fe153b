/*
 * Carries a feature's deletion as a request: the factory stores a passive reference, and execution
 * resolves it, looks up the feature's fragment and leaves the removal to that fragment.
 */
#include "Platform/Host/Timeline/DeleteDcFeatureRequest.h"

#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcFeature.h"

namespace Za {

DeleteDcFeatureRequest* DeleteDcFeatureRequest::make(Zo::Asset* asset,
                                                     const Zo::PassiveRef<DesignCapture::DcFeature>& feature) {
    return new DeleteDcFeatureRequest(asset, feature);
}

DeleteDcFeatureRequest::DeleteDcFeatureRequest(Zo::Asset* asset,
                                               const Zo::PassiveRef<DesignCapture::DcFeature>& feature)
    : Request(asset), m_feature(feature) {}

DeleteDcFeatureRequest::~DeleteDcFeatureRequest() = default;

void DeleteDcFeatureRequest::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    DesignCapture::DcFeature* feature = m_feature.get();
    // The feature is looked up at execution, since it may have gone after the request was made. A
    // gone feature and one outside a timeline both end in the null fragment tested below.
    DesignCapture::DcDesignFragment* fragment = feature ? feature->designFragment() : nullptr;
    if (!fragment)
        return status.addError(L"The feature to delete is in no timeline.");
    fragment->deleteFeature(*feature);
}

} // namespace Za
