/*
 * Swaps a custom model with the model that its body carried before, and keeps the references that
 * the custom graph reads pointing at current geometry. `m_sourceVFModel` is the switch: `compute`
 * fills it while taking the earlier model off the body, and `rollBackwards` empties it after
 * putting that model back. The three maps share the kernel uuid as text: two lead to what follows
 * a path in the design, the third to the key in the model's reference store. Each compute walks
 * the first two and registers every usable path again under its key. References can be added only
 * once a roll back has made the feature hold its model.
 */
#include "VolField/DesignCapture/DcVolFieldCustomModel.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/AddIn/VolFieldUIResources.h"
#include "VolField/OruInterop/ComponentOfPath.h"

namespace ZaVF::DesignCapture {
namespace {

/// The path cut back to the component that holds what it leads to: the path of that component's occurrence.
Zo::ObjectPath occurrenceOf(const Zo::ObjectPath& path) {
    // Works on a copy and cuts it after the last component, so a path from the root through an
    // occurrence to a body loses the body and keeps the occurrence.
    Zo::ObjectPath occurrence = path;
    occurrence.pop_to(lastBrevantComponentInPath(path));
    return occurrence;
}

} // namespace

Zo::StrongRef<DcVolFieldCustomModel>
DcVolFieldCustomModel::make(const Zo::StrongRef<Za::DesignCapture::DcDesignFragment>& fragment,
                            const Zo::StrongRef<VolFieldModel>& model) {
    if (!fragment || !model)
        return nullptr;
    Zo::StrongRef<DcVolFieldCustomModel> feature = new DcVolFieldCustomModel(fragment->nodes());
    feature->setName(
        localizedString(stringTableName(), "FeatureVolumetricModelCustom", "Custom Volumetric Model Feature"));
    // The body reference is tried only once the model reference is made, so on failure one of them
    // may exist already and has to be removed.
    if (!feature->initVolumetricModelRef(model) || !feature->initBoundaryBodyRef(model->getBoundaryBodyObjectPath())) {
        // Not yet posted, the feature is in no timeline; the references it made leave the fragment with it.
        feature->removeReferences();
        return nullptr;
    }
    feature->postCreation();
    return feature;
}

std::wstring DcVolFieldCustomModel::timelineIconPath() const {
    return iconSetVolFieldCreateLattice()->localPath(false) + L"/16x16.png";
}

// Reads the held model without a null test, so callers check for one first. The key is read back
// from the store and recorded because `compute` needs it to register a changed path under the same
// uuid.
orusdk::OruUuid DcVolFieldCustomModel::registerRef(const Zo::ObjectPath& path) {
    const Zo::StrongRef<OruRefStore> store = getOwnedVolFieldModel()->getOruRefStore();
    const orusdk::OruUuid uuid = store ? store->ensureRefFromObjectPath(path, 0) : orusdk::OruUuid();
    if (!uuid.is_nil())
        m_oruUuidToRefKey[uuid.to_string()] = store->getRefKeyFromUuid(uuid);
    return uuid;
}

std::string DcVolFieldCustomModel::addGeometryRef(const Zo::ObjectPath& path) {
    const Zo::StrongRef<VolFieldModel> model = getOwnedVolFieldModel();
    if (!model)
        return "";
    const orusdk::OruUuid uuid = registerRef(path);
    if (uuid.is_nil())
        return "";
    // The occurrence is registered as well, so that the graph can place the geometry. A nil result
    // here does not end the call: the geometry is recorded all the same.
    const orusdk::OruUuid transformUuid = registerRef(occurrenceOf(path));
    const std::string text = uuid.to_string();
    const Zo::StrongRef<DcVolFieldGeomRefDesc> node = DcVolFieldGeomRefDesc::make(
        this, model->getParentComponentObjectPath(), GeomRefDesc(path, text, transformUuid.to_string()));
    if (!node)
        return "";
    GeomRefDesc stored;
    node->getData(stored);
    // The node is read back and has to lead to the very path that was asked for; otherwise the
    // uuid is not handed out and the geometry map stays unchanged.
    if (!stored.getObjectPath().compareOnlyStack(path))
        return "";
    m_oruUuidToGeomRefMap[text] = node;
    return text;
}

std::string DcVolFieldCustomModel::addTransformRef(const Zo::ObjectPath& path) {
    if (!getOwnedVolFieldModel())
        return "";
    const orusdk::OruUuid uuid = registerRef(path);
    if (uuid.is_nil())
        return "";
    // A transform needs no description node: a reference to the occurrence is enough to follow it,
    // and it gets the same test against the requested path.
    const Zo::StrongRef<Za::ET::OccurrenceDataRef> reference =
        Za::ET::OccurrenceDataRef::make(this, Zo::Comp::OccurrencePath(path));
    if (!reference || !reference->path().compareOnlyStack(path))
        return "";
    const std::string text = uuid.to_string();
    m_oruUuidToOccurrenceRefMap[text] = reference;
    return text;
}

// Needs the source model to be set beforehand, since that model selects the features to read from
// and its store supplies the keys.
void DcVolFieldCustomModel::fetchExistingGeomRefs() {
    if (!m_sourceVFModel)
        return;
    const Za::DesignCapture::DcDesignFragment* fragment = designFragment();
    if (!fragment)
        return;
    // The features before this one, newest first, so that the newest node of a uuid is the one kept.
    std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>> nodes;
    const auto& features = fragment->creationOrderFeatures().getAll();
    bool before = false;
    for (auto at = features.rbegin(); at != features.rend(); ++at) {
        // The walk goes backwards, so the features met before this one are later in the timeline
        // and are passed over; collecting starts only after this point.
        if (at->get() == this) {
            before = true;
            continue;
        }
        auto* feature = dynamic_cast<DcVolFieldBase*>(at->get());
        if (before && feature && feature->hasSameVolFieldModel(m_sourceVFModel))
            feature->getDcGeomRefDescs(nodes);
    }
    const Zo::StrongRef<OruRefStore> store = m_sourceVFModel->getOruRefStore();
    // Without a store the key is 0, and the node is still taken over.
    const auto keyOf = [&store](const std::string& text) {
        return store ? store->getRefKeyFromUuid(orusdk::OruUuid::from_string(text)) : std::uint64_t(0);
    };
    for (const Zo::StrongRef<DcVolFieldGeomRefDesc>& node : nodes) {
        GeomRefDesc desc;
        node->getData(desc);
        // The first node for a uuid stays, which includes those this feature recorded itself. If
        // the walk yields n2 and n1 for one uuid and n0 for another, n2 and n0 are kept.
        if (m_oruUuidToGeomRefMap.contains(desc.getUuid()))
            continue;
        if (!desc.getTransformUuid().empty())
            m_oruUuidToRefKey[desc.getTransformUuid()] = keyOf(desc.getTransformUuid());
        m_oruUuidToGeomRefMap[desc.getUuid()] = node;
        m_oruUuidToRefKey[desc.getUuid()] = keyOf(desc.getUuid());
    }
}

Zo::ObjectPath DcVolFieldCustomModel::getGeometryRefForOruUuid(const std::string& uuid) const {
    const auto found = m_oruUuidToGeomRefMap.find(uuid);
    if (found == m_oruUuidToGeomRefMap.end() || !found->second)
        return {};
    GeomRefDesc desc;
    found->second->getData(desc);
    return desc.getObjectPath();
}

Zo::ObjectPath DcVolFieldCustomModel::getTransformRefForOruUuid(const std::string& uuid) const {
    const auto found = m_oruUuidToOccurrenceRefMap.find(uuid);
    if (found == m_oruUuidToOccurrenceRefMap.end() || !found->second)
        return {};
    return found->second->path();
}

void DcVolFieldCustomModel::getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const {
    for (const auto& [uuid, node] : m_oruUuidToGeomRefMap)
        out.push_back(node);
}

void DcVolFieldCustomModel::getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const {
    DcVolFieldCreateModelBase::getPredecessors(dependencies);
    std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>> nodes;
    getDcGeomRefDescs(nodes);
    DcVolFieldGeomRefDesc::addAsInputs(dependencies, nodes);
}

void DcVolFieldCustomModel::compute(Zo::Status& status) {
    // Suppressed, the feature leaves the body with the model that it found there.
    if (suppressed())
        return;
    const FailureReport report(status, L"[Custom, Compute]");
    const Zo::ObjectPath bodyPath = getBoundaryBodyPath(status);
    if (bodyPath.empty())
        return report.fail(L"");
    // A source model already held has left the body, so there is nothing to look for. After a roll
    // back the member is null, and the body is searched again because an earlier feature may have
    // put a different model there.
    if (!m_sourceVFModel) {
        if (const Zo::StrongRef<VolFieldModel> found = VolFieldModel::getVolFieldModelForBodyPath(bodyPath)) {
            // Held before it is detached, so that the feature keeps it for the next roll back.
            m_sourceVFModel = found;
            if (!found->removeFromParent())
                return status.addError(L"Failed to remove existing model.");
            found->induceRedraw();
        }
    }
    // Filled by a roll back, which `roll` therefore also runs before the first compute; without it
    // the compute ends here with an error.
    const Zo::StrongRef<VolFieldModel> model = getOwnedVolFieldModel();
    if (!model)
        return report.fail(L"No model to restore.");
    // Comes after the source model has gone, so that the body does not carry both models at once.
    if (!putModelBack(bodyPath.nearest<Za::BrevantComponent>(), model, report))
        return;

    bool changed = false;
    // The update stands on the left of `||` so that it runs for every node; with `changed` first,
    // the loop would stop updating after the first success.
    for (const auto& [uuid, node] : m_oruUuidToGeomRefMap)
        changed = (node && updateGeometryRef(*node)) || changed;
    for (const auto& [uuid, reference] : m_oruUuidToOccurrenceRefMap)
        changed = (reference && updateTransformRef(uuid, *reference)) || changed;
    // The context is built again from the state, so that it reads the references registered anew.
    if (changed)
        model->onGraphChanged(true, false);
    // `putModelBack` has had the model read its body afresh.
    if (targetOf(volModelRef()).leaf() != model.get())
        initVolumetricModelRef(model);
}

bool DcVolFieldCustomModel::updateGeometryRef(const DcVolFieldGeomRefDesc& node) {
    const Zo::StrongRef<OruRefStore> store = getOwnedVolFieldModel()->getOruRefStore();
    GeomRefDesc desc;
    node.getData(desc);
    if (!store || desc.getObjectPath().empty())
        return false;
    // A uuid without a key is left as it is: registering it under some other key could give it a
    // uuid that the graph does not use.
    const auto key = m_oruUuidToRefKey.find(desc.getUuid());
    if (key != m_oruUuidToRefKey.end())
        store->ensureRefFromObjectPath(desc.getObjectPath(), key->second);
    // Looked up apart from the geometry's key. The occurrence is cut from the node's current path,
    // so the transform follows a geometry that now sits in another occurrence.
    if (const auto transformKey = m_oruUuidToRefKey.find(desc.getTransformUuid());
        !desc.getTransformUuid().empty() && transformKey != m_oruUuidToRefKey.end())
        store->ensureRefFromObjectPath(occurrenceOf(desc.getObjectPath()), transformKey->second);
    return key != m_oruUuidToRefKey.end();
}

bool DcVolFieldCustomModel::updateTransformRef(const std::string& uuid, const Za::ET::OccurrenceDataRef& reference) {
    const Zo::StrongRef<OruRefStore> store = getOwnedVolFieldModel()->getOruRefStore();
    const Zo::ObjectPath path = reference.path();
    const auto key = m_oruUuidToRefKey.find(uuid);
    if (!store || path.empty() || key == m_oruUuidToRefKey.end())
        return false;
    store->ensureRefFromObjectPath(path, key->second);
    return true;
}

void DcVolFieldCustomModel::roll(Zo::Status& status, Za::DcServer::DcRollContext& context) {
    // Only a backward roll of an active feature that has not been computed takes the path below;
    // the base handles suppressed features, forward rolls and computed ones.
    if (suppressed() || computeStatus() != Za::DcServer::eDcComputeNotComputed || !context.backwards)
        return DcVolFieldCreateModelBase::roll(status, context);
    updatePredecessorCache();
    rollBackwards(status, context);
    // Calls the feature class directly and passes over the base's own `roll`, since the roll back
    // has just been done.
    Za::DesignCapture::DcFeature::roll(status, context);
}

void DcVolFieldCustomModel::rollBackwards(Zo::Status& status, Za::DcServer::DcRollContext& context) {
    const Zo::StrongRef<VolFieldModel> model = getVolFieldModel(status);
    if (!model || status.isError()) {
        if (context.nothingToUndo)
            return status.clear();
        return FailureReport(status, L"[Create, Roll Back]").fail(L"");
    }
    // From here on `getOwnedVolFieldModel` returns the model, which `addGeometryRef`,
    // `addTransformRef` and `compute` all depend on. It also keeps the model alive once it is off
    // the body.
    holdModel(model);
    // A compute that failed before the model joined its root left it off the body.
    if (model->getParentModelsRoot() || !context.nothingToUndo) {
        if (!model->removeFromParent())
            return FailureReport(status, L"[Create, Roll Back]").fail(L"Failed to remove model.");
        model->induceRedraw();
    }
    // Without a source model the body carried none before this feature, and it is left without
    // one.
    if (!m_sourceVFModel)
        return;
    // The component comes from the fragment that holds the feature, so the source model can return
    // without a lookup of the body's path.
    auto* component = dynamic_cast<Za::BrevantComponent*>(designFragment() ? designFragment()->parent() : nullptr);
    if (putModelBack(component, m_sourceVFModel, FailureReport(status, L"[Custom, Roll Backwards]")))
        m_sourceVFModel = nullptr;
}

void DcVolFieldCustomModel::rollForwards(Zo::Status& status, Za::DcServer::DcRollContext& /*context*/) {
    // Rolling forward is a full compute and not a restored state, so that references registered
    // before the roll are brought up to date with geometry that changed in between.
    compute(status);
    if (!status.isOk())
        status.addError(L"[Custom, Roll Forwards]");
}

void DcVolFieldCustomModel::initializeMemberSet(unsigned version, Zo::MemberSet* set) {
    addMember(set, "oruUuidToGeomRefMap", m_oruUuidToGeomRefMap);
    addMember(set, "oruUuidToOccurrenceRefMap", m_oruUuidToOccurrenceRefMap);
    addMember(set, "oruUuidToRefKey", m_oruUuidToRefKey);
    // Data of version 0 has no source model; the member stays null, and the next compute takes
    // whatever model it finds on the body.
    if (version < 1)
        return;
    addMember(set, "sourceVFModel", m_sourceVFModel);
}

} // namespace ZaVF::DesignCapture
