#include "VolField/DesignCapture/DcVolFieldCreateLattice.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/ParameterSection.h"
#include "VolField/AddIn/VolFieldErrors.h"

namespace ZaVF::DesignCapture {
namespace {

/// The path in which a body's geometry references resolve: the body's path cut back to its component.
Zo::ObjectPath contextPathOf(const Zo::ObjectPath& bodyPath) {
    Zo::ObjectPath context = bodyPath;
    context.pop_to(bodyPath.nearest<Za::BrevantComponent>());
    return context;
}

/// The worker of the lattice feature; every feature of the module casts its worker so.
template <class Worker, class Base>
auto* workerAs(Base* worker) {
    return Zo::query<Worker>(worker);
}

} // namespace

Zo::StrongRef<DcVolFieldCreateLattice>
DcVolFieldCreateLattice::makeFromWorker(const VolFieldCreateLatticeWorker& worker) {
    const Zo::ObjectPath bodyPath = worker.getBaseModelDesc().getBoundaryBodyDesc().getObjectPath();
    auto* component = bodyPath.nearest<Za::BrevantComponent>();
    Za::DesignCapture::DcDesignFragment* fragment = component ? component->fragment() : nullptr;
    if (!fragment)
        return nullptr;
    const Zo::StrongRef<VolFieldModel> existing = VolFieldModel::getVolFieldModelForBodyPath(bodyPath);
    Zo::StrongRef<DcVolFieldCreateLattice> feature = new DcVolFieldCreateLattice(fragment->nodes(), !existing);
    feature->setName(localizedString(stringTableName(), "FeatureVolumetricCreateLattice", "Create Volumetric Lattice"));
    if (!feature->initBoundaryBodyRef(bodyPath) || (existing && !feature->initVolumetricModelRef(existing))) {
        // Not yet posted, the feature is in no timeline; the references it made leave the fragment with it.
        feature->removeReferences();
        return nullptr;
    }
    feature->m_dcBaseModelDesc =
        DcVolFieldBaseModelDesc::make(feature, contextPathOf(bodyPath), worker.getBaseModelDesc());
    feature->m_migratedCachedRefs = worker.migratedCachedRefs();
    feature->postCreation();
    return feature;
}

void DcVolFieldCreateLattice::compute(Zo::Status& status) {
    DcVolFieldCreateModelBase::compute(status);
    BaseModelDesc desc;
    if (m_dcBaseModelDesc)
        m_dcBaseModelDesc->getData(desc);
    if (!desc.isDataValid())
        return status.addError(L"DC: compute failed, invalid base model data!");
    computeThroughWorker<VolFieldCreateLatticeWorker>(status);
}

void DcVolFieldCreateLattice::featureToWorker(VolFieldWorkerBase* base) const {
    auto* worker = workerAs<VolFieldCreateLatticeWorker>(base);
    if (!worker)
        return;
    if (m_dcBaseModelDesc)
        m_dcBaseModelDesc->getData(worker->getBaseModelDesc());
    // The same model is built again; on the first compute there is none yet, and the worker makes it.
    if (createsVolFieldModel())
        worker->setCreatedVFModel(getOwnedVolFieldModel());
    worker->migratedCachedRefs() = m_migratedCachedRefs;
}

void DcVolFieldCreateLattice::workerToFeature(const VolFieldWorkerBase* base) {
    const auto* worker = workerAs<const VolFieldCreateLatticeWorker>(base);
    if (!worker)
        return;
    const Zo::ObjectPath bodyPath = worker->getBaseModelDesc().getBoundaryBodyDesc().getObjectPath();
    if (!initBoundaryBodyRef(bodyPath))
        return;
    if (m_dcBaseModelDesc)
        m_dcBaseModelDesc->updateData(this, contextPathOf(bodyPath), worker->getBaseModelDesc());
    else
        m_dcBaseModelDesc = DcVolFieldBaseModelDesc::make(this, contextPathOf(bodyPath), worker->getBaseModelDesc());
    m_migratedCachedRefs = worker->migratedCachedRefs();
}

void DcVolFieldCreateLattice::postExecuteUpdateFeature(const VolFieldWorkerBase* base) {
    const auto* worker = workerAs<const VolFieldCreateLatticeWorker>(base);
    if (worker && createsVolFieldModel())
        takeCreatedModel(worker->getCreatedVFModel());
}

void DcVolFieldCreateLattice::getAllParameters(
    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const {
    if (m_dcBaseModelDesc)
        m_dcBaseModelDesc->getAllParameters(out);
}

void DcVolFieldCreateLattice::getConfigurableParameters(
    std::vector<std::shared_ptr<Za::DesignCapture::ParameterSection>>& sections) const {
    if (!m_dcBaseModelDesc)
        return;
    auto section = std::make_shared<Za::DesignCapture::ParameterSection>(
        localizedString(stringTableName(), "VolConfigCreateLatticeBaseModel", "Setup"));
    m_dcBaseModelDesc->getConfigurableParameters(section);
    if (!section->parameters().empty())
        sections.push_back(std::move(section));
}

void DcVolFieldCreateLattice::getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const {
    if (m_dcBaseModelDesc)
        m_dcBaseModelDesc->getDcGeomRefDescs(out);
}

void DcVolFieldCreateLattice::getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const {
    DcVolFieldCreateModelBase::getPredecessors(dependencies);
    dependencies.add(m_dcBaseModelDesc.get(), Za::DesignCapture::eDcDependencyInput);
    if (m_dcBaseModelDesc)
        m_dcBaseModelDesc->getPredecessors(dependencies);
}

void DcVolFieldCreateLattice::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "dcBaseModelDesc", m_dcBaseModelDesc);
}

} // namespace ZaVF::DesignCapture
