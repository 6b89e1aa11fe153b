// The models' display state and the host's display options, put back as a fresh process has them.
#pragma once

#include "Platform/Host/Scene/GraphicsOptionGroup.h"
#include "VolField/Model/VolFieldSceneState.h"

namespace Test {

/// A fixture's base that leaves the display state of the process as it found it.
class DisplayState {
public:
    ~DisplayState() {
        ZaVF::VolFieldSceneState& state = *ZaVF::VolFieldSceneState::get();
        state.setForceDisplayAsMesh(false);
        state.setHiddenInCurrentWorkspace(false);
        state.updateSectionPlane({}, false, {});
        state.disableSectionView();
        Zo::Scene::GraphicsOptionGroup::get()->setMaterialColorCycling(false);
    }
};

} // namespace Test
