#pragma once

#include <string>

namespace Za {

/// The identifier of the asset type of designs, whose migrators add-ins append when they start.
std::string brevantAssetTypeIdentifier();

} // namespace Za
