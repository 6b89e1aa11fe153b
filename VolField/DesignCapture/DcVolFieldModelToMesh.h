/// The timeline feature "Volumetric Model To Mesh": the conversion of a volumetric model into a mesh body, as a
/// parametric step. It keeps the element size and the small-shell threshold as parameters, four switches, and a
/// reference to the mesh body that its first compute inserted, so that every later compute replaces that body's mesh
/// instead of inserting another. Each compute runs a fresh model-to-mesh worker; then the boundary body is hidden and,
/// with the remove switch, the model leaves the design, held by the feature until it is rolled back. A compute that
/// fails empties that body, so that the design shows no mesh that no longer matches it.
#pragma once

#include "Platform/Host/Timeline/DcParameter.h"
#include "VolField/DesignCapture/DcVolFieldWorkerBase.h"
#include "VolField/Mesh/IndexedMesh.h"
#include "VolField/Workers/VolFieldModelToMeshWorker.h"

namespace ZaVF::DesignCapture {

class DcVolFieldModelToMesh final : public Persisted<DcVolFieldModelToMesh, DcVolFieldWorkerBase> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldModelToMesh",
                                    .guid = "9626D0C9-C4A7-4F53-A597-7EC7E09589F1",
                                    .version = 2};
    using Persisted::Persisted;

    /// A feature in the fragment of the model's component, filled from the worker; null, leaving nothing behind, when
    /// the worker has no model or the model no boundary body.
    static Zo::StrongRef<DcVolFieldModelToMesh> makeFromWorker(const VolFieldModelToMeshWorker& worker);

    Zo::StrongRef<VolFieldModel> getOwnedVolFieldModel() const override { return m_ownedVFModel; }
    bool removesVolFieldModel() const override { return true; }

    const Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>& getElementSize() const { return m_paramElementSize; }
    const Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>& getSmallMeshThreshold() const {
        return m_paramSmallMeshThreshold;
    }
    bool removesModel() const { return m_bRemoveModel; }
    bool defersCompute() const { return m_bDeferCompute; }
    /// The path of the body that the feature made; empty, with a message, when there is none.
    Zo::ObjectPath getCreatedMeshBodyPath(Zo::Status& status) const;

    std::wstring timelineIconPath() const override;

    void compute(Zo::Status& status) override;
    void featureToWorker(VolFieldWorkerBase* worker) const override;
    /// Also the edit of the feature. A worker without a model leaves the feature's references as they are.
    void workerToFeature(const VolFieldWorkerBase* worker) override;
    /// Takes the body that the run made, and shows the body's own feature as part of this one.
    void postExecuteUpdateFeature(const VolFieldWorkerBase* worker) override;

    /// The base's predecessors and the element size; the threshold is read only with the switch that uses it.
    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;
    /// The features shown as part of this one, such as the mesh body's, follow its computes.
    void getSuccessors(Za::DesignCapture::DcDependencies& dependencies) const override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);
    /// A feature read at an older version queues itself for the migrators that bring it up to this one.
    void onPostMigrate() override;

    /// The names of the two migrators that bring older features up, and the asset versions they bring them to.
    static constexpr const char* toVersion1Migrator = "DcVolFieldModelToMeshToVersion1AssetMigrator";
    static constexpr const char* toVersion2Migrator = "DcVolFieldModelToMeshToVersion2AssetMigrator";
    /// A feature of version 0 gets a small-mesh threshold of 0.02.
    void MigrateToVersion1();
    /// A feature of versions 0 and 1 gets the element size that gave its model as many cells as its stored side
    /// resolution did.
    void MigrateToVersion2(Zo::Parameters::ParameterValue<int> resolution);
    /// The side resolution of a feature read at version 0 or 1; 0 for any other.
    int storedResolution() const { return m_paramResolution ? m_paramResolution->value() : 0; }

private:
    explicit DcVolFieldModelToMesh(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}

    void rollBackwards(Zo::Status& status, Za::DcServer::DcRollContext& context) override;
    void rollForwards(Zo::Status& status, Za::DcServer::DcRollContext& context) override;
    /// Hides the boundary body and, with the remove switch, takes the model out of the design.
    void computeOrRollForwards(Zo::Status& status);
    /// Takes the triangles out of the body that an earlier compute made, if there is one.
    void emptyCreatedMesh(Zo::Status& status);
    /// The flags and parameters of the worker, as a creation or an edit gives them.
    void takeSettings(const VolFieldModelToMeshWorker& worker);

    Zo::StrongRef<VolFieldModel> m_ownedVFModel;
    Zo::StrongRef<Za::ET::ModelDataRef> m_createdMeshBodyRef;
    bool m_bRemoveModel = false;
    bool m_bAdvancedMethod = false;
    bool m_bDeferCompute = false;
    bool m_bRemoveSmallMeshes = false;
    Zo::StrongRef<Za::DesignCapture::DcDoubleParameter> m_paramSmallMeshThreshold;
    Zo::StrongRef<Za::DesignCapture::DcDoubleParameter> m_paramElementSize;
    /// Read only from versions 0 and 1, which stored the mesh's fineness as cells along an edge.
    Zo::StrongRef<Za::DesignCapture::DcIntParameter> m_paramResolution;

    // Not persisted: what a creation or an edit hands to the next compute.
    Zo::StrongRef<IndexedMesh> m_cachedLastPreviewMesh;
    bool m_computeNextTime = false;
};

} // namespace ZaVF::DesignCapture
