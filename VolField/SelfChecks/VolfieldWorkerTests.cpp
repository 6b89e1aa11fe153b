// The self-check of the lattice worker outside the timeline, and of the range check in front of every worker.
#include "Platform/Host/Base/Status.h"
#include "VolField/SelfChecks/SelfCheck.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"

#include <memory>

namespace ZaVF {

VF_SELF_CHECK(testVolFieldCreateLatticeWorker) {
    const std::unique_ptr<VolFieldCreateLatticeWorker> worker(VolFieldCreateLatticeWorker::make());
    VF_ASSERT(worker);
    const BaseModelDesc& baseModelDesc = worker->getBaseModelDesc();
    VF_ASSERT(baseModelDesc.getDensity() == ParameterDoubleValue(0.0));
    const DensityAlongCurveDesc& densityAlongCurveDesc = worker->getDensityAlongCurveDesc();
    VF_ASSERT(!densityAlongCurveDesc.isValid());
    const std::vector<DensityOffsetDesc>& densityOffsetDescs = worker->getDensityOffsetDescs();
    VF_ASSERT(densityOffsetDescs.empty());

    // Without a boundary body the worker refuses at once.
    Zo::Status status;
    worker->execute(false, status);
    VF_ASSERT(status.isError());

    /// Refuses its range, so that only the range check can fail it.
    class InvalidLatticeWorker final : public VolFieldCreateLatticeWorker {
    public:
        bool checkParameterRange() override { return false; }
    };
    InvalidLatticeWorker invalid;
    status.clear();
    invalid.executeWithRangeCheck(false, status);
    VF_ASSERT(status.isError());
}

} // namespace ZaVF
