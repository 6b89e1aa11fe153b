/*
 * Keeps the inputs of a lattice as timeline nodes and computes the lattice from them through a
 * VolFieldCreateLatticeWorker. The feature is first built from a worker; later its nodes fill a
 * worker's descriptions, or a worker's descriptions are written back into the nodes, so both
 * directions have to cover the same data. A feature either makes the model of its body or works on
 * one that is already there, and this decides whether a model is handed between feature and
 * worker. The remaining methods collect parameters, references and dependencies from the base
 * model, curve and offset nodes.
 */
#include "VolField/DesignCapture/DcVolFieldCreateLattice.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/ParameterSection.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/AddIn/VolFieldUIResources.h"
#include "VolField/DesignCapture/DcHelpers.h"

#include <algorithm>

namespace ZaVF::DesignCapture {

using DcHelpers::contextPathOf;

// The component nearest to the boundary body supplies the fragment that the feature joins; without
// a component or a fragment the result is null and nothing has been made.
Zo::StrongRef<DcVolFieldCreateLattice>
DcVolFieldCreateLattice::makeFromWorker(const VolFieldCreateLatticeWorker& worker) {
    const Zo::ObjectPath bodyPath = worker.getBaseModelDesc().getBoundaryBodyDesc().getObjectPath();
    auto* component = bodyPath.nearest<Za::BrevantComponent>();
    Za::DesignCapture::DcDesignFragment* fragment = component ? component->fragment() : nullptr;
    if (!fragment)
        return nullptr;
    const Zo::StrongRef<VolFieldModel> existing = VolFieldModel::getVolFieldModelForBodyPath(bodyPath);
    // The last argument is true when the body has no model yet, which marks the feature as the one
    // that makes it.
    Zo::StrongRef<DcVolFieldCreateLattice> feature = new DcVolFieldCreateLattice(fragment->nodes(), !existing);
    feature->setName(localizedString(stringTableName(), "FeatureVolumetricCreateLattice", "Create Volumetric Lattice"));
    // The model reference is tried only when a model exists, because initVolumetricModelRef
    // answers false for null and would make every feature on a body without a model fail here.
    if (!feature->initBoundaryBodyRef(bodyPath) || (existing && !feature->initVolumetricModelRef(existing))) {
        // Not yet posted, the feature is in no timeline; the references it made leave the fragment with it.
        feature->removeReferences();
        return nullptr;
    }
    const Zo::ObjectPath context = contextPathOf(bodyPath);
    feature->m_dcBaseModelDesc = DcVolFieldBaseModelDesc::make(feature, context, worker.getBaseModelDesc());
    // The curve is optional: no node is made for one that is not valid, and the null member then
    // stands for "no curve" in the other methods.
    if (worker.getDensityAlongCurveDesc().isValid())
        feature->m_dcDensityAlongCurveDesc =
            DcVolFieldDensityAlongCurveDesc::make(feature, context, worker.getDensityAlongCurveDesc());
    // Offsets with invalid data are left out, so node positions can differ from the worker's: of
    // three offsets with a bad second one, the third becomes node 1.
    for (const DensityOffsetDesc& offset : worker.getDensityOffsetDescs())
        if (offset.isDataValid())
            feature->m_dcDensityOffsetDescs.push_back(DcVolFieldDensityOffsetDesc::make(feature, context, offset));
    feature->m_migratedCachedRefs = worker.migratedCachedRefs();
    feature->postCreation();
    return feature;
}

std::wstring DcVolFieldCreateLattice::timelineIconPath() const {
    return iconSetVolFieldCreateLattice()->localPath(false) + L"/16x16.png";
}

// Reads the descriptions back from the nodes and checks them before the worker is started, so bad
// data ends the compute with an error. A missing base model node leaves a default-made
// description, which goes through the same check.
void DcVolFieldCreateLattice::compute(Zo::Status& status) {
    buildOnOrMake(VolFieldModelType::Texture);
    DcVolFieldCreateModelBase::compute(status);
    BaseModelDesc desc;
    if (m_dcBaseModelDesc)
        m_dcBaseModelDesc->getData(desc);
    if (!desc.isDataValid())
        return status.addError(L"DC: compute failed, invalid base model data!");
    if (m_dcDensityAlongCurveDesc) {
        DensityAlongCurveDesc curve;
        m_dcDensityAlongCurveDesc->getData(curve);
        // A curve that is not valid counts as absent and passes; only one that is present with
        // unusable data is an error.
        if (curve.isValid() && !curve.isDataValid())
            return status.addError(L"DC: compute failed, invalid density along curve data!");
    }
    for (const auto& node : m_dcDensityOffsetDescs) {
        DensityOffsetDesc offset;
        node->getData(offset);
        if (!offset.isDataValid())
            return status.addError(L"DC: compute failed, invalid density offset data!");
    }
    computeThroughWorker<VolFieldCreateLatticeWorker>(status);
}

// A worker of another type is left untouched.
void DcVolFieldCreateLattice::featureToWorker(VolFieldWorkerBase* base) const {
    auto* worker = Zo::query<VolFieldCreateLatticeWorker>(base);
    if (!worker)
        return;
    if (m_dcBaseModelDesc)
        m_dcBaseModelDesc->getData(worker->getBaseModelDesc());
    if (m_dcDensityAlongCurveDesc)
        m_dcDensityAlongCurveDesc->getData(worker->getDensityAlongCurveDesc());
    // The loop below appends, so offsets already in the worker would otherwise stay in front of
    // those from the nodes.
    worker->getDensityOffsetDescs().clear();
    for (const auto& node : m_dcDensityOffsetDescs)
        node->getData(worker->getDensityOffsetDescs().emplace_back());
    // The same model is built again; on the first compute there is none yet, and the worker makes it.
    if (createsVolFieldModel())
        worker->setCreatedVFModel(getOwnedVolFieldModel());
    worker->migratedCachedRefs() = m_migratedCachedRefs;
}

void DcVolFieldCreateLattice::workerToFeature(const VolFieldWorkerBase* base) {
    const auto* worker = Zo::query<VolFieldCreateLatticeWorker>(base);
    if (!worker)
        return;
    const Zo::ObjectPath bodyPath = worker->getBaseModelDesc().getBoundaryBodyDesc().getObjectPath();
    // With an empty body path the feature keeps its old reference and all its old nodes, since
    // nothing else has been changed yet.
    if (!initBoundaryBodyRef(bodyPath))
        return;
    const Zo::ObjectPath context = contextPathOf(bodyPath);
    if (m_dcBaseModelDesc)
        m_dcBaseModelDesc->updateData(this, context, worker->getBaseModelDesc());
    else
        m_dcBaseModelDesc = DcVolFieldBaseModelDesc::make(this, context, worker->getBaseModelDesc());
    // Three cases: a curve that is no longer valid removes its node, one that has a node updates
    // it, and a new one gets a node.
    const DensityAlongCurveDesc& curve = worker->getDensityAlongCurveDesc();
    if (!curve.isValid())
        DcVolFieldDensityAlongCurveDesc::removeDensityAlongCurveDesc(m_dcDensityAlongCurveDesc);
    else if (m_dcDensityAlongCurveDesc)
        m_dcDensityAlongCurveDesc->updateData(this, context, curve);
    else
        m_dcDensityAlongCurveDesc = DcVolFieldDensityAlongCurveDesc::make(this, context, curve);
    matchDensityOffsets(context, worker->getDensityOffsetDescs(), m_dcDensityOffsetDescs);
    m_migratedCachedRefs = worker->migratedCachedRefs();
}

// Only a feature that makes its model takes one from the worker; a feature on an existing model
// reaches it through its model reference.
void DcVolFieldCreateLattice::postExecuteUpdateFeature(const VolFieldWorkerBase* base) {
    const auto* worker = Zo::query<VolFieldCreateLatticeWorker>(base);
    if (worker && createsVolFieldModel())
        takeCreatedModel(worker->getCreatedVFModel());
}

// Appends the base model's parameters first, then the curve's, then those of the offsets in list
// order.
void DcVolFieldCreateLattice::getAllParameters(
    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const {
    if (m_dcBaseModelDesc)
        m_dcBaseModelDesc->getAllParameters(out);
    if (m_dcDensityAlongCurveDesc)
        m_dcDensityAlongCurveDesc->getAllParameters(out);
    for (const auto& node : m_dcDensityOffsetDescs)
        node->getAllParameters(out);
}

void DcVolFieldCreateLattice::getConfigurableParameters(
    std::vector<std::shared_ptr<Za::DesignCapture::ParameterSection>>& sections) const {
    // Without a base model there are no sections at all, not even for a curve or offsets.
    if (!m_dcBaseModelDesc)
        return;
    auto addSection = [&](const std::wstring& title, const auto& node) {
        auto section = std::make_shared<Za::DesignCapture::ParameterSection>(title);
        node->getConfigurableParameters(section);
        // A section that received no parameters is dropped, so no empty heading is listed.
        if (!section->parameters().empty())
            sections.push_back(std::move(section));
    };
    addSection(localizedString(stringTableName(), "VolConfigCreateLatticeBaseModel", "Setup"), m_dcBaseModelDesc);
    if (m_dcDensityAlongCurveDesc)
        addSection(localizedString(stringTableName(), "VolConfigCreateLatticeDensityAlongCurve",
                                   "Solidity (Gradient Along Path)"),
                   m_dcDensityAlongCurveDesc);
    const std::wstring heading =
        localizedString(stringTableName(), "VolConfigCreateLatticeDensityOffsetHeading", "Selection Set ");
    const std::wstring trailing =
        localizedString(stringTableName(), "VolConfigCreateLatticeDensityOffsetTrailing", " (Offset)");
    // Numbers start at 1 and follow the node's position, not the sections shown: if the second of
    // three offsets gives an empty section, the headings read "Selection Set 1 (Offset)" and
    // "Selection Set 3 (Offset)".
    for (std::size_t index = 0; index < m_dcDensityOffsetDescs.size(); ++index)
        addSection(heading + std::to_wstring(index + 1) + trailing, m_dcDensityOffsetDescs[index]);
}

// The order is offsets, curve, base model, the reverse of getAllParameters, so the two results
// cannot be matched by position.
void DcVolFieldCreateLattice::getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const {
    for (const auto& node : m_dcDensityOffsetDescs)
        node->getDcGeomRefDescs(out);
    if (m_dcDensityAlongCurveDesc)
        m_dcDensityAlongCurveDesc->getDcGeomRefDescs(out);
    if (m_dcBaseModelDesc)
        m_dcBaseModelDesc->getDcGeomRefDescs(out);
}

// The base class's dependencies come first. Each description node is then added as an input,
// followed by what that node depends on itself, such as its parameters and geometry references.
void DcVolFieldCreateLattice::getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const {
    DcVolFieldCreateModelBase::getPredecessors(dependencies);
    auto addWithOwn = [&](const auto& node) {
        dependencies.add(node.get(), Za::DesignCapture::eDcDependencyInput);
        if (node)
            node->getPredecessors(dependencies);
    };
    addWithOwn(m_dcBaseModelDesc);
    if (m_dcDensityAlongCurveDesc)
        addWithOwn(m_dcDensityAlongCurveDesc);
    for (const auto& node : m_dcDensityOffsetDescs)
        addWithOwn(node);
}

// The three members are registered alike for every version.
void DcVolFieldCreateLattice::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "dcBaseModelDesc", m_dcBaseModelDesc);
    addMember(set, "dcDensityAlongCurveDesc", m_dcDensityAlongCurveDesc);
    addMember(set, "dcDensityOffsetDescs", m_dcDensityOffsetDescs);
}

} // namespace ZaVF::DesignCapture
