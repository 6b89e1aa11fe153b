/// How long work reports its progress, and hears that it should stop.
#pragma once

#include <atomic>

namespace HBQ {

class PROGRESS_MONITOR;

/// Told, on the working thread, each time the progress of its monitor changes.
class PROGRESS_MONITOR_CHANGE_NOTIFY {
public:
    virtual ~PROGRESS_MONITOR_CHANGE_NOTIFY() = default;
    PROGRESS_MONITOR* get_monitor() const { return m_monitor; }

protected:
    PROGRESS_MONITOR_CHANGE_NOTIFY() = default;
    PROGRESS_MONITOR_CHANGE_NOTIFY(const PROGRESS_MONITOR_CHANGE_NOTIFY&) = default;
    PROGRESS_MONITOR_CHANGE_NOTIFY& operator=(const PROGRESS_MONITOR_CHANGE_NOTIFY&) = default;

private:
    friend class PROGRESS_MONITOR;
    virtual void notify_progress_monitor_updated() = 0;
    PROGRESS_MONITOR* m_monitor = nullptr;
};

struct PROGRESS_STATUS {
    double overall = 0;
    double get_overall_progress() const { return overall; }
};

class PROGRESS_MONITOR {
public:
    PROGRESS_MONITOR() = default;
    /// The notifier is not owned, and must outlive the monitor's work.
    explicit PROGRESS_MONITOR(PROGRESS_MONITOR_CHANGE_NOTIFY* notify) : m_notify(notify) {
        if (notify)
            notify->m_monitor = this;
    }
    PROGRESS_MONITOR(const PROGRESS_MONITOR&) = delete;
    PROGRESS_MONITOR& operator=(const PROGRESS_MONITOR&) = delete;

    /// Called by the work, with its overall progress from 0 to 1. Returns whether it should stop.
    bool update(double overall);
    bool progress_changed() const { return m_changed; }
    void get_progress(PROGRESS_STATUS& status) {
        status.overall = m_overall;
        m_changed = false;
    }

    void request_cancel() { m_cancel = true; }
    bool is_cancel_requested() const { return m_cancel; }

private:
    PROGRESS_MONITOR_CHANGE_NOTIFY* m_notify = nullptr;
    double m_overall = 0;
    bool m_changed = false;
    std::atomic<bool> m_cancel = false;
};

/// Progress of part of a piece of work: maps its own 0 to 1 onto [begin, end] of the whole. Null monitors are fine.
class PROGRESS_SPAN {
public:
    PROGRESS_SPAN(PROGRESS_MONITOR* monitor, double begin, double end)
        : m_monitor(monitor), m_begin(begin), m_end(end) {}
    /// Returns whether the work should stop.
    bool update(double fraction) const {
        return m_monitor && m_monitor->update(m_begin + (m_end - m_begin) * fraction);
    }
    bool canceled() const { return m_monitor && m_monitor->is_cancel_requested(); }

private:
    PROGRESS_MONITOR* m_monitor;
    double m_begin, m_end;
};

} // namespace HBQ
