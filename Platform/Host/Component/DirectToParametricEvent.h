/// The announcement that a component modelled directly has been given a timeline, to which add-ins answer with the
/// base features that record what they hold in the component.
#pragma once

#include "Platform/Host/Base/Event.h"
#include "Platform/Host/Base/StrongRef.h"

#include <vector>

namespace Za {

class BrevantComponent;

namespace DesignCapture {
class DcDesignFragment;
class DcFeature;
} // namespace DesignCapture

/// One component's conversion. Features that a site makes in the new fragment wait outside the timeline; those that
/// it hands over join it, in the order handed over, once every site has answered. The others are dropped.
class DirectToParametricEvent final : public Zo::Event {
public:
    DirectToParametricEvent(BrevantComponent* component, DesignCapture::DcDesignFragment* fragment)
        : m_component(component), m_fragment(fragment) {}

    BrevantComponent* component() const { return m_component; }
    /// The component's new, empty timeline.
    DesignCapture::DcDesignFragment* fragment() const { return m_fragment; }

    /// Hands over a feature made in the new fragment; a null one is ignored.
    void addBaseFeature(const Zo::StrongRef<DesignCapture::DcFeature>& feature);
    const std::vector<Zo::StrongRef<DesignCapture::DcFeature>>& baseFeatures() const { return m_baseFeatures; }

private:
    BrevantComponent* m_component;
    DesignCapture::DcDesignFragment* m_fragment;
    std::vector<Zo::StrongRef<DesignCapture::DcFeature>> m_baseFeatures;
};

class DirectToParametricEventSite : public Zo::EventSite {
public:
    virtual void onEvent(DirectToParametricEvent* /*event*/) {}
};

/// The one source of conversion events.
class DirectToParametricEventSource : public Zo::EventSource<DirectToParametricEventSite> {
public:
    static DirectToParametricEventSource* get();
};

} // namespace Za
