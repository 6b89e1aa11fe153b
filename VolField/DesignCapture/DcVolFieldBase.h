/// The base of every volumetric timeline feature. It references the model that the feature works on and the body
/// that the model fills, keeps what it last resolved them to, declares the feature's place among the other volumetric
/// features of that model or body, and frames every roll.
#pragma once

#include "Platform/Host/Base/Status.h"
#include "Platform/Host/DataModel/AssetEvent.h"
#include "Platform/Host/Selection/Selection.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcFeature.h"
#include "Platform/Host/Timeline/ModelDataRef.h"
#include "VolField/AddIn/VolFieldPersisted.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Workers/FailureReport.h"

#include <string>
#include <vector>

namespace ZaVF::DesignCapture {

class DcVolFieldGeomRefDesc;

/// The kernel states of a model that a feature changes but does not hold: from before its compute, and with the
/// feature applied as its last roll back found it. Rolling puts the model into one or the other.
struct ModelStates {
    std::string before;
    std::string after;

    /// At compute: the model reads its body afresh and that state is kept; the state after is still to come.
    void keepBefore(VolFieldModel& model);
    /// Rolled back: keeps the state with the feature applied, then restores the one before; false when the kernel
    /// refuses it.
    bool restoreBefore(VolFieldModel& model);
    bool restoreAfter(VolFieldModel& model) const { return model.createORUContextFromPersistedState(after, true); }
};

class DcVolFieldBase
    : public Persisted<DcVolFieldBase, Za::DesignCapture::DcFeature, Zo::AssetEventSite, Zo::ILogicalSelectionSource> {
public:
    /// Puts a model that a feature or request held out of the design back under the component's models root, made when
    /// missing; false, with the failure reported, when the model does not join it.
    static bool putModelBack(Za::BrevantComponent* component, const Zo::StrongRef<VolFieldModel>& model,
                             const FailureReport& report);
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldBase",
                                    .guid = "2AA9B5A8-5813-400E-8F68-4B2325977F41",
                                    .isAbstract = true};
    using Persisted::Persisted;

    // What the feature is; the dependency rules follow from the answers.

    /// Appends the geometry-reference nodes of the feature's descriptions; none by default.
    virtual void getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& /*out*/) const {}
    virtual VolFieldModelType createsModelType() const { return VolFieldModelType::None; }
    virtual VolFieldModelType modifiesModelType() const { return VolFieldModelType::None; }
    /// The model that the feature holds itself, made by it or taken out of the design.
    virtual Zo::StrongRef<VolFieldModel> getOwnedVolFieldModel() const { return nullptr; }
    virtual bool createsVolFieldModel() const { return false; }
    virtual bool removesVolFieldModel() const { return false; }

    /// The held model, or the target of the model reference; null, with the lookup's message, when there is none.
    /// A status that already holds an error gives null.
    Zo::StrongRef<VolFieldModel> getVolFieldModel(Zo::Status& status) const;
    Zo::ObjectPath getVolFieldModelPath(Zo::Status& status) const;
    /// The target of the boundary-body reference; null, with a message when the reference is broken.
    Zo::Managed::ManagedEntity* getBoundaryBody(Zo::Status& status) const;
    bool hasSameVolFieldModel(const Zo::StrongRef<VolFieldModel>& model) const;

    /// The reference nodes, then the volumetric features before this one on the same model or body.
    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;
    /// The body's path, then the model's.
    void getEntityObjectPaths(const Zo::ObjectPath& path, std::vector<Zo::ObjectPath>& out) override;

    /// The roll frame of every volumetric feature. A suppressed feature, or one never computed, has nothing of its
    /// own in the design and rolls only as the host does; any other takes its result out before the host's roll and
    /// puts it back after it.
    void roll(Zo::Status& status, Za::DcServer::DcRollContext& context) override;

    /// Fills the caches of a feature read from a file, once the whole design is there.
    void assetFullyInitialized(Zo::AssetEvent* event) override;

    /// A `VolFieldDcFeatureSelection` of the feature.
    Zo::StrongRef<Zo::LogicalSelection> onCreateLogicalSelection(const Zo::ObjectPath& path) override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

protected:
    explicit DcVolFieldBase(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}

    virtual void rollBackwards(Zo::Status& /*status*/, Za::DcServer::DcRollContext& /*context*/) {}
    virtual void rollForwards(Zo::Status& /*status*/, Za::DcServer::DcRollContext& /*context*/) {}

    /// Points the body reference at the body; false, keeping the old reference, for an empty path.
    bool initBoundaryBodyRef(const Zo::ObjectPath& bodyPath);
    /// Points the model reference at the model; a null model drops the reference and answers false.
    bool initVolumetricModelRef(const Zo::StrongRef<VolFieldModel>& model);
    /// Takes the reference node out of the design fragment.
    void removeModelDataRef(Zo::StrongRef<Za::ET::ModelDataRef>& reference) const;
    /// Both references, as a feature that is discarded before it joins the timeline drops them.
    void removeReferences() {
        removeModelDataRef(m_boundaryBodyRef);
        removeModelDataRef(m_volModelRef);
    }
    /// Resolves both references again into the caches, dropping their messages.
    void updatePredecessorCache();
    /// Points the model reference at the body's model when the model it names is gone from the design, as when the
    /// feature that made the model computed it again after a roll back, or a feature before it made another; it
    /// stays as it is while the body has none.
    void followModelOfBody();
    /// Marks the later volumetric features on the cached model, or body, for recompute.
    void invalidateDownstreamFeaturesForModel();
    void invalidateDownstreamFeaturesForBoundaryBody();

    /// The target path of a reference; empty when it is null or its target is gone.
    static Zo::ObjectPath targetOf(const Zo::StrongRef<Za::ET::ModelDataRef>& reference);
    const Zo::StrongRef<Za::ET::ModelDataRef>& boundaryBodyRef() const { return m_boundaryBodyRef; }
    const Zo::StrongRef<Za::ET::ModelDataRef>& volModelRef() const { return m_volModelRef; }

private:
    /// The walk that every dependency rule is made of: the volumetric features created before this one, nearest
    /// first, that pass the kind and relation tests, each added with `type`.
    struct Walk {
        bool stopAtFirst = false;
        bool bySameModel = false;
        bool bySameBody = false;
        bool acceptCreators = false;
        bool acceptRemovers = false;
        bool byModifiedType = false;
        Za::DesignCapture::EDcDependencyType type = Za::DesignCapture::eDcDependencyInput;
    };
    void predecessorHelper(Za::DesignCapture::DcDependencies& dependencies, const Walk& walk) const;
    void addVolFieldPredecessors(Za::DesignCapture::DcDependencies& dependencies) const;
    /// The solid-modelling features before this one that made or changed its boundary body.
    void addNonVolumetricPredecessorsForBoundaryBody(Za::DesignCapture::DcDependencies& dependencies) const;
    /// True for a feature that works on the modeller's solids and made or changed the cached boundary body.
    bool isABrepSuccessor(Za::DesignCapture::DcFeature& feature) const;
    bool isOnSameModel(const DcVolFieldBase& other) const { return m_modelCache && m_modelCache == other.m_modelCache; }
    bool isOnSameBody(const DcVolFieldBase& other) const { return m_bodyCache && m_bodyCache == other.m_bodyCache; }
    /// The later features of the root fragment that are volumetric and pass `matches`.
    template <class Matches>
    void invalidateLaterFeatures(Matches matches);

    Zo::StrongRef<Za::ET::ModelDataRef> m_volModelRef;
    Zo::StrongRef<Za::ET::ModelDataRef> m_boundaryBodyRef;

    // Not persisted: what the references last resolved to, for the dependency walks.
    Zo::PassiveRef<VolFieldModel> m_modelCache;
    Zo::PassiveRef<Zo::Managed::ManagedEntity> m_bodyCache;
};

} // namespace ZaVF::DesignCapture
