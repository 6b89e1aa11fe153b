/// A design seen as components: its root occurrence, which the asset's root holds, and the root component.
#pragma once

#include <string>

namespace Zo {
class Asset;
}
namespace Za {
class BrevantComponent;
}

namespace Zo::Comp {

class ComponentInstance;

class ComponentAssetAdapter {
public:
    explicit ComponentAssetAdapter(Asset& asset) : m_asset(&asset) {}

    /// Gives an asset without a root a root component named `name` and its root occurrence. Without `timeline` the
    /// design is modelled directly (`Za::BrevantComponent::make`).
    static Za::BrevantComponent* makeRoot(Asset& asset, std::wstring name, bool timeline = true);

    /// Null when the asset's root is not an occurrence.
    ComponentInstance* rootComponentInstance() const;
    Za::BrevantComponent* rootComponent() const;

private:
    Asset* m_asset;
};

} // namespace Zo::Comp
