/// The steps that talk to the add-in as other modules do: its text commands, its own self-checks, and the sampling
/// validation against a stored reference.
#pragma once

#include "Cli/Step.h"

namespace Cli {

std::unique_ptr<Step> makeCommandStep();
std::unique_ptr<Step> makeSelfCheckStep();
std::unique_ptr<Step> makeValidateStep();

} // namespace Cli
