/// The steps of a lattice: Create Volumetric Lattice fills a body with one, and Modify Volumetric Lattice raises or
/// lowers its density near geometry.
#pragma once

#include "Cli/Step.h"

namespace Cli {

std::unique_ptr<Step> makeLatticeStep();
std::unique_ptr<Step> makeOffsetStep();

} // namespace Cli
