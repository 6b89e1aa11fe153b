#pragma once

#include <filesystem>

namespace KLV {

/// Replaces a file only once its new content is complete and on disk: a crash leaves the old file or the new one.
/// Every file that the platform writes for the user, designs and mesh files alike, is written through it.
/// Failures throw `std::system_error`.
class AtomicFile {
public:
    explicit AtomicFile(const std::filesystem::path& target);
    AtomicFile(const AtomicFile&) = delete;
    /// Removes what was written, unless it was committed.
    ~AtomicFile();

    /// Where to write: an empty file beside the target, hidden, named `.UUID.tmp`.
    const std::filesystem::path& temporaryPath() const { return m_temporary; }
    /// Syncs what was written, renames it over the target and syncs the folder.
    void commit();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
};

} // namespace KLV
