/*
 * Keeps one terminal line current from two sources: the host's ticks, which bring a new
 * percentage, and a clock thread, which redraws about four times a second. Both go through the
 * same locked drawing routine, so their output never mixes. Without a terminal neither source is
 * set up.
 */
#include "Cli/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace Cli {

ProgressBar::ProgressBar(std::string label) : m_label(std::move(label)), m_terminal(isatty(STDERR_FILENO) == 1) {
    if (!m_terminal)
        return;
    Zo::IIdleHandler::install(this);
    m_clock = std::jthread([this](std::stop_token stop) {
        while (!stop.stop_requested()) {
            draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });
}

ProgressBar::~ProgressBar() {
    if (!m_terminal)
        return;
    // Both sources must end before the line is erased, or a late redraw would bring the bar back.
    // The join can wait out one sleep of 250 ms.
    Zo::IIdleHandler::install(nullptr);
    m_clock.request_stop();
    m_clock.join();
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
}

void ProgressBar::onTick(const std::wstring& /*text*/, int percent) {
    m_percent = std::clamp(percent, 0, 100);
    draw();
}

void ProgressBar::draw() {
    const std::lock_guard lock(m_drawing);
    constexpr int width = 30;
    const int percent = m_percent;
    // Rounded down to whole cells: 50 percent fills 15 of 30, 99 percent fills 29.
    const int filled = percent * width / 100;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    std::fprintf(stderr, "\r\033[K%s [%s%s] %3d%% %.0f s", m_label.c_str(), std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), percent, seconds);
    std::fflush(stderr);
}

} // namespace Cli
