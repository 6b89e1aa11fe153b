/// The base of the features that put a graph into a model. A creating feature made the body's model and holds it:
/// rolled back, the model leaves the design and stays held; rolled forward, the same model comes back. An adding
/// feature put its graph into a model that was there before: it keeps the model's kernel state from before its
/// compute and from before its roll back, and restores one or the other.
#pragma once

#include "VolField/DesignCapture/DcVolFieldDensityOffsetDesc.h"
#include "VolField/DesignCapture/DcVolFieldWorkerBase.h"
#include "VolField/Workers/FailureReport.h"

#include <string>
#include <vector>

namespace ZaVF::DesignCapture {

class DcVolFieldCreateModelBase : public Persisted<DcVolFieldCreateModelBase, DcVolFieldWorkerBase> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldCreateModelBase",
                                    .guid = "F753827C-8FFC-4557-9235-3F19E66D14AC",
                                    .version = 1,
                                    .isAbstract = true};
    using Persisted::Persisted;

    bool createsVolFieldModel() const override { return m_createsVolFieldModel; }
    Zo::StrongRef<VolFieldModel> getOwnedVolFieldModel() const override { return m_ownedVFModel; }
    /// Only while the held model is in the design.
    void getEntityObjectPaths(const Zo::ObjectPath& path, std::vector<Zo::ObjectPath>& out) override;

    /// The common first step of the creating features' computes.
    void compute(Zo::Status& status) override;

    /// The most recent feature of the model's design that put a graph into it; null when there is none.
    static DcVolFieldCreateModelBase* findCreateFeatureForModel(const VolFieldModel* model);

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

protected:
    DcVolFieldCreateModelBase(Zo::PassiveRef<Zo::Entity> nodes, bool createsVolFieldModel)
        : Persisted(nodes), m_createsVolFieldModel(createsVolFieldModel) {}

    void rollBackwards(Zo::Status& status, Za::DcServer::DcRollContext& context) override;
    void rollForwards(Zo::Status& status, Za::DcServer::DcRollContext& context) override;

    /// The target path of the body reference; empty, with a message, when it cannot be found.
    Zo::ObjectPath getBoundaryBodyPath(Zo::Status& status) const;
    /// Decides, for this compute, whether the feature builds on the model that the features before it left on the
    /// body, one holding `other` alone, or makes a model of its own. A lattice added to a texture makes its own once
    /// the texture is suppressed or deleted, and takes it away when rolled back; it builds on the texture again once
    /// the texture is back. Runs on the rolled-back design, before the common step.
    void buildOnOrMake(VolFieldModelType other);
    /// Holds the model without pointing the model reference at it, as a roll back does.
    void holdModel(const Zo::StrongRef<VolFieldModel>& model) { m_ownedVFModel = model; }
    /// Holds the model that the worker made.
    void takeCreatedModel(const Zo::StrongRef<VolFieldModel>& model);
    /// Each valid offset of the worker to the first node that stores the same geometry, each node taken at most once;
    /// the others get new nodes, and the nodes left over are removed. `nodes` becomes the offsets' nodes in order.
    void matchDensityOffsets(const Zo::ObjectPath& contextPath, const std::vector<DensityOffsetDesc>& offsets,
                             std::vector<Zo::StrongRef<DcVolFieldDensityOffsetDesc>>& nodes);

private:
    /// Puts a held model back into its body's models root.
    void restoreModel(const FailureReport& report, const Zo::ObjectPath& bodyPath);

    Zo::StrongRef<VolFieldModel> m_ownedVFModel;
    /// Features stored before this was kept all made their model.
    bool m_createsVolFieldModel = true;
    ModelStates m_modelStates;
};

} // namespace ZaVF::DesignCapture
