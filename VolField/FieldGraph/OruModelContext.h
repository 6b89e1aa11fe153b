/// The kernel objects of one volumetric model, bundled so that graph code works without the model entity. A record
/// made from a model is a live view of its graphs; copies share everything. It keeps the store alive, not the model.
#pragma once

#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Kernel/Graph/Context.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"
#include "VolField/OruInterop/OruRefStore.h"

#include <memory>

namespace ZaVF {

struct OruModelContext {
    std::shared_ptr<orusdk::Context> context;
    std::shared_ptr<orusdk::TexturedLatticeVolume> volume;
    Zo::StrongRef<OruRefStore> refStore;
    /// The occurrence path of the component that owns the model; empty in a clone.
    Zo::ObjectPath parentComponentPath;

    bool isValid() const { return context && volume && refStore; }

    /// An independent copy of the kernel state that shares only the reference store, so that what is done to it
    /// never reaches the model. The empty record when this one is invalid or its state does not rebuild into
    /// exactly one textured lattice volume.
    OruModelContext clone() const;
};

} // namespace ZaVF
