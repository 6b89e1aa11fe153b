/*
 * Keeps listeners and sources linked in both directions, so that whichever is destroyed first
 * removes itself from the other. Deliveries queued from other threads wait behind a mutex until
 * fireAll runs them; the subscription lists have no lock.
 */
#include "Platform/Host/Base/Event.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace Zo {
namespace {

const std::thread::id uiThread = std::this_thread::get_id();

std::mutex delayedMutex;
std::vector<std::function<void()>> delayedDeliveries;

} // namespace

bool OS::platformIsUIThread() {
    return std::this_thread::get_id() == uiThread;
}

EventSite::~EventSite() {
    for (EventSourceBase* source : m_sources)
        std::erase(source->m_sites, this);
}

EventSourceBase::~EventSourceBase() {
    for (EventSite* site : m_sites)
        std::erase(site->m_sources, this);
}

void EventSourceBase::add(EventSite* site) {
    if (std::ranges::find(m_sites, site) != m_sites.end())
        return;
    m_sites.push_back(site);
    site->m_sources.push_back(this);
}

void EventSourceBase::remove(EventSite* site) {
    std::erase(m_sites, site);
    std::erase(site->m_sources, this);
}

void EventSourceBase::forEach(const std::function<void(EventSite&)>& action) const {
    // Walks a copy because handlers may change the list. The second search skips sites removed
    // meanwhile, without touching their memory; sites added meanwhile wait for the next event.
    for (EventSite* site : std::vector(m_sites))
        if (std::ranges::find(m_sites, site) != m_sites.end())
            action(*site);
}

void DelayedEventMgr::add(std::function<void()> delivery) {
    const std::lock_guard lock(delayedMutex);
    delayedDeliveries.push_back(std::move(delivery));
}

void DelayedEventMgr::fireAll() {
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(delayedMutex);
        // Swapped out under the lock but run without it, so a delivery may call add; what it adds
        // waits for the next fireAll.
        due.swap(delayedDeliveries);
    }
    for (const auto& delivery : due)
        delivery();
}

} // namespace Zo
