/// The names under which the add-in is known to the host.
#pragma once

#include <string>

namespace ZaVF {

/// Passed to every entity meta type, migrator and lookup of the add-in. Stored in designs.
std::string VolFieldAddInIdentifier();

/// The asset and document types of the add-in's record. Empty while the add-in is not loaded under its identifier.
std::string VolFieldAssetTypeIdentifier();
std::string VolFieldDocTypeIdentifier();

} // namespace ZaVF
