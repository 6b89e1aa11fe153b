/// What a derived-component feature tells as it finishes a compute: the objects that it copied into the deriving
/// design complete what they could not do while the copying went on, such as finding their derived bodies.
#pragma once

#include "Platform/Host/Base/Event.h"

namespace Za::DesignCapture {

class DcDerivedComponentFeature;

class DeriveFeatureEvent : public Zo::Event {
public:
    explicit DeriveFeatureEvent(DcDerivedComponentFeature* feature) : m_feature(feature) {}
    /// The feature that computed.
    DcDerivedComponentFeature* feature() const { return m_feature; }

private:
    DcDerivedComponentFeature* m_feature;
};

class DeriveFeatureEventSite : public Zo::EventSite {
public:
    /// Every derive feature of every design tells every site; a site looks at `event->feature()`.
    virtual void onDeriveFeatureComputed(DeriveFeatureEvent* /*event*/) {}
};

/// The one source of derive-feature events.
class DeriveFeatureEventSource : public Zo::EventSource<DeriveFeatureEventSite> {
public:
    static DeriveFeatureEventSource* get();
};

} // namespace Za::DesignCapture
