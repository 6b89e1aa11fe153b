/// Gives a boundary body a volumetric texture, or rebuilds the texture of the model it is given, then cuts the texture
/// back near the clearances' geometry. The worker of the texture feature: a client fills it and hands it to a
/// request, which asks it for its feature; the feature then recomputes through a fresh worker of this class. A body
/// whose model holds a lattice alone takes the texture into that model.
#pragma once

#include "VolField/Description/DensityOffsetDesc.h"
#include "VolField/Description/TextureDesc.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Workers/VolFieldWorkerBase.h"

#include <vector>

namespace ZaVF {

class VolFieldTextureWorker : public Zo::Implements<VolFieldTextureWorker, VolFieldWorkerBase> {
public:
    /// The caller owns the worker.
    static VolFieldTextureWorker* make() { return new VolFieldTextureWorker(); }

    /// Set before `execute`, the worker rebuilds this model; after a run, the model that carries the texture, also
    /// when a later step failed.
    const Zo::StrongRef<VolFieldModel>& getCreatedVFModel() const { return m_createdVFModel; }
    void setCreatedVFModel(const Zo::StrongRef<VolFieldModel>& model) { m_createdVFModel = model; }
    TextureDesc& getTextureDesc() { return m_textureDesc; }
    const TextureDesc& getTextureDesc() const { return m_textureDesc; }
    /// The clearances, density offsets that clear the texture near their geometry; those that are not valid are left
    /// out.
    std::vector<DensityOffsetDesc>& getDensityOffsetDescs() { return m_densityOffsetDescs; }
    const std::vector<DensityOffsetDesc>& getDensityOffsetDescs() const { return m_densityOffsetDescs; }

    /// A preview skips the check for a texture already on the body, and leaves the stored kernel state as it was.
    void execute(bool isPreview, Zo::Status& status) override;
    Zo::StrongRef<Za::DesignCapture::DcFeature> makeDcFeature() override;
    /// The texture is valid, and so is every clearance.
    bool checkParameterRange() override;

protected:
    VolFieldTextureWorker() = default;

private:
    Zo::StrongRef<VolFieldModel> m_createdVFModel;
    TextureDesc m_textureDesc;
    std::vector<DensityOffsetDesc> m_densityOffsetDescs;
};

} // namespace ZaVF
