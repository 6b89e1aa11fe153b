/// The texture step, Volumetric Texture: a pattern carved into faces of a body, kept in the body's model.
#pragma once

#include "Cli/Step.h"

namespace Cli {

std::unique_ptr<Step> makeTextureStep();

} // namespace Cli
