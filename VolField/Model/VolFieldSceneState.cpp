/*
 * Keeps one display state, built at the first `get` and shared by all callers.
 */
#include "VolField/Model/VolFieldSceneState.h"

namespace ZaVF {

VolFieldSceneState* VolFieldSceneState::get() {
    static VolFieldSceneState state;
    return &state;
}

void VolFieldSceneState::updateSectionPlane(const RkGePlane& plane, bool hasCustomColor, const Zo::Color& color) {
    m_sectionPlane = plane;
    m_sectionViewActive = true;
    m_hasSectionCustomColor = hasCustomColor;
    m_sectionCustomColor = color;
}

bool VolFieldSceneState::getSectionCustomColor(Zo::Color& color) const {
    // `color` is written only past this test, so a caller can fill in its own default beforehand.
    if (!m_hasSectionCustomColor)
        return false;
    color = m_sectionCustomColor;
    return true;
}

} // namespace ZaVF
