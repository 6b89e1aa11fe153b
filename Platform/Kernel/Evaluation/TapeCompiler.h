/// Internal to the kernel: from graphs to a tape, with every reference resolved on the calling thread.
#pragma once

#include "Platform/Kernel/Volumes/OruVolume.h"

namespace orusdk {

/// One channel over its graph's own space. Fails while the channel is unfed.
Result<FieldRef> compileChannel(const FieldGraph& graph, const ChannelDescriptor& channel);

/// The smallest cell size of the lattice mapping when it is a chain of transforms, else 1.
double latticeCellSize(const FieldGraph& graph);

/// The volume's solid, negative inside, as docs/nodes.md gives it.
Result<FieldRef> compileVolumeField(const OruVolume& volume);

} // namespace orusdk
