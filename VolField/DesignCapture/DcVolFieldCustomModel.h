/// The timeline feature of a custom model: a model whose field graph a client builds and edits node by node through
/// the graph-editing requests. The direct-create request makes the model and this feature together, with the model
/// already on the body. The feature holds its model and the model that the body carried before (the source model):
/// rolled back, its model leaves the body and the source model comes back; computed or rolled forward, the source
/// model goes again and the feature's model returns, with every geometry and transform reference that its graph
/// uses registered afresh, so that the graph follows edits of that geometry. It has no worker and no parameters.
#pragma once

#include "Platform/Host/Timeline/OccurrenceDataRef.h"
#include "VolField/DesignCapture/DcVolFieldCreateModelBase.h"
#include "VolField/DesignCapture/DcVolFieldGeomRefDesc.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Za::DesignCapture {
class DcDesignFragment;
}

namespace ZaVF::DesignCapture {

class DcVolFieldCustomModel final : public Persisted<DcVolFieldCustomModel, DcVolFieldCreateModelBase> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldCustomModel",
                                    .guid = "EC58E817-9BD3-4773-B780-BDA21C7F2E16",
                                    .version = 1};
    using Persisted::Persisted;

    /// A feature in the fragment for the model, which is on its body already; null, leaving nothing behind, for a
    /// model without a boundary body. It holds no model until it is first rolled back.
    static Zo::StrongRef<DcVolFieldCustomModel> make(const Zo::StrongRef<Za::DesignCapture::DcDesignFragment>& fragment,
                                                     const Zo::StrongRef<VolFieldModel>& model);

    /// Registers the geometry at the path in the reference store of the feature's model and records it; the kernel
    /// uuid under which the graph reads it ("geometry" of a `ReferencedGeometrySDF`). "" when the feature holds no
    /// model yet or the geometry cannot be referenced.
    std::string addGeometryRef(const Zo::ObjectPath& path);
    /// The same for the transform of the occurrence at the path, which a node reads as its "source tfm ref" or
    /// "target tfm ref".
    std::string addTransformRef(const Zo::ObjectPath& path);
    /// Takes over the geometry references that the earlier features on the source model recorded; the newest one
    /// for a uuid wins.
    void fetchExistingGeomRefs();

    /// Where the geometry recorded for the uuid is now; empty when none is recorded.
    Zo::ObjectPath getGeometryRefForOruUuid(const std::string& uuid) const;
    /// Where the occurrence recorded for the uuid is now; empty when none is recorded.
    Zo::ObjectPath getTransformRefForOruUuid(const std::string& uuid) const;

    /// The model that the body carried before this feature; held while this feature's model is on the body.
    Zo::StrongRef<VolFieldModel> sourceModel() const { return m_sourceVFModel; }
    void setSourceModel(const Zo::StrongRef<VolFieldModel>& model) { m_sourceVFModel = model; }

    VolFieldModelType createsModelType() const override { return VolFieldModelType::LatticeAndTexture; }
    bool removesVolFieldModel() const override { return true; }
    void getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const override;
    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;
    std::wstring timelineIconPath() const override;

    void featureToWorker(VolFieldWorkerBase* /*worker*/) const override {}
    void workerToFeature(const VolFieldWorkerBase* /*worker*/) override {}

    void compute(Zo::Status& status) override;
    /// Unlike the other features, this one rolls back before its first compute too: that is where it takes hold of
    /// the model that the request put on the body.
    void roll(Zo::Status& status, Za::DcServer::DcRollContext& context) override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit DcVolFieldCustomModel(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes, true) {}

    void rollBackwards(Zo::Status& status, Za::DcServer::DcRollContext& context) override;
    void rollForwards(Zo::Status& status, Za::DcServer::DcRollContext& context) override;

    /// Registers the node's geometry again under its key, so that a stale reference is rebuilt under the same uuid;
    /// true when the geometry has a key.
    bool updateGeometryRef(const DcVolFieldGeomRefDesc& node);
    bool updateTransformRef(const std::string& uuid, const Za::ET::OccurrenceDataRef& reference);
    /// Registers the path under key 0 in the owned model's store and records its key; nil when nothing registered.
    orusdk::OruUuid registerRef(const Zo::ObjectPath& path);

    Zo::StrongRef<VolFieldModel> m_sourceVFModel;
    /// Kernel uuid of each geometry reference of the graph, to the node that records its path.
    std::unordered_map<std::string, Zo::StrongRef<DcVolFieldGeomRefDesc>> m_oruUuidToGeomRefMap;
    /// Kernel uuid of each transform reference, to the reference that follows its occurrence.
    std::unordered_map<std::string, Zo::StrongRef<Za::ET::OccurrenceDataRef>> m_oruUuidToOccurrenceRefMap;
    /// Kernel uuid of either kind to the key under which the model's store registered it. Every uuid of the two maps
    /// above is here; a reference whose node could not be made may be here alone.
    std::unordered_map<std::string, std::uint64_t> m_oruUuidToRefKey;
};

} // namespace ZaVF::DesignCapture
