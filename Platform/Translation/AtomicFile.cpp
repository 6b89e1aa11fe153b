/*
 * Writes new content to a hidden file beside the target and renames it into place. The constructor
 * resolves the target and creates the empty temporary, the caller fills it by name, and commit
 * swaps it in. The destructor unlinks the temporary name, which after a commit no longer exists.
 */
#include "Platform/Translation/AtomicFile.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace KLV {
namespace {

namespace fs = std::filesystem;

class Descriptor {
public:
    Descriptor(const fs::path& path, int flags) : m_descriptor(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
    ~Descriptor() {
        if (isOpen())
            ::close(m_descriptor);
    }

    bool isOpen() const { return m_descriptor >= 0; }
    bool sync() const { return isOpen() && ::fsync(m_descriptor) == 0; }

private:
    int m_descriptor;
};

void check(bool succeeded) {
    if (!succeeded)
        throw std::system_error(errno, std::generic_category());
}

} // namespace

// Resolving the path first makes a save through a symbolic link replace the file, not the link.
AtomicFile::AtomicFile(const fs::path& target, Durability durability)
    : m_target(fs::weakly_canonical(fs::absolute(target))), m_durability(durability) {
    if (fs::exists(m_target) && !fs::is_regular_file(m_target))
        throw std::system_error(
            std::make_error_code(fs::is_directory(m_target) ? std::errc::is_a_directory : std::errc::not_supported));
    // The same folder keeps the rename within one file system, which rename requires.
    m_temporary = m_target.parent_path() / ("." + boost::uuids::to_string(boost::uuids::random_generator()()) + ".tmp");
    // O_EXCL refuses a name already taken; the descriptor closes only after check has read errno.
    check(Descriptor(m_temporary, O_WRONLY | O_CREAT | O_EXCL).isOpen());
}

AtomicFile::~AtomicFile() {
    ::unlink(m_temporary.c_str());
}

void AtomicFile::commit() {
    const bool toDisk = m_durability == Durability::Disk;
    // The content goes to disk before the rename, or a crash could leave the target incomplete.
    if (toDisk)
        check(Descriptor(m_temporary, O_WRONLY).sync());
    // Without this the target would take on the permissions of the newly created temporary.
    if (const fs::file_status old = fs::status(m_target); fs::exists(old))
        fs::permissions(m_temporary, old.permissions());
    check(::rename(m_temporary.c_str(), m_target.c_str()) == 0);
    // Not every file system can sync a folder, and the file is whole either way.
    if (toDisk)
        Descriptor(m_target.parent_path(), O_RDONLY | O_DIRECTORY).sync();
}

} // namespace KLV
