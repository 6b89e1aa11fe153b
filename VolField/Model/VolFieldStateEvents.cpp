#include "VolField/Model/VolFieldStateEvents.h"

#include <memory>

namespace ZaVF {

VolFieldStateEventSource* VolFieldStateEventSource::get() {
    static VolFieldStateEventSource source;
    return &source;
}

void VolFieldStateEventSource::fireEvent(Handler handler, VolFieldStateEvent* event) {
    if (!Zo::OS::platformIsUIThread() && event) {
        // The queued delivery owns its copy: the caller's event may be gone by the time it runs.
        auto copy = std::make_shared<VolFieldStateEvent>(*event);
        Zo::DelayedEventMgr::add([this, handler, copy] { fireEvent(handler, copy.get()); });
        return;
    }
    fire(handler, event);
}

} // namespace ZaVF
