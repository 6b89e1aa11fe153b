/// The add-in's user-interface resources: the image sets of its timeline icons, read through one resource manager
/// below the host's localisation folder for the add-in's area. A feature's icon is the set's local path followed
/// by "/16x16.png".
#pragma once

#include "Platform/Host/Base/ResourceMgr.h"

#include <filesystem>

namespace ZaVF {

class UIResources final : public Zo::ResourceMgr {
public:
    using Zo::ResourceMgr::ResourceMgr;
};

/// The resource folder, made once: the localisation folder of "VolumetricField", then
/// VolumetricField/UI/VolFieldUI/Resources.
const std::filesystem::path& uiResourcesDirectory();
/// The one manager, made on first use.
UIResources& uiResources();

// The image sets belong to the manager.
Zo::ImageSetResource* iconSetVolFieldCreateLattice();
Zo::ImageSetResource* iconSetVolFieldToMesh();
Zo::ImageSetResource* iconSetVolFieldModify();
Zo::ImageSetResource* iconSetVolFieldRemove();
Zo::ImageSetResource* iconSetVolFieldTexture();

} // namespace ZaVF
