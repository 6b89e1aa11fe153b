// Finding a design's timeline.
#pragma once

namespace Zo {
class Asset;
}

namespace Za::DesignCapture {

class DcDesignFragment;

namespace DcUtility {

/// The fragment that the asset's root holds: the timeline of the design's root component. Null for an asset
/// without one.
DcDesignFragment* getRootFragment(Zo::Asset* asset);

} // namespace DcUtility
} // namespace Za::DesignCapture
