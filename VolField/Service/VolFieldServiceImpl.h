/// The add-in's query service. It keeps nothing between calls: each looks the model up from the path again.
#pragma once

#include "VolField/Service/IQuorlanVolumetricFieldService.h"

namespace ZaVF {

// Lets a client that knows only the interface reach the models. Since no model is held here, an
// answer reflects the model at the time of the call, and two calls in a row may see different
// ones.
class VolFieldServiceImpl final
    : public Zo::Implements<VolFieldServiceImpl, VolumetricFieldQuorlanService::IQuorlanVolumetricFieldService> {
public:
    const std::string& type() const override;
    const std::string& identifier() const override;

    // The caller may keep the volume beyond the call, and then shares its ownership with the
    // model.
    std::shared_ptr<orusdk::OruVolume> getVolume(const Zo::ObjectPath& body) override;
    bool hasVolumetricField(const Zo::ObjectPath& body) const override;
    bool hasVolumetricFieldVisible(const Zo::ObjectPath& body) const override;
    std::optional<std::uint64_t> getHash(const Zo::ObjectPath& body) override;
    // A fixed number, the same for every body and whether or not a model exists.
    int getVersion() override { return 1; }
    bool getMesh(const Zo::ObjectPath& body, std::vector<float>& vertices, std::vector<std::uint32_t>& indices,
                 std::uint32_t sideResolution) override;
    bool getRenderingMesh(const Zo::ObjectPath& body, std::vector<float>& vertices, std::vector<std::uint32_t>& indices,
                          std::vector<float>& normals, std::uint32_t sideResolution) override;
    // Takes no side resolution, as the implementation fixes it.
    bool getMeshFast(const Zo::ObjectPath& body, std::vector<float>& vertices,
                     std::vector<std::uint32_t>& indices) override;
    bool getSerializedVolumetricField(const Zo::ObjectPath& body, std::string& json) override;
};

} // namespace ZaVF
