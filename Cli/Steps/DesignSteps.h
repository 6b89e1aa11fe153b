/// The steps that open, save and step back through a design.
#pragma once

#include "Cli/Step.h"

namespace Cli {

std::unique_ptr<Step> makeOpenStep();
std::unique_ptr<Step> makeSaveStep();
std::unique_ptr<Step> makeUndoStep();
std::unique_ptr<Step> makeRedoStep();

} // namespace Cli
