/// Deletes volumetric models outright, leaving no timeline record: what deleting a model does in a design modelled
/// directly. A model that is the last of its models root takes the root along; the others leave their root alone.
#pragma once

#include "Platform/Host/DataModel/Request.h"

#include <vector>

namespace ZaVF {

class VolFieldModel;

class VolFieldDeleteModelRequest final : public Zo::Request {
public:
    /// The design owns the models; the request only names them. Null entries are skipped.
    static VolFieldDeleteModelRequest* make(Zo::Asset* asset, const std::vector<VolFieldModel*>& models);
    static VolFieldDeleteModelRequest* make(Zo::Asset* asset, VolFieldModel* model);

protected:
    VolFieldDeleteModelRequest(Zo::Asset* asset, std::vector<VolFieldModel*> models)
        : Request(asset), m_models(std::move(models)) {}
    ~VolFieldDeleteModelRequest() override;

    /// The models in order, each counted in its root as it comes; stops at the first that cannot go, and those before
    /// it stay deleted. A model outside any root cannot go.
    void onExecute(Zo::Status& status) override;

private:
    std::vector<VolFieldModel*> m_models;
};

} // namespace ZaVF
