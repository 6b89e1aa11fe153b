/// A design as the application models it: directly, where no component keeps a timeline, or parametrically, where
/// each component records its operations in its own timeline (`BrevantComponent::fragment`). A design that is
/// modelled directly can be converted once; saving and opening keep the design as it is.
#pragma once

#include <optional>

namespace Zo {
class Asset;
class Status;
} // namespace Zo

namespace Za {

class BrevantComponent;

class BrevantAssetAdapter {
public:
    /// The adapter of a design; none for an asset without a root component.
    static std::optional<BrevantAssetAdapter> queryAdapter(Zo::Asset* asset);

    Zo::Asset* asset() const { return m_asset; }
    BrevantComponent* rootComponent() const { return m_root; }

    /// True while the design is modelled directly: its root component keeps no timeline.
    bool isInDirectModelingEnvironment() const;

    /// Gives the root component and every component below it that is modelled directly a timeline, one component
    /// after the other, root first, and announces each to `DirectToParametricEventSource`; the base features handed
    /// over join the new timeline and compute before the transaction ends. Run inside a request. False, with an
    /// error and nothing changed, for a design that has a timeline already.
    bool convertToParametric(Zo::Status& status) const;

private:
    BrevantAssetAdapter(Zo::Asset* asset, BrevantComponent* root) : m_asset(asset), m_root(root) {}

    Zo::Asset* m_asset;
    BrevantComponent* m_root;
};

} // namespace Za
