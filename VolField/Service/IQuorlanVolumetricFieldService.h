/// What other modules may ask of the volumetric model of a body without linking against the add-in. They find the
/// service through the host's service manager under `serviceIdentifier`:
///
/// ```cpp
/// auto* service = Zo::query<VolumetricFieldQuorlanService::IQuorlanVolumetricFieldService>(
///     Zo::Services::ServiceMgr::get()->service(VolumetricFieldQuorlanService::serviceIdentifier));
/// ```
///
/// Every question names the body, a solid body or a mesh body, by its path. A body without a model answers false or
/// nothing, and an operation that answers false leaves its outputs as they were.
#pragma once

#include "Platform/Host/Base/ServiceMgr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zo {
class ObjectPath;
}
namespace orusdk {
class OruVolume;
}

namespace VolumetricFieldQuorlanService {

inline constexpr const char* serviceIdentifier = "IVolFieldService";
inline constexpr const char* serviceType = "VolFieldService";

class IQuorlanVolumetricFieldService : public Zo::Implements<IQuorlanVolumetricFieldService, Zo::Services::Service> {
public:
    /// The model's kernel volume, shared with the model; empty without one.
    virtual std::shared_ptr<orusdk::OruVolume> getVolume(const Zo::ObjectPath& body) = 0;
    virtual bool hasVolumetricField(const Zo::ObjectPath& body) const = 0;
    /// The model's own visibility flag; false without a model.
    virtual bool hasVolumetricFieldVisible(const Zo::ObjectPath& body) const = 0;
    /// Names the model's volume object, not its content: it changes when the volume is made anew, not when its graph
    /// is edited. Empty without a volume.
    virtual std::optional<std::uint64_t> getHash(const Zo::ObjectPath& body) = 0;
    /// The version of this interface.
    virtual int getVersion() = 0;

    // Meshes: x, y, z for each vertex, three vertex indices for each triangle, and for rendering one normal for each
    // vertex. `sideResolution` is the number of grid cells along a side of the model's box, on the geometric mean of
    // its extents; 0, or one too fine to mesh, answers false. A mesh without triangles answers false too.

    /// The model cut exactly by its body, coloured where the model has colours; shared vertices.
    virtual bool getMesh(const Zo::ObjectPath& body, std::vector<float>& vertices, std::vector<std::uint32_t>& indices,
                         std::uint32_t sideResolution) = 0;
    /// As `getMesh`, flat shaded: three vertices of its own for each triangle, each with the triangle's normal.
    virtual bool getRenderingMesh(const Zo::ObjectPath& body, std::vector<float>& vertices,
                                  std::vector<std::uint32_t>& indices, std::vector<float>& normals,
                                  std::uint32_t sideResolution) = 0;
    /// The cheap preview: the model's live volume at a side resolution of 64, not cut by the body.
    virtual bool getMeshFast(const Zo::ObjectPath& body, std::vector<float>& vertices,
                             std::vector<std::uint32_t>& indices) = 0;
    /// The model's kernel state as the kernel's JSON; empty for a model without one.
    virtual bool getSerializedVolumetricField(const Zo::ObjectPath& body, std::string& json) = 0;

protected:
    IQuorlanVolumetricFieldService() = default;
};

} // namespace VolumetricFieldQuorlanService
