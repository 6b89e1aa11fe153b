/// The events through which other modules of the host tell every volumetric model that the display state changed
/// or that a derived design is being edited. An event raised off the user-interface thread is queued and delivered
/// there later.
#pragma once

#include "Platform/Host/Base/Event.h"

namespace ZaVF {

class VolFieldStateEvent : public Zo::Event {};

/// What listens to state events; every model does, from its construction on.
class VolFieldStateEventSite : public Zo::EventSite {
public:
    virtual void visibilityUpdate(VolFieldStateEvent* /*event*/) {}
    virtual void editingDerive(VolFieldStateEvent* /*event*/) {}

protected:
    VolFieldStateEventSite() = default;
};

class VolFieldStateEventSource final : public Zo::EventSource<VolFieldStateEventSite> {
public:
    using Handler = void (VolFieldStateEventSite::*)(VolFieldStateEvent*);

    static VolFieldStateEventSource* get();

    void fireVisibilityUpdate(VolFieldStateEvent* event) {
        fireEvent(&VolFieldStateEventSite::visibilityUpdate, event);
    }
    void fireEditingDerive(VolFieldStateEvent* event) { fireEvent(&VolFieldStateEventSite::editingDerive, event); }

private:
    VolFieldStateEventSource() = default;
    /// On the user-interface thread, hands the event to each site in turn; a site unsubscribed by an earlier one is
    /// skipped. Elsewhere, queues a copy of the event for the user-interface thread and returns at once.
    void fireEvent(Handler handler, VolFieldStateEvent* event);
};

} // namespace ZaVF
