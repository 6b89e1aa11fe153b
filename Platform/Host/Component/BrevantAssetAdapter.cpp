/*
 * Finds a design's root component and converts a directly modelled design to one with timelines.
 * The root's fragment alone decides which kind a design is, so conversion refuses once the root
 * has one.
 */
#include "Platform/Host/Component/BrevantAssetAdapter.h"

#include "Platform/Host/Base/Status.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/Component/DirectToParametricEvent.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcUtility.h"

#include <vector>

namespace Za {

std::optional<BrevantAssetAdapter> BrevantAssetAdapter::queryAdapter(Zo::Asset* asset) {
    BrevantComponent* root = asset ? Zo::Comp::ComponentAssetAdapter(*asset).rootComponent() : nullptr;
    if (!root)
        return std::nullopt;
    return BrevantAssetAdapter(asset, root);
}

bool BrevantAssetAdapter::isInDirectModelingEnvironment() const {
    return m_root->fragment() == nullptr;
}

bool BrevantAssetAdapter::convertToParametric(Zo::Status& status) const {
    if (!isInDirectModelingEnvironment()) {
        status.addError(L"The design has a timeline already.");
        return false;
    }
    // Collected before any event fires, so a component placed by a listener during conversion is
    // not visited.
    std::vector<BrevantComponent*> components{m_root};
    for (BrevantComponent* child : m_root->getAllChildComponents())
        components.push_back(child);
    for (BrevantComponent* component : components) {
        // A component below the root may have a timeline already and keeps it.
        if (component->fragment())
            continue;
        DesignCapture::DcDesignFragment* fragment = component->makeFragment();
        if (component == m_root)
            DesignCapture::DcUtility::setRootFragment(*fragment);
        // The order matters: the fragment holds new features before listeners run, and admits the
        // base features they handed over only after the event returns.
        fragment->holdNewFeatures();
        DirectToParametricEvent event(component, fragment);
        DirectToParametricEventSource::get()->fire(&DirectToParametricEventSite::onEvent, &event);
        fragment->admit(event.baseFeatures());
    }
    return true;
}

} // namespace Za
