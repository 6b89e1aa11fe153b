/*
 * Forwards changed progress to the host's idle handler and turns the user's interruption into a
 * cancel request.
 */
#include "VolField/Mesh/BrevantHBKProgress.h"

namespace ZaVF {

void BrevantHBKProgress::notify_progress_monitor_updated() {
    HBQ::PROGRESS_MONITOR* monitor = get_monitor();
    if (!monitor)
        return;
    if (monitor->progress_changed()) {
        HBQ::PROGRESS_STATUS status;
        monitor->get_progress(status);
        // Halfway through the second of two steps, (1 + 0.5) * 100 / 2 gives 75.
        const double percent = (m_outerStep + status.get_overall_progress()) * 100.0 / m_outerStepCount;
        Zo::IIdleHandler::tick(L"", int(percent));
    }
    // Checked even when the progress has not changed.
    if (m_interrupter && m_interrupter->isCanceled())
        monitor->request_cancel();
}

} // namespace ZaVF
