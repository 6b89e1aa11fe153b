/// The files that a module ships beside its code, such as its icons, found below a resource folder of its own.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Zo {

/// A file or folder of a module's resources.
class Resource {
public:
    explicit Resource(std::filesystem::path path) : m_path(std::move(path)) {}
    virtual ~Resource() = default;

    /// Where the resource lies on this machine. `forceCopy` would ask for a copy of a resource packed in an archive;
    /// resources here are plain files, so it changes nothing.
    std::wstring localPath(bool forceCopy) const;

private:
    std::filesystem::path m_path;
};

/// The pictures of one icon, a file for each size, such as "16x16.png".
class ImageSetResource final : public Resource {
public:
    using Resource::Resource;
};

class ResourceMgr {
public:
    /// Resources below `folder`, or below `fallback` for those that `folder` lacks; an empty fallback is none.
    ResourceMgr(std::filesystem::path folder, std::filesystem::path fallback);
    virtual ~ResourceMgr();
    ResourceMgr(const ResourceMgr&) = delete;
    ResourceMgr& operator=(const ResourceMgr&) = delete;

    /// The image set of that name, such as "Icons/Open", made on first use and kept by the manager. The manager does
    /// not look for the files: a missing set gives a path where there is nothing.
    ImageSetResource* imageSet(const std::wstring& name);

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_fallback;
    std::mutex m_lock;
    std::map<std::wstring, std::unique_ptr<ImageSetResource>> m_imageSets;
};

namespace PathInfo {

/// The folder of the localised resources of an application area: share/AREA beside the folder of the host's
/// libraries. With `create`, it is made when it is missing.
std::filesystem::path localizationDirectoryApplication(const std::wstring& area, bool create);

} // namespace PathInfo
} // namespace Zo
