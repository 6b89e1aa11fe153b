/*
 * Keeps one process-wide stop flag and one progress handler, the latter behind a mutex.
 */
#include "Platform/Host/Base/OperationInterrupter.h"

#include <atomic>
#include <mutex>

namespace Zo {
namespace {

std::atomic<bool> cancelRequested;
std::mutex idleMutex;
IIdleHandler* idleHandler = nullptr;

} // namespace

bool OperationInterrupter::isCanceled() const {
    return cancelRequested;
}

void OperationInterrupter::setCanceled(bool canceled) {
    cancelRequested = canceled;
}

void IIdleHandler::tick(const std::wstring& text, int percent) {
    // Held through onTick, so install waits for a running call to end, and a handler must not call
    // tick or install itself.
    const std::lock_guard lock(idleMutex);
    if (idleHandler)
        idleHandler->onTick(text, percent);
}

void IIdleHandler::install(IIdleHandler* handler) {
    const std::lock_guard lock(idleMutex);
    idleHandler = handler;
}

} // namespace Zo
