/// The host's exporter side: when a design is written to a file, modules may hand it polygon meshes to write in place
/// of bodies, through the providers that their factories make.
#pragma once

#include "Platform/Host/DataModel/PassiveRef.h"
#include "Platform/Translation/PolygonMesh.h"

#include <memory>
#include <vector>

namespace Zo {
class Asset;
}

namespace Za {

class BrevantComponent;

/// How the user asked a design to be exported.
class BrevantProducerOptions {
public:
    virtual ~BrevantProducerOptions() = default;
    /// Whether the meshes that modules provide are written; off, the bodies are written as they are.
    virtual bool includeProvidedMeshes() const { return m_includeProvidedMeshes; }
    void setIncludeProvidedMeshes(bool include) { m_includeProvidedMeshes = include; }

private:
    bool m_includeProvidedMeshes = true;
};

/// A mesh that a module hands the exporter, and the body that it is written in place of.
struct ProvidedMesh {
    std::unique_ptr<KLV::IPolygonMesh> mesh;
    /// Null for a mesh that is written besides the bodies.
    Zo::PassiveRef<Zo::Entity> replaces;
};
using ProvidedMeshes = std::vector<ProvidedMesh>;

/// One export's source of meshes. The options outlive it.
class KLVObjectsProvider {
public:
    virtual ~KLVObjectsProvider() = default;
    virtual void setOptions(const BrevantProducerOptions* options) { m_options = options; }
    const BrevantProducerOptions* options() const { return m_options; }
    /// Appends the meshes for the component, placed in the design's coordinates; the exporter owns them.
    virtual void getPolygonMeshesFromComponent(BrevantComponent* component, ProvidedMeshes& meshes) = 0;

private:
    const BrevantProducerOptions* m_options = nullptr;
};

class KLVObjectsProviderFactory {
public:
    virtual ~KLVObjectsProviderFactory() = default;
    /// A new provider without options.
    virtual std::unique_ptr<KLVObjectsProvider> createProvider() const = 0;
};

namespace IBrevantProducer {

/// The exporter keeps the factory until the process ends.
void registerKLVObjectsProviderFactory(std::unique_ptr<KLVObjectsProviderFactory> factory);

/// What every registered provider gives for the component, in the order in which the factories were registered.
ProvidedMeshes polygonMeshesOfComponent(BrevantComponent& component, const BrevantProducerOptions& options);
/// The same for every component of the design, the root first, each component once however often it is placed.
ProvidedMeshes polygonMeshesOfDesign(Zo::Asset& asset, const BrevantProducerOptions& options);

} // namespace IBrevantProducer
} // namespace Za
