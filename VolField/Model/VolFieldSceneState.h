/// How the volumetric models are to be shown, as other modules of the host set it: hidden in the current workspace,
/// shown as meshes, cut by a section view, selectable. The models' display reads it. One for the process.
#pragma once

#include "Platform/Geometry/RkGePlane.h"
#include "Platform/Host/Base/Color.h"

namespace ZaVF {

class VolFieldSceneState {
public:
    static VolFieldSceneState* get();

    bool isHiddenInCurrentWorkspace() const { return m_hiddenInCurrentWorkspace; }
    void setHiddenInCurrentWorkspace(bool hidden) { m_hiddenInCurrentWorkspace = hidden; }
    bool hasForceDisplayAsMesh() const { return m_forceDisplayAsMesh; }
    void setForceDisplayAsMesh(bool force) { m_forceDisplayAsMesh = force; }
    bool isEditingWorkingModel() const { return m_editingWorkingModel; }
    void setEditingWorkingModel(bool editing) { m_editingWorkingModel = editing; }
    bool areVolModelsSelectable() const { return m_volModelsSelectable; }
    void setVolModelsSelectable(bool selectable) { m_volModelsSelectable = selectable; }

    /// Turns the section view on with this plane. The colour is kept even when `hasCustomColor` is false.
    void updateSectionPlane(const RkGePlane& plane, bool hasCustomColor, const Zo::Color& color);
    /// Turns the section view off; its plane and colour stay.
    void disableSectionView() { m_sectionViewActive = false; }
    bool isSectionViewActive() const { return m_sectionViewActive; }
    RkGePlane getSectionPlane() const { return m_sectionPlane; }
    /// False, and `color` untouched, without a custom colour.
    bool getSectionCustomColor(Zo::Color& color) const;

private:
    bool m_hiddenInCurrentWorkspace = false;
    bool m_forceDisplayAsMesh = false;
    bool m_editingWorkingModel = false;
    bool m_volModelsSelectable = false;
    bool m_sectionViewActive = false;
    RkGePlane m_sectionPlane;
    bool m_hasSectionCustomColor = false;
    Zo::Color m_sectionCustomColor;
};

} // namespace ZaVF
