/*
 * Gathers meshes for export by having each registered factory make a provider for the component at
 * hand, and repeats this over the components of a whole design.
 */
#include "Platform/Host/Producer/BrevantProducer.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"

#include <mutex>

namespace Za::IBrevantProducer {
namespace {

struct Factories {
    std::mutex lock;
    std::vector<std::unique_ptr<KLVObjectsProviderFactory>> all;
};

// Made on the first call, so a factory can be registered from a static initializer in another
// source file, whatever the order.
Factories& factories() {
    static Factories registered;
    return registered;
}

} // namespace

void registerKLVObjectsProviderFactory(std::unique_ptr<KLVObjectsProviderFactory> factory) {
    if (!factory)
        return;
    const std::lock_guard guard(factories().lock);
    factories().all.push_back(std::move(factory));
}

ProvidedMeshes polygonMeshesOfComponent(BrevantComponent& component, const BrevantProducerOptions& options) {
    ProvidedMeshes meshes;
    // Held while the providers run, and the mutex is not recursive: a provider must not register a
    // factory or call back into this function.
    const std::lock_guard guard(factories().lock);
    for (const auto& factory : factories().all) {
        const std::unique_ptr<KLVObjectsProvider> provider = factory->createProvider();
        if (!provider)
            continue;
        // Options go in first, so that a provider can consult them while it makes its meshes.
        provider->setOptions(&options);
        provider->getPolygonMeshesFromComponent(&component, meshes);
    }
    return meshes;
}

ProvidedMeshes polygonMeshesOfDesign(Zo::Asset& asset, const BrevantProducerOptions& options) {
    ProvidedMeshes meshes;
    BrevantComponent* root = Zo::Comp::ComponentAssetAdapter(asset).rootComponent();
    // A design without a root component gives an empty list.
    if (!root)
        return meshes;
    std::vector<BrevantComponent*> components{root};
    for (BrevantComponent* child : root->getAllChildComponents())
        components.push_back(child);
    for (BrevantComponent* component : components)
        for (auto& mesh : polygonMeshesOfComponent(*component, options))
            meshes.push_back(std::move(mesh));
    return meshes;
}

} // namespace Za::IBrevantProducer
