#include "Platform/MeshKit/PROGRESS_MONITOR.h"

namespace HBQ {

bool PROGRESS_MONITOR::update(double overall) {
    if (overall != m_overall) {
        m_overall = overall;
        m_changed = true;
    }
    // The notifier is asked even without a change: it is where the host's interruption is heard.
    if (m_notify)
        m_notify->notify_progress_monitor_updated();
    return m_cancel;
}

} // namespace HBQ
