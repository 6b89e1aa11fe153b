/*
 * Makes the shared display options on the first call.
 */
#include "Platform/Host/Scene/GraphicsOptionGroup.h"

namespace Zo::Scene {

GraphicsOptionGroup* GraphicsOptionGroup::get() {
    static GraphicsOptionGroup options;
    return &options;
}

} // namespace Zo::Scene
