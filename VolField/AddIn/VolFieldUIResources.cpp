/*
 * Hands out the timeline icon sets through one shared resource manager. The manager is built over
 * a folder path that is itself worked out once, and each icon function asks it for a set by local
 * path.
 */
#include "VolField/AddIn/VolFieldUIResources.h"

namespace ZaVF {

const std::filesystem::path& uiResourcesDirectory() {
    static const std::filesystem::path folder =
        Zo::PathInfo::localizationDirectoryApplication(L"VolumetricField", true) / "VolumetricField" / "UI" /
        "VolFieldUI" / "Resources";
    return folder;
}

UIResources& uiResources() {
    // Being local, this static calls `uiResourcesDirectory()` when it is first needed, so no order
    // of initialisation between source files matters.
    static UIResources resources(uiResourcesDirectory(), {});
    return resources;
}

// The names of the sets are the folders that the build draws the icons into.
Zo::ImageSetResource* iconSetVolFieldCreateLattice() {
    return uiResources().imageSet(L"Icons/VolFieldCreateLattice");
}

Zo::ImageSetResource* iconSetVolFieldToMesh() {
    return uiResources().imageSet(L"Icons/VolFieldToMesh");
}

Zo::ImageSetResource* iconSetVolFieldModify() {
    return uiResources().imageSet(L"Icons/VolFieldModify");
}

Zo::ImageSetResource* iconSetVolFieldRemove() {
    return uiResources().imageSet(L"Icons/VolFieldRemove");
}

Zo::ImageSetResource* iconSetVolFieldTexture() {
    return uiResources().imageSet(L"Icons/VolFieldTexture");
}

} // namespace ZaVF
