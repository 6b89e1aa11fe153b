/// Names one of the fields that a volume reads from its graphs.
#pragma once

#include "Platform/Kernel/Graph/NodeDescription.h"

namespace orusdk {

struct ChannelDescriptor {
    std::string_view name; ///< Stored in designs.
    PinType type;

    // In the volume graph.
    static constexpr ChannelDescriptor boundary_sdf() { return {"boundary_sdf", PinType::Scalar}; }
    static constexpr ChannelDescriptor color() { return {"color", PinType::Color}; }
    static constexpr ChannelDescriptor lattice_density() { return {"lattice_density", PinType::Scalar}; }
    static constexpr ChannelDescriptor lattice_cellmapping() { return {"lattice_cellmapping", PinType::Vector}; }
    static constexpr ChannelDescriptor voltex_density() { return {"voltex_density", PinType::Scalar}; }
    static constexpr ChannelDescriptor voltex_cellmapping() { return {"voltex_cellmapping", PinType::Vector}; }

    // In the cell graph.
    static constexpr ChannelDescriptor lattice_cellshape() { return {"lattice_cellshape", PinType::Scalar}; }
    static constexpr ChannelDescriptor voltex_cellshape() { return {"voltex_cellshape", PinType::Scalar}; }

    bool operator==(const ChannelDescriptor&) const = default;
};

} // namespace orusdk
