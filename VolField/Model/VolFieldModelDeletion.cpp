// How the user deletes a model: outright where the design keeps no history, else through the feature that made it.
#include "Platform/Host/Component/BrevantAssetAdapter.h"
#include "Platform/Host/DataModel/Segment.h"
#include "Platform/Host/Timeline/DeleteDcFeatureRequest.h"
#include "VolField/DesignCapture/DcVolFieldCreateModelBase.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Requests/VolFieldDeleteModelRequest.h"

namespace ZaVF {

// Accepts just a path that ends at this model; onProvideDeleteRequest repeats the test, so the two
// must change together.
bool VolFieldModel::onCanDelete(const Zo::ObjectPath& path) {
    return path.leaf() == this;
}

Zo::Request* VolFieldModel::onProvideDeleteRequest(const Zo::ObjectPath& path) {
    if (path.leaf() != this)
        return nullptr;
    Zo::Asset* asset = segment() ? segment()->asset() : nullptr;
    // Decided before the feature lookup: in direct modeling the request names the model itself,
    // and no create feature is searched for.
    if (const auto adapter = Za::BrevantAssetAdapter::queryAdapter(asset);
        adapter && adapter->isInDirectModelingEnvironment())
        return VolFieldDeleteModelRequest::make(asset, this);
    DesignCapture::DcVolFieldCreateModelBase* feature =
        DesignCapture::DcVolFieldCreateModelBase::findCreateFeatureForModel(this);
    // Null is a possible result even for a path that ends at this model.
    if (!feature)
        return nullptr;
    // The request targets the feature, not the model it made.
    return Za::DeleteDcFeatureRequest::make(asset, Zo::PassiveRef<Za::DesignCapture::DcFeature>(feature));
}

} // namespace ZaVF
