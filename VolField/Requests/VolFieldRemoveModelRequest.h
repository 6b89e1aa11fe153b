/// Removes a model parametrically: records a "Remove Volumetric Model" feature for it, which the timeline computes
/// before the request ends.
#pragma once

#include "Platform/Host/DataModel/Request.h"
#include "VolField/Model/VolFieldModel.h"

namespace ZaVF {

class VolFieldRemoveModelRequest final : public Zo::Request {
public:
    static VolFieldRemoveModelRequest* make(Zo::Asset* asset, const Zo::StrongRef<VolFieldModel>& model);

protected:
    /// "Failed to remove model." and "[Remove]" when no feature could be made: no model, a model out of the design,
    /// or a status that already holds an error.
    void onExecute(Zo::Status& status) override;

private:
    explicit VolFieldRemoveModelRequest(Zo::Asset* asset) : Request(asset) {}
    ~VolFieldRemoveModelRequest() override = default;

    Zo::StrongRef<VolFieldModel> m_model;
};

} // namespace ZaVF
