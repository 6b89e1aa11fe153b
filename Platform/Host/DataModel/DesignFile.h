#pragma once

#include "Platform/Host/Base/Status.h"

#include <filesystem>
#include <memory>

/// `.vfd` files: a zip that holds one readable JSON document, "design.json", with every entity that the asset's
/// root holds through strong references, and each byte member as an entry of its own. docs/file-format.md has it.
namespace Zo::DesignFile {

/// The name of the document entry, and the format that it declares.
inline constexpr const char* kDocumentEntry = "design.json";
inline constexpr const char* kFormatName = "VolField design";
inline constexpr unsigned kFormatVersion = 1;

} // namespace Zo::DesignFile

namespace Zo {

class Asset;

namespace DesignFile {

/// Writes the asset. The file is replaced only once the new one is complete: a failure leaves the old one whole.
Status save(Asset& asset, const std::filesystem::path& path);

/// Reads a design: members, then post-segment-load callbacks, post-migrate hooks, asset migrators, and the
/// fully-initialised event. A file that is damaged, cut short, newer or of an unknown type gives null and an
/// error that names the file and the cause.
/// A design that opens may come with warnings of what its listeners could not read, such as a model whose stored
/// state is damaged, which then opens invalid.
std::unique_ptr<Asset> open(const std::filesystem::path& path, Status& status);

} // namespace DesignFile
} // namespace Zo
