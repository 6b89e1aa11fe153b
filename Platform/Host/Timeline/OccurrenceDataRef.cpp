/*
 * Refers to a component occurrence by storing its path as both context and target, and follows the
 * occurrence's transform by overriding which entity is observed.
 */
#include "Platform/Host/Timeline/OccurrenceDataRef.h"

#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcFeature.h"

namespace Za::ET {

Zo::StrongRef<OccurrenceDataRef> OccurrenceDataRef::make(DesignCapture::DcFeature* owner,
                                                         const Zo::Comp::OccurrencePath& occurrence) {
    DesignCapture::DcDesignFragment* fragment = owner ? owner->designFragment() : nullptr;
    if (!fragment || !occurrence.objectPath().leaf())
        return nullptr;
    // The object is complete before attach runs, so the virtual call made from there reaches the
    // observedEntity below.
    Zo::StrongRef<OccurrenceDataRef> reference = new OccurrenceDataRef(fragment->nodes());
    reference->attach(owner, occurrence.objectPath(), occurrence.objectPath());
    return reference;
}

Zo::ObjectPath OccurrenceDataRef::path() const {
    Zo::ObjectPath path;
    // The result can be ignored: on failure the path is left empty.
    getTargetObjectPath(path);
    return path;
}

Zo::Entity* OccurrenceDataRef::observedEntity() const {
    // A broken path is emptied first, so no entity is searched for on a partial one.
    Zo::ObjectPath path;
    getTargetObjectPath(path);
    return path.nearest<Zo::Comp::ComponentInstance>();
}

} // namespace Za::ET
