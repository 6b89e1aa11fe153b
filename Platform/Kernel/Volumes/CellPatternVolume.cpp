/*
 * Builds the volume on the standard pair of graphs, passes a nil uuid to the base and fixes the
 * type's identity.
 */
#include "Platform/Kernel/Volumes/CellPatternVolume.h"

namespace orusdk {

CellPatternVolume::CellPatternVolume(Context* context) : OruVolume(context, standardVolumeGraphs(context), {}) {}

const OruSdkTypeInfo& CellPatternVolume::class_type_info() {
    static const OruSdkTypeInfo info{"CellPatternVolume", OruUuid::from_string("77b15fce-683e-4e0d-be6b-062329e6a7a0")};
    return info;
}

} // namespace orusdk
