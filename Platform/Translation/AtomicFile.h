#pragma once

#include <filesystem>

namespace KLV {

/// Replaces a file only once its new content is complete: the end of the program at any moment leaves the old file
/// or the new one. Every file that the platform writes for the user is written through it. Failures throw
/// `std::system_error`.
class AtomicFile {
public:
    /// How far the new content goes before it replaces the old.
    enum class Durability {
        /// To the disk: a crash of the whole system, too, leaves the old file or the new one. For designs, which
        /// nothing else can bring back.
        Disk,
        /// To the system, which writes it to the disk in its own time. For a file made from a design, such as a mesh,
        /// whose hundreds of megabytes the disk takes longer to write than the program took to make them.
        System,
    };

    AtomicFile(const std::filesystem::path& target, Durability durability);
    AtomicFile(const AtomicFile&) = delete;
    /// Removes what was written, unless it was committed.
    ~AtomicFile();

    /// Where to write: an empty file beside the target, hidden, named `.UUID.tmp`.
    const std::filesystem::path& temporaryPath() const { return m_temporary; }
    /// Renames what was written over the target; to the disk, syncs it first and the folder after.
    void commit();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    Durability m_durability;
};

} // namespace KLV
