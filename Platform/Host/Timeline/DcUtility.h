// Finding a design's timeline.
#pragma once

namespace Zo {
class Asset;
}

namespace Za::DesignCapture {

class DcDesignFragment;

namespace DcUtility {

/// The timeline of the design's root component, as `setRootFragment` named it. Null for an asset without one.
DcDesignFragment* getRootFragment(Zo::Asset* asset);
/// Names the fragment of the component that roots its design; the mark is saved with the fragment. The asset's
/// root is an occurrence of that component, which the timeline does not know, so the component says it.
void setRootFragment(DcDesignFragment& fragment);

} // namespace DcUtility
} // namespace Za::DesignCapture
