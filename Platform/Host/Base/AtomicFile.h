#pragma once

#include <filesystem>

namespace Zo {

/// Replaces a file only once its new content is complete and on disk: a crash leaves the old file or the new one.
/// Failures throw `std::system_error`.
class AtomicFile {
public:
    explicit AtomicFile(const std::filesystem::path& target);
    AtomicFile(const AtomicFile&) = delete;
    /// Removes what was written, unless it was committed.
    ~AtomicFile();

    /// Where to write: an empty file beside the target.
    const std::filesystem::path& temporaryPath() const { return m_temporary; }
    void commit();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
};

} // namespace Zo
