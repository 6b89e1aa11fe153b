/// Turns one volumetric model into a mesh body of the model's component: meshes the model, optionally drops its
/// small shells, and inserts a new body or replaces the mesh of the body that an earlier run made, through the
/// application's mesh actions; on success the model's boundary body is hidden. The worker of the model-to-mesh
/// feature. A preview run keeps its mesh, so that the commit that follows inserts exactly that mesh and meshes
/// nothing again.
#pragma once

#include "Platform/Host/Base/ParameterValue.h"
#include "Platform/Host/DataModel/Managed/ManagedEntity.h"
#include "Platform/Host/DataModel/ObjectPath.h"
#include "VolField/Mesh/IndexedMesh.h"
#include "VolField/Workers/FailureReport.h"
#include "VolField/Workers/VolFieldWorkerBase.h"

namespace HBQ {
struct MESH;
}

namespace ZaVF {

class VolFieldModel;
class VolFieldModelToMeshConverter;

class VolFieldModelToMeshWorker final : public Zo::Implements<VolFieldModelToMeshWorker, VolFieldWorkerBase> {
public:
    /// The caller owns the worker.
    static VolFieldModelToMeshWorker* make() { return new VolFieldModelToMeshWorker(); }

    /// Everything but the preview mesh and the one-time compute. A mesh-body path whose leaf is gone, or is no managed
    /// entity, leaves the worker to insert a new body.
    void set(const Zo::ObjectPath& modelPath, Zo::Parameters::ParameterValue<double> elementSize,
             bool advancedMeshingMethod, bool removeModel, bool deferCompute, bool removeSmallMeshes,
             Zo::Parameters::ParameterValue<double> smallMeshThreshold, const Zo::ObjectPath& meshBodyPath);
    /// Runs the next execute even when the compute is deferred.
    void setComputeNextTime(bool compute) { m_computeNextTime = compute; }
    void setCachedLastPreviewMesh(const Zo::StrongRef<IndexedMesh>& mesh) { m_cachedLastPreviewMesh = mesh; }

    const Zo::ObjectPath& getVolFieldModelPath() const { return m_volFieldModelPath; }
    /// The model at the path; null when there is none.
    VolFieldModel* getVolFieldModel() const;
    Zo::Parameters::ParameterValue<double> getElementSize() const { return m_elementSize; }
    Zo::Parameters::ParameterValue<double> getSmallMeshThreshold() const { return m_smallMeshThreshold; }
    bool getAdvancedMeshingMethod() const { return m_advancedMeshingMethod; }
    bool getRemoveModel() const { return m_removeModel; }
    bool getDeferCompute() const { return m_deferCompute; }
    bool getComputeNextTime() const { return m_computeNextTime; }
    bool getRemoveSmallMeshes() const { return m_removeSmallMeshes; }
    const Zo::StrongRef<IndexedMesh>& getCachedLastPreviewMesh() const { return m_cachedLastPreviewMesh; }
    /// The timeline feature that holds the body that this run inserted; null when it inserted none.
    const Zo::StrongRef<Za::DesignCapture::DcFeature>& getCreatedMeshBaseFeature() const {
        return m_createdMeshBaseFeature;
    }
    /// The body that this run replaced the mesh of, or inserted.
    const Zo::StrongRef<Zo::Managed::ManagedEntity>& getCreatedMeshBody() const { return m_createdMeshBody; }

    void execute(bool isPreview, Zo::Status& status) override;
    Zo::StrongRef<Za::DesignCapture::DcFeature> makeDcFeature() override;

    /// Takes every triangle out of a body that a run made, through the application's action, and keeps the body:
    /// what a failed compute of the feature leaves, so that no mesh of an earlier compute stays in the design.
    static void emptyMeshBody(const Zo::StrongRef<Zo::Managed::ManagedEntity>& body, const FailureReport& report);

    /// The bounds of the side resolution that a run meshes at, inclusive.
    static constexpr double minimumSide = 32;
    static constexpr double maximumSide = 1024;

private:
    VolFieldModelToMeshWorker() = default;

    /// The mesh to hand over: the preview's, or a new one; null after a failure, which is reported.
    HBQ::MESH* meshOf(VolFieldModel& model, VolFieldModelToMeshConverter& converter, bool isPreview,
                      const FailureReport& report);
    void insertMesh(VolFieldModel& model, HBQ::MESH* mesh, bool isPreview, const FailureReport& report);
    void replaceMesh(VolFieldModel& model, HBQ::MESH* mesh, const FailureReport& report);

    Zo::StrongRef<Za::DesignCapture::DcFeature> m_createdMeshBaseFeature;
    Zo::StrongRef<Zo::Managed::ManagedEntity> m_createdMeshBody;
    Zo::StrongRef<IndexedMesh> m_cachedLastPreviewMesh;
    bool m_removeModel = false;
    bool m_advancedMeshingMethod = false;
    bool m_deferCompute = false;
    bool m_computeNextTime = false;
    bool m_removeSmallMeshes = false;
    Zo::Parameters::ParameterValue<double> m_smallMeshThreshold = 0.02;
    Zo::Parameters::ParameterValue<double> m_elementSize = 0.0;
    Zo::ObjectPath m_volFieldModelPath;
};

} // namespace ZaVF
