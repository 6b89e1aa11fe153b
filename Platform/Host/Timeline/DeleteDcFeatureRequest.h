/// The application's deletion of a timeline feature, as a request: the timeline rolls back over the feature and takes
/// it out with the data nodes that only it owns (`DcDesignFragment::deleteFeature`).
#pragma once

#include "Platform/Host/DataModel/PassiveRef.h"
#include "Platform/Host/DataModel/Request.h"

namespace Za {

namespace DesignCapture {
class DcFeature;
}

class DeleteDcFeatureRequest final : public Zo::Request {
public:
    static DeleteDcFeatureRequest* make(Zo::Asset* asset, const Zo::PassiveRef<DesignCapture::DcFeature>& feature);

private:
    DeleteDcFeatureRequest(Zo::Asset* asset, const Zo::PassiveRef<DesignCapture::DcFeature>& feature);
    ~DeleteDcFeatureRequest() override;

    /// An error for a feature that is gone or stands in no timeline.
    void onExecute(Zo::Status& status) override;

    Zo::PassiveRef<DesignCapture::DcFeature> m_feature;
};

} // namespace Za
