/// The feature half of the worker protocol. A feature that recomputes through a worker fills a fresh worker from its
/// data nodes, executes it with its range check, takes the data and results back and deletes it, on every compute.
#pragma once

#include "VolField/DesignCapture/DcVolFieldBase.h"
#include "VolField/Workers/VolFieldWorkerBase.h"

#include <memory>

namespace ZaVF::DesignCapture {

class DcVolFieldWorkerBase : public Persisted<DcVolFieldWorkerBase, DcVolFieldBase> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldWorkerBase",
                                    .guid = "3B1172F1-F82A-4F5C-B1E5-ADA5D74F124E",
                                    .isAbstract = true};
    using Persisted::Persisted;

    /// Copies the feature's persisted data into a fresh worker of the feature's own worker class.
    virtual void featureToWorker(VolFieldWorkerBase* worker) const = 0;
    /// Copies the worker's descriptions and results back into the feature's data nodes and references.
    virtual void workerToFeature(const VolFieldWorkerBase* worker) = 0;
    /// Takes what the run made, such as a new model, into the feature.
    virtual void postExecuteUpdateFeature(const VolFieldWorkerBase* /*worker*/) {}

protected:
    explicit DcVolFieldWorkerBase(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}

    /// The recompute road after the feature's own checks: nothing runs for a suppressed feature or a status that
    /// already holds an error. The data goes back into the feature whatever the run reported, so that a failed
    /// run keeps the feature's values and what the worker made.
    template <class Worker>
    void computeThroughWorker(Zo::Status& status) {
        if (suppressed() || !status.isOk())
            return;
        const std::unique_ptr<VolFieldWorkerBase> worker(Worker::make());
        featureToWorker(worker.get());
        worker->executeWithRangeCheck(false, status);
        workerToFeature(worker.get());
        postExecuteUpdateFeature(worker.get());
    }
};

} // namespace ZaVF::DesignCapture
