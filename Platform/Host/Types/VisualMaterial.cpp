/*
 * Maps physical material names to appearances and appearances to colours through one table, filled
 * at construction and not changed afterwards.
 */
#include "Platform/Host/Types/VisualMaterial.h"

namespace Zo {
namespace {

// Has to be a key of the table below, since unknown materials fall back to it and their colour is
// then looked up by this name.
const std::wstring defaultAppearance = L"Default";

} // namespace

FenwelManager::FenwelManager()
    : m_colors{{defaultAppearance, {0.75f, 0.75f, 0.78f, 1}}, {L"Aluminum", {0.83f, 0.84f, 0.86f, 1}},
               {L"Steel", {0.55f, 0.57f, 0.60f, 1}},          {L"Titanium", {0.62f, 0.60f, 0.56f, 1}},
               {L"Nylon", {0.93f, 0.91f, 0.84f, 1}},          {L"Glass", {0.70f, 0.85f, 0.90f, 0.3f}}} {}

FenwelManager* FenwelManager::get() {
    // Built at the first call and shared by all later ones.
    static FenwelManager manager;
    return &manager;
}

std::shared_ptr<const VisualMaterial> FenwelManager::appearanceOf(const std::wstring& physicalMaterial) const {
    // A known material's appearance has the material's own name: Steel gives Steel, while an
    // unlisted name gives Default.
    return std::make_shared<const VisualMaterial>(
        VisualMaterial{m_colors.contains(physicalMaterial) ? physicalMaterial : defaultAppearance});
}

bool FenwelManager::GetAssetInstanceColor(const VisualMaterial& asset, Color& color) const {
    const auto found = m_colors.find(asset.appearance);
    if (found == m_colors.end())
        return false;
    color = found->second;
    return true;
}

} // namespace Zo
