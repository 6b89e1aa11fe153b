/// The steps on the design's timeline: `set` changes a parameter of a volumetric feature, and `tree` prints the
/// timeline with each feature's parameters and status, the browser and the bodies.
#pragma once

#include "Cli/Step.h"

namespace Cli {

std::unique_ptr<Step> makeSetStep();
std::unique_ptr<Step> makeTreeStep();

} // namespace Cli
