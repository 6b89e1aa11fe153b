/// A bar on standard error that shows how far long work has come, drawn only when standard error is a terminal.
#pragma once

#include "Platform/Host/Base/OperationInterrupter.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace Cli {

class ProgressBar final : public Zo::IIdleHandler {
public:
    /// Draws nothing unless standard error is a terminal. The host's progress ticks reach the bar while it lives.
    explicit ProgressBar(std::string label);
    ~ProgressBar() override;
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

private:
    void onTick(const std::wstring& text, int percent) override;
    void draw();

    std::string m_label;
    bool m_terminal;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::atomic<int> m_percent = 0;
    std::mutex m_drawing;
    /// Redraws a few times a second, so that the time goes on while no tick comes.
    std::jthread m_clock;
};

} // namespace Cli
