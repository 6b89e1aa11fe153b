#pragma once

#include <string>

namespace Zo {

/// Tells long work that the user wants it to stop. Safe on any thread.
class OperationInterrupter {
public:
    bool isCanceled() const;

    /// Set by the application; may be called from a signal handler.
    static void setCanceled(bool canceled);
};

/// Where the application hears how far long work has come.
class IIdleHandler {
public:
    virtual ~IIdleHandler() = default;

    /// Passes progress to the installed handler, if any. Safe on any thread: the handler gets one call at a time.
    static void tick(const std::wstring& text, int percent);
    static void install(IIdleHandler* handler);

protected:
    virtual void onTick(const std::wstring& text, int percent) = 0;
};

} // namespace Zo
