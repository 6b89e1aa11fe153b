/*
 * Keeps one table from action id to provider, and answers an action by looking up its provider and
 * calling it. A mutex guards the table during registration and lookup.
 */
#include "Platform/Host/DataModel/RequestProvider.h"

#include "Platform/Host/Base/Text.h"

#include <map>
#include <mutex>

namespace Zo::RequestProviderUtil {
namespace {

// Providers register as their libraries load, and are asked on the host's thread.
std::map<std::string, RequestProvider>& providers() {
    // Built on first use, so a library that registers while it loads finds the map whatever the
    // order of static initialization.
    static std::map<std::string, RequestProvider> registered;
    return registered;
}

std::mutex& providersLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

void registerActionProvider(const std::string& actionId, RequestProvider provider) {
    const std::lock_guard guard(providersLock());
    // A second registration under the same id replaces the first.
    providers()[actionId] = std::move(provider);
}

void fetchActionRequestsForAction(const std::string& actionId, Asset* asset,
                                  const std::shared_ptr<RequestContext>& context, RequestLists& out, Status& status) {
    // Copied under the lock and called after its release, so a provider may itself register or
    // fetch without a deadlock.
    RequestProvider provider;
    {
        const std::lock_guard guard(providersLock());
        if (const auto found = providers().find(actionId); found != providers().end())
            provider = found->second;
    }
    if (!provider)
        return status.addError(L"No requests carry out the action \"" + ToIString(actionId) + L"\".");
    provider(asset, context, out, status);
}

} // namespace Zo::RequestProviderUtil
