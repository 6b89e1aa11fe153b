/*
 * Builds the top of a design and finds it again. The asset's root is an occurrence and the root
 * component is what it targets, so both lookups cast at run time and give null for an empty asset.
 */
#include "Platform/Host/Component/ComponentAssetAdapter.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcUtility.h"

namespace Zo::Comp {

Za::BrevantComponent* ComponentAssetAdapter::makeRoot(Asset& asset, std::wstring name, bool timeline) {
    auto component = Za::BrevantComponent::make(asset.segment(), std::move(name), timeline);
    // From here the asset holds the occurrence and the occurrence holds the component, which keeps
    // the returned pointer valid once the local reference is gone.
    asset.setRoot(ComponentInstance::makeRoot(*component));
    if (timeline)
        Za::DesignCapture::DcUtility::setRootFragment(*component->fragment());
    return component.get();
}

ComponentInstance* ComponentAssetAdapter::rootComponentInstance() const {
    return dynamic_cast<ComponentInstance*>(m_asset->root().get());
}

Za::BrevantComponent* ComponentAssetAdapter::rootComponent() const {
    const ComponentInstance* root = rootComponentInstance();
    return root ? dynamic_cast<Za::BrevantComponent*>(root->targetComponent()) : nullptr;
}

} // namespace Zo::Comp
