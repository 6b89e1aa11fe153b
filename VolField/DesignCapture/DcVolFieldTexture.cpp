/*
 * Builds a lattice texture on a body from one texture node and a list of density offsets, shown to
 * the user as clearances. The feature either builds on a model that the body already has or makes
 * and owns one, and this choice decides whether a model passes between feature and worker.
 * Creating and editing copy the worker's descriptions into the nodes. A compute checks the nodes'
 * data, fills a fresh worker from it and, when the feature is the maker, takes the created model
 * back after the run.
 */
#include "VolField/DesignCapture/DcVolFieldTexture.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/ParameterSection.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/AddIn/VolFieldUIResources.h"
#include "VolField/DesignCapture/DcHelpers.h"

namespace ZaVF::DesignCapture {

using DcHelpers::contextPathOf;

Zo::StrongRef<DcVolFieldTexture> DcVolFieldTexture::makeFromWorker(const VolFieldTextureWorker& worker) {
    const Zo::ObjectPath bodyPath = worker.getTextureDesc().getBoundaryBodyDesc().getObjectPath();
    // The component is found from the body and not from a model, because the body may have no
    // model yet.
    auto* component = bodyPath.nearest<Za::BrevantComponent>();
    Za::DesignCapture::DcDesignFragment* fragment = component ? component->fragment() : nullptr;
    if (!fragment)
        return nullptr;
    const Zo::StrongRef<VolFieldModel> existing = VolFieldModel::getVolFieldModelForBodyPath(bodyPath);
    // The last argument says whether the feature makes its model. A body without one gives true; a
    // body that already has one gives false, and that model is referenced below.
    Zo::StrongRef<DcVolFieldTexture> feature = new DcVolFieldTexture(fragment->nodes(), !existing);
    feature->setName(localizedString(stringTableName(), "FeatureVolumetricTexture", "Volumetric Texture"));
    // The model's reference is required only when there is a model. For a body without one, the
    // second test is skipped and the body's reference is enough.
    if (!feature->initBoundaryBodyRef(bodyPath) || (existing && !feature->initVolumetricModelRef(existing))) {
        // Not yet posted, the feature is in no timeline; the references it made leave the fragment with it.
        feature->removeReferences();
        return nullptr;
    }
    const Zo::ObjectPath context = contextPathOf(bodyPath);
    feature->m_dcTextureDesc = DcVolFieldTextureDesc::make(feature, context, worker.getTextureDesc());
    // Offsets out of range are left out and the others keep their order: of three with the second
    // one invalid, the first and third get nodes.
    for (const DensityOffsetDesc& clearance : worker.getDensityOffsetDescs())
        if (clearance.isDataValid())
            feature->m_dcDensityOffsetDescs.push_back(DcVolFieldDensityOffsetDesc::make(feature, context, clearance));
    feature->postCreation();
    return feature;
}

std::wstring DcVolFieldTexture::timelineIconPath() const {
    return iconSetVolFieldTexture()->localPath(false) + L"/16x16.png";
}

void DcVolFieldTexture::compute(Zo::Status& status) {
    buildOnOrMake(VolFieldModelType::Lattice);
    DcVolFieldCreateModelBase::compute(status);
    // Without a texture node the description stays default-constructed, and the validity test
    // below decides on that.
    TextureDesc desc;
    if (m_dcTextureDesc)
        m_dcTextureDesc->getData(desc);
    if (!desc.isDataValid())
        return status.addError(L"DC: compute failed, invalid base model data!");
    // Here one invalid clearance fails the whole compute, whereas creation skips it. The node is
    // already part of the feature, and skipping it would build a model that does not match the
    // listed clearances. The test comes before the worker runs, so bad numbers do not reach it.
    for (const auto& node : m_dcDensityOffsetDescs) {
        DensityOffsetDesc clearance;
        node->getData(clearance);
        if (!clearance.isDataValid())
            return status.addError(L"DC: compute failed, invalid density offset data!");
    }
    computeThroughWorker<VolFieldTextureWorker>(status);
}

void DcVolFieldTexture::featureToWorker(VolFieldWorkerBase* base) const {
    auto* worker = Zo::query<VolFieldTextureWorker>(base);
    if (!worker)
        return;
    if (m_dcTextureDesc)
        m_dcTextureDesc->getData(worker->getTextureDesc());
    // The loop below appends, so the list has to be emptied first. A worker that already held two
    // offsets would otherwise keep them in front of the feature's own.
    worker->getDensityOffsetDescs().clear();
    for (const auto& node : m_dcDensityOffsetDescs)
        node->getData(worker->getDensityOffsetDescs().emplace_back());
    // The same model is built again; on the first compute there is none yet, and the worker makes it.
    if (createsVolFieldModel())
        worker->setCreatedVFModel(getOwnedVolFieldModel());
}

void DcVolFieldTexture::workerToFeature(const VolFieldWorkerBase* base) {
    const auto* worker = Zo::query<VolFieldTextureWorker>(base);
    if (!worker)
        return;
    const Zo::ObjectPath bodyPath = worker->getTextureDesc().getBoundaryBodyDesc().getObjectPath();
    // The body comes first: if its reference cannot be set, the texture and the clearances stay as
    // they were, and no half of the edit is applied.
    if (!initBoundaryBodyRef(bodyPath))
        return;
    const Zo::ObjectPath context = contextPathOf(bodyPath);
    if (m_dcTextureDesc)
        m_dcTextureDesc->updateData(this, context, worker->getTextureDesc());
    else
        m_dcTextureDesc = DcVolFieldTextureDesc::make(this, context, worker->getTextureDesc());
    matchDensityOffsets(context, worker->getDensityOffsetDescs(), m_dcDensityOffsetDescs);
}

void DcVolFieldTexture::postExecuteUpdateFeature(const VolFieldWorkerBase* base) {
    const auto* worker = Zo::query<VolFieldTextureWorker>(base);
    // A model that was there before belongs to another feature, so it is not taken over; only a
    // model that this feature makes is held here.
    if (worker && createsVolFieldModel())
        takeCreatedModel(worker->getCreatedVFModel());
}

void DcVolFieldTexture::getAllParameters(std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const {
    if (m_dcTextureDesc)
        m_dcTextureDesc->getAllParameters(out);
    for (const auto& node : m_dcDensityOffsetDescs)
        node->getAllParameters(out);
}

void DcVolFieldTexture::getConfigurableParameters(
    std::vector<std::shared_ptr<Za::DesignCapture::ParameterSection>>& sections) const {
    // Without a texture node neither section is given, even if there are clearances.
    if (!m_dcTextureDesc)
        return;
    auto texture = std::make_shared<Za::DesignCapture::ParameterSection>(
        localizedString(stringTableName(), "VolumetricTextureBaseModelConfigSectionTitle", "Texture Setup"));
    m_dcTextureDesc->getConfigurableParameters(texture);
    if (!texture->parameters().empty())
        sections.push_back(std::move(texture));
    if (m_dcDensityOffsetDescs.empty())
        return;
    // All clearances share this one section, their parameters following the order of the list, so
    // three clearances still give a single heading.
    auto clearances = std::make_shared<Za::DesignCapture::ParameterSection>(
        localizedString(stringTableName(), "VolumetricTextureClearancesConfigSectionTitle", "Clearances"));
    for (const auto& node : m_dcDensityOffsetDescs)
        node->getConfigurableParameters(clearances);
    if (!clearances->parameters().empty())
        sections.push_back(std::move(clearances));
}

// The clearances come before the texture here, the reverse of getAllParameters, so the two results
// cannot be matched by position.
void DcVolFieldTexture::getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const {
    for (const auto& node : m_dcDensityOffsetDescs)
        node->getDcGeomRefDescs(out);
    if (m_dcTextureDesc)
        m_dcTextureDesc->getDcGeomRefDescs(out);
}

void DcVolFieldTexture::getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const {
    DcVolFieldCreateModelBase::getPredecessors(dependencies);
    // Adds a node and then what that node reads, so the feature depends on both. The generic
    // parameter lets the same steps serve the texture's node and the clearances' nodes.
    auto addWithOwn = [&](const auto& node) {
        dependencies.add(node.get(), Za::DesignCapture::eDcDependencyInput);
        if (node)
            node->getPredecessors(dependencies);
    };
    addWithOwn(m_dcTextureDesc);
    for (const auto& node : m_dcDensityOffsetDescs)
        addWithOwn(node);
}

// No worker is stored. Each compute rebuilds the texture and clearance descriptions from these two
// members, so a setting that is in neither of them does not outlast the worker.
void DcVolFieldTexture::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "dcTextureDesc", m_dcTextureDesc);
    addMember(set, "dcDensityOffsetDescs", m_dcDensityOffsetDescs);
}

} // namespace ZaVF::DesignCapture
