#include "Platform/Host/DataModel/Document.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"

#include <algorithm>

namespace Zo {

Asset* Document::findAsset(std::string_view typeIdentifier) const {
    const auto found = std::ranges::find_if(
        m_assets, [&](const Asset* asset) { return asset->type() && asset->type()->identifier() == typeIdentifier; });
    return found != m_assets.end() ? *found : nullptr;
}

} // namespace Zo
