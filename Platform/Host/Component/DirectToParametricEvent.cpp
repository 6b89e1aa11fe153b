#include "Platform/Host/Component/DirectToParametricEvent.h"

#include "Platform/Host/Timeline/DcFeature.h"

namespace Za {

void DirectToParametricEvent::addBaseFeature(const Zo::StrongRef<DesignCapture::DcFeature>& feature) {
    if (feature)
        m_baseFeatures.push_back(feature);
}

// One per process, in the host's library, so that every add-in hears the same conversions.
DirectToParametricEventSource* DirectToParametricEventSource::get() {
    static DirectToParametricEventSource source;
    return &source;
}

} // namespace Za
