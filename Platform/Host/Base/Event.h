#pragma once

#include <functional>
#include <vector>

namespace Zo {

namespace OS {
/// True on the thread that loaded the host, which is the one that may touch designs.
bool platformIsUIThread();
} // namespace OS

/// The base of what an event source hands to its sites.
class Event {
public:
    virtual ~Event() = default;
};

class EventSourceBase;

/// The base of a listener. Its subscriptions end when it does, and are not copied with it.
class EventSite {
public:
    virtual ~EventSite();

protected:
    EventSite() = default;
    EventSite(const EventSite&) {}
    EventSite& operator=(const EventSite&) { return *this; }

private:
    friend class EventSourceBase;
    std::vector<EventSourceBase*> m_sources;
};

/// The untyped half of `EventSource`.
class EventSourceBase {
public:
    EventSourceBase() = default;
    EventSourceBase(const EventSourceBase&) = delete;
    ~EventSourceBase();

protected:
    void add(EventSite* site);
    void remove(EventSite* site);
    void forEach(const std::function<void(EventSite&)>& action) const;

private:
    friend class EventSite;
    std::vector<EventSite*> m_sites;
};

/// Notifies sites in the order in which they subscribed. A handler may subscribe, unsubscribe and destroy sites.
template <class Site>
class EventSource : public EventSourceBase {
public:
    /// Subscribing twice is subscribing once.
    void subscribe(Site* site) { add(site); }
    void unsubscribe(Site* site) { remove(site); }

    void forEachSite(const std::function<void(Site&)>& action) const {
        forEach([&](EventSite& site) { action(static_cast<Site&>(site)); });
    }

    template <class EventType>
    void fire(void (Site::*handler)(EventType*), EventType* event) const {
        forEachSite([&](Site& site) { (site.*handler)(event); });
    }
};

/// Holds the deliveries that other threads ask for until the user-interface thread runs them.
namespace DelayedEventMgr {

void add(std::function<void()> delivery);
void fireAll();

} // namespace DelayedEventMgr
} // namespace Zo
