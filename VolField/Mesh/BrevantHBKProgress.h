/// Passes the mesh kit's progress to the host as a percentage, and the user's interruption back as a cancel.
#pragma once

#include "Platform/Host/Base/OperationInterrupter.h"
#include "Platform/MeshKit/PROGRESS_MONITOR.h"

namespace ZaVF {

class BrevantHBKProgress final : public HBQ::PROGRESS_MONITOR_CHANGE_NOTIFY {
public:
    explicit BrevantHBKProgress(Zo::OperationInterrupter* interrupter = nullptr) : m_interrupter(interrupter) {}
    BrevantHBKProgress(const BrevantHBKProgress&) = default;
    BrevantHBKProgress& operator=(const BrevantHBKProgress&) = default;

    /// Work in several steps reports each step's progress as its share of the whole.
    void SetOuterSteps(int count) { m_outerStepCount = count; }
    void StepOuter() { ++m_outerStep; }

private:
    void notify_progress_monitor_updated() override;

    int m_outerStepCount = 1;
    int m_outerStep = 0;
    Zo::OperationInterrupter* m_interrupter = nullptr;
};

} // namespace ZaVF
