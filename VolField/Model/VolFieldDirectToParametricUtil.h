/// Listens for the conversion of a component that was modelled directly into one with a timeline: every valid model
/// of the component gets a base feature that records it, so that it lives in the timeline from then on, and every
/// invalid model leaves the design. One listener per process, armed by the first model that is made or read.
#pragma once

#include "Platform/Host/Component/DirectToParametricEvent.h"

namespace ZaVF {

class VolFieldDirectToParametricUtil final : public Za::DirectToParametricEventSite {
public:
    ~VolFieldDirectToParametricUtil() override;

    /// Nothing for a component without a models root. The models are listed before any is touched.
    void onEvent(Za::DirectToParametricEvent* event) override;
};

/// Makes the listener and subscribes it on the first call; later calls do nothing.
void ensureDirectToParametricListener();

} // namespace ZaVF
