/*
 * Builds the paths of resources and caches image sets by name.
 */
#include "Platform/Host/Base/ResourceMgr.h"

#include <dlfcn.h>

#include <system_error>

namespace Zo {

std::wstring Resource::localPath(bool /*forceCopy*/) const {
    return m_path.wstring();
}

ResourceMgr::ResourceMgr(std::filesystem::path folder, std::filesystem::path fallback)
    : m_folder(std::move(folder)), m_fallback(std::move(fallback)) {}

ResourceMgr::~ResourceMgr() = default;

ImageSetResource* ResourceMgr::imageSet(const std::wstring& name) {
    const std::lock_guard guard(m_lock);
    std::unique_ptr<ImageSetResource>& set = m_imageSets[name];
    if (!set) {
        std::error_code error;
        // Decided once, when the set is first asked for. With an empty fallback the disk is not
        // consulted; a check that fails counts as absent.
        const bool own = m_fallback.empty() || std::filesystem::exists(m_folder / name, error);
        set = std::make_unique<ImageSetResource>((own ? m_folder : m_fallback) / name);
    }
    return set.get();
}

std::filesystem::path PathInfo::localizationDirectoryApplication(const std::wstring& area, bool create) {
    // The host's libraries lie in one folder; this function is in one of them.
    Dl_info library{};
    dladdr(reinterpret_cast<const void*>(&PathInfo::localizationDirectoryApplication), &library);
    // A library at /opt/app/lib/libhost.so gives /opt/app/share/AREA. Without a library name, "."
    // has an empty parent, which leaves share/AREA, relative to the working directory.
    const std::filesystem::path folder =
        std::filesystem::path(library.dli_fname ? library.dli_fname : ".").parent_path().parent_path() / "share" / area;
    if (create) {
        // A failure to create the folder is dropped, and the path is returned all the same.
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    return folder;
}

} // namespace Zo
