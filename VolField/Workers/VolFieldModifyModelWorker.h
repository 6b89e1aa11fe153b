/// Adds one density offset to a volumetric model that is already there: a skin, a boss or a void near referenced
/// geometry, combined with the model's density as the offset's operand says. The worker of the modify-model feature;
/// it works on a texture-only model as readily as on a lattice.
#pragma once

#include "Platform/Host/DataModel/ObjectPath.h"
#include "VolField/Description/DensityOffsetDesc.h"
#include "VolField/Workers/VolFieldWorkerBase.h"

namespace ZaVF {

class VolFieldModel;

class VolFieldModifyModelWorker final : public Zo::Implements<VolFieldModifyModelWorker, VolFieldWorkerBase> {
public:
    /// The caller owns the worker.
    static VolFieldModifyModelWorker* make() { return new VolFieldModifyModelWorker(); }

    /// The model's path, as `VolFieldModel::getModelObjectPath` gives it, and the offset to add, copied.
    void set(const Zo::ObjectPath& modelPath, const DensityOffsetDesc& desc) {
        m_volFieldModelPath = modelPath;
        m_densityOffsetDesc = desc;
    }
    const Zo::ObjectPath& getVolFieldModelPath() const { return m_volFieldModelPath; }
    /// The model at the path; null when there is none.
    VolFieldModel* getVolFieldModel() const { return modelAt(m_volFieldModelPath); }
    const DensityOffsetDesc& getDensityOffsetDesc() const { return m_densityOffsetDesc; }

    /// Shows the model's boundary body and adds the offset to the model's graph.
    void execute(bool isPreview, Zo::Status& status) override;
    Zo::StrongRef<Za::DesignCapture::DcFeature> makeDcFeature() override;
    /// The offset's values are within range.
    bool checkParameterRange() override;

private:
    VolFieldModifyModelWorker() = default;

    Zo::ObjectPath m_volFieldModelPath;
    DensityOffsetDesc m_densityOffsetDesc;
};

} // namespace ZaVF
