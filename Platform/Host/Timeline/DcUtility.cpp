/*
 * Keeps one root mark per asset by scanning the entities of its segment for timeline fragments.
 */
#include "Platform/Host/Timeline/DcUtility.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"

namespace Za::DesignCapture::DcUtility {

namespace {

template <class Action>
void forEachFragment(Zo::Asset* asset, Action action) {
    if (asset)
        for (const auto& [id, entity] : asset->segment()->entities())
            if (auto* fragment = dynamic_cast<DcDesignFragment*>(entity))
                action(*fragment);
}

} // namespace

DcDesignFragment* getRootFragment(Zo::Asset* asset) {
    DcDesignFragment* root = nullptr;
    forEachFragment(asset, [&](DcDesignFragment& fragment) {
        // Should several fragments carry the mark, the first one met in the scan wins.
        if (fragment.isRoot() && !root)
            root = &fragment;
    });
    return root;
}

void setRootFragment(DcDesignFragment& fragment) {
    // A fragment in no segment gives a null asset: the scan then visits nothing and the fragment
    // is marked alone.
    Zo::Asset* asset = fragment.segment() ? fragment.segment()->asset() : nullptr;
    // Clears the old mark before setting the new, so the scan may pass over the fragment itself.
    forEachFragment(asset, [&](DcDesignFragment& other) { other.m_root = false; });
    fragment.m_root = true;
}

} // namespace Za::DesignCapture::DcUtility
