/// Gives a body a custom model, whose field graph the client then builds and edits with the graph-editing requests,
/// and records the custom-model feature. On a body without a model the graph starts as the body's distance field
/// alone; on a body with one, the custom model starts as a copy of that model, which the feature keeps and gives
/// back when the timeline rolls back before it.
#pragma once

#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Host/DataModel/Request.h"
#include "VolField/DesignCapture/DcVolFieldCustomModel.h"

namespace ZaVF {

class VolFieldDirectCreateCustomModelRequest final : public Zo::Request {
public:
    struct Inputs {
        /// The solid or mesh body that is to carry the custom model.
        Zo::ObjectPath boundaryBody;
    };

    static VolFieldDirectCreateCustomModelRequest* make(Zo::Asset* asset, const Inputs& inputs);

    /// The feature that the last run made; null before, and after a run that failed.
    Zo::StrongRef<DesignCapture::DcVolFieldCustomModel> getVolFieldCustomModel() const { return m_customModel; }

protected:
    /// A run that fails leaves the body with the model that it had.
    void onExecute(Zo::Status& status) override;

private:
    explicit VolFieldDirectCreateCustomModelRequest(Zo::Asset* asset) : Request(asset) {}
    ~VolFieldDirectCreateCustomModelRequest() override = default;

    /// Gives the body its new model, from scratch or from the old one; false, reported, when it cannot.
    bool buildModel(const Zo::StrongRef<VolFieldModel>& model, const Zo::StrongRef<VolFieldModel>& old,
                    Zo::Status& status) const;
    /// Puts the model back under the models root of the body's component; false, reported, when it cannot.
    bool reparentModelToBoundaryBody(const Zo::StrongRef<VolFieldModel>& model, Zo::Status& status) const;

    Inputs m_inputs;
    Zo::StrongRef<DesignCapture::DcVolFieldCustomModel> m_customModel;
};

} // namespace ZaVF
