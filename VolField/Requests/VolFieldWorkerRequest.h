/// Runs one worker as an undoable change of the design: the single way by which a client performs a model
/// operation. Outside preview, with its create-feature flag set, the request records the operation as a timeline
/// feature (or writes it into the feature under edit), which the timeline then computes through a worker of its
/// own; in preview, or with the flag cleared, it executes the worker at once.
#pragma once

#include "Platform/Host/DataModel/Request.h"
#include "VolField/DesignCapture/DcVolFieldWorkerBase.h"
#include "VolField/Workers/VolFieldWorkerBase.h"

#include <memory>

namespace ZaVF {

class VolFieldWorkerRequest final : public Zo::Request {
public:
    /// Takes the worker, which must not be null; the request deletes it when it goes.
    static VolFieldWorkerRequest* make(Zo::Asset* asset, bool createFeature, VolFieldWorkerBase* worker);

    /// The feature whose data the worker is to replace; only read as the request runs.
    void setEditingFeature(DesignCapture::DcVolFieldWorkerBase* feature) { m_editingFeature = feature; }
    /// The feature that the request made; null when it made none.
    Za::DesignCapture::DcFeature* getCreatedFeature() const { return m_createdFeature.get(); }
    /// Still the request's own.
    VolFieldWorkerBase* worker() const { return m_worker.get(); }

protected:
    /// Neither recording branch passes the status on: a feature that is not made shows as no created feature, and
    /// a feature's failures go into its own status in the timeline.
    void onExecute(Zo::Status& status) override;

private:
    explicit VolFieldWorkerRequest(Zo::Asset* asset) : Request(asset) {}
    ~VolFieldWorkerRequest() override = default;

    bool m_createFeature = true;
    std::unique_ptr<VolFieldWorkerBase> m_worker;
    Zo::PassiveRef<DesignCapture::DcVolFieldWorkerBase> m_editingFeature;
    Zo::PassiveRef<Za::DesignCapture::DcFeature> m_createdFeature;
};

} // namespace ZaVF
