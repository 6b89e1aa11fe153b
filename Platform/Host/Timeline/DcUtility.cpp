#include "Platform/Host/Timeline/DcUtility.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"

namespace Za::DesignCapture::DcUtility {

DcDesignFragment* getRootFragment(Zo::Asset* asset) {
    if (!asset || !asset->root())
        return nullptr;
    for (const auto& [id, entity] : asset->segment()->entities())
        if (auto* fragment = dynamic_cast<DcDesignFragment*>(entity); fragment && fragment->parent() == asset->root())
            return fragment;
    return nullptr;
}

} // namespace Za::DesignCapture::DcUtility
