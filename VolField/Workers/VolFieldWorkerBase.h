/// A worker performs one operation on a model once: it is filled with value descriptions, executed, read back and
/// deleted. A timeline feature that recomputes through a worker fills a fresh one from its data nodes on every compute
/// (`DesignCapture::DcVolFieldWorkerBase`); a client fills one itself and hands it to a request.
#pragma once

#include "Platform/Host/Base/Object.h"
#include "Platform/Host/Base/Status.h"
#include "Platform/Host/Base/StrongRef.h"
#include "VolField/AddIn/VolFieldErrors.h"

#include <string>

namespace Za::DesignCapture {
class DcFeature;
}

namespace Zo {
class ObjectPath;
}

namespace ZaVF {

class VolFieldModel;

class VolFieldWorkerBase : public Zo::Implements<VolFieldWorkerBase, Zo::Object> {
public:
    ~VolFieldWorkerBase() override = default;

    /// Performs the operation; failures go into the status.
    virtual void execute(bool isPreview, Zo::Status& status) = 0;
    /// The timeline feature that records this worker's operation, filled from it; null when none was made.
    virtual Zo::StrongRef<Za::DesignCapture::DcFeature> makeDcFeature() = 0;
    /// Called once a feature under edit has taken this worker's data.
    virtual void onFeatureEditExecute(Za::DesignCapture::DcFeature* /*feature*/) {}
    /// Whether the worker's values are within range; a worker may set its own code when they are not.
    virtual bool checkParameterRange() { return true; }

    /// Executes only when the range check passes; otherwise the status gets the range-check code alone.
    void executeWithRangeCheck(bool isPreview, Zo::Status& status);

protected:
    /// The model that a worker is given by its path: the path's leaf; null when it is no model.
    static VolFieldModel* modelAt(const Zo::ObjectPath& path);

    std::string m_rangeCheckErrorCode = ErrorCode::GeneralRangeCheckError;
};

} // namespace ZaVF
