#include "Platform/Host/Design/DesignAssetType.h"

#include "Platform/Host/DataModel/AssetType.h"

namespace Za {
namespace {

// Exists from the host's start, before any add-in initialises.
Zo::AssetType designAssetType(brevantAssetTypeIdentifier());

} // namespace

// Stored in designs: every file names its asset type.
std::string brevantAssetTypeIdentifier() {
    return "BrevantAssetType";
}

} // namespace Za
