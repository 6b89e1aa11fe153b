/// The steps on a body's model as a whole: Volumetric Model To Mesh turns it into a mesh body, and Remove Volumetric
/// Model takes it out of the design.
#pragma once

#include "Cli/Step.h"

namespace Cli {

std::unique_ptr<Step> makeMeshStep();
std::unique_ptr<Step> makeRemoveStep();

} // namespace Cli
