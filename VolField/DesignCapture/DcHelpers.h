/// Taking a description node's child out of its design fragment.
#pragma once

#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/Timeline/DcData.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"

#include <source_location>
#include <string_view>

namespace ZaVF::DesignCapture::DcHelpers {

/// Detaches the node from its features and removes it from its fragment; the reference is null afterwards. A node
/// outside any fragment is reported as a broken invariant under `function` and left in place.
template <class Node>
void removeNode(Zo::StrongRef<Node>& node, std::string_view function,
                std::source_location where = std::source_location::current()) {
    if (!node)
        return;
    Za::DesignCapture::DcDesignFragment* fragment = node->designFragment();
    if (!fragment)
        return Zo::bugAlertInternal("pFragment", function, where);
    node->removeParentFeature();
    fragment->removeNode(node.get());
    node = nullptr;
}

} // namespace ZaVF::DesignCapture::DcHelpers
