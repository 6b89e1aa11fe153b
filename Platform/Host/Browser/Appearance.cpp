/*
 * Inserts items into a browser row and carries out the visibility toggle that an entry asked for.
 */
#include "Platform/Host/Browser/Appearance.h"

#include "Platform/Host/Base/UniqueString.h"
#include "Platform/Host/CommonData/IVisibilityToggle.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/EntityChange.h"

#include <algorithm>
#include <optional>

namespace Zo::BrowserDM {

void Appearance::add(const AppearanceItem& item, std::size_t position) {
    // The position is clamped to the size: 9 in a row of 2 items inserts at 2.
    m_items.insert(m_items.begin() + std::ptrdiff_t(std::min(position, m_items.size())), item);
}

void Action::perform() const {
    if (m_operation != Operation::ToggleVisibility)
        return;
    // A null leaf casts to a null toggle and returns, so the leaf can be used below.
    Entity* leaf = m_target.leaf();
    auto* toggle = dynamic_cast<CommonData::IVisibilityToggle*>(leaf);
    if (!toggle)
        return;
    Asset* asset = leaf->segment() ? leaf->segment()->asset() : nullptr;
    std::optional<Transaction> step;
    // Opened before the flag changes, so that the change falls within the step. Without an asset
    // the toggle still happens, only without a step of its own.
    if (m_undoable && asset)
        step.emplace(asset->history());
    toggle->visible(!toggle->isVisibleForObjectPath(m_target));
    if (step)
        step->commit();
}

const UniqueString* visibilityBulbId() {
    // Looked up once; callers compare ids by pointer.
    static const UniqueString* const id = UniqueString::find("BrowserVisibilityBulb");
    return id;
}

} // namespace Zo::BrowserDM
