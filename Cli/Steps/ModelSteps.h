/// The steps that model: each fills a worker of the add-in and runs it in a worker request, as a dialog does, so that
/// the operation becomes a timeline feature; and the steps that change and show the timeline.
#pragma once

#include "Cli/Step.h"

namespace Cli {

std::unique_ptr<Step> makeLatticeStep();
std::unique_ptr<Step> makeTextureStep();
std::unique_ptr<Step> makeMeshStep();
std::unique_ptr<Step> makeOffsetStep();
std::unique_ptr<Step> makeRemoveStep();
std::unique_ptr<Step> makeSetStep();
std::unique_ptr<Step> makeTreeStep();

} // namespace Cli
