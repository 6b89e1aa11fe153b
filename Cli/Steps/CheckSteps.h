/// The steps that check the add-in: its own self-checks, and the sampling validation against a stored reference.
#pragma once

#include "Cli/Step.h"

namespace Cli {

std::unique_ptr<Step> makeSelfCheckStep();
std::unique_ptr<Step> makeValidateStep();

} // namespace Cli
