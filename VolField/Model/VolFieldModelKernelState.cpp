// The model's kernel objects: made empty, rebuilt from the stored JSON, written back, and the protocol by which
// graph editors report their changes.
#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Kernel/Display/VolumeShaderSampler.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"

namespace ZaVF {

void VolFieldModel::createEmptyORUContext() {
    // The lookup is installed, and the state stored, with the first graph change.
    m_ORUContext = std::make_shared<orusdk::Context>();
    m_ORUVolume = orusdk::prepare_clean_textured_lattice_volume(m_ORUContext.get(), false);
    m_storedStateDamaged = false;
    m_shaderSampler = std::make_shared<orusdk::VolumeShaderSampler>();
}

OruModelContext VolFieldModel::oruModelContext() const {
    if (m_ORUContext && m_ORURefStore)
        m_ORUContext->set_external_object_lookup(m_ORURefStore->getLookupCallback());
    return {.context = m_ORUContext,
            .volume = m_ORUVolume,
            .refStore = m_ORURefStore,
            .parentComponentPath = getParentComponentObjectPath()};
}

void VolFieldModel::setOruRefStore(const Zo::StrongRef<OruRefStore>& store) {
    if (store == m_ORURefStore)
        return;
    const Zo::EntityChange change(this);
    m_ORURefStore = store;
}

bool VolFieldModel::checkRefUuidExists(const std::string& uuidText) const {
    return m_ORURefStore && m_ORURefStore->checkRefExists(orusdk::OruUuid::from_string(uuidText));
}

bool VolFieldModel::createORUContextFromPersistedState(const std::string& json, bool force) {
    if (json.empty()) {
        Zo::bugAlertInternal("!oruStateJSON.empty()", "ZaVF::VolFieldModel::createORUContextFromPersistedState");
        return false;
    }
    if (!force && m_ORUContext && m_ORUContext->serialize_to_json() == json) {
        induceRedraw();
        return true;
    }
    m_ORUContext.reset();
    m_ORUVolume.reset();
    m_shaderSampler.reset();
    // A stored state that the kernel refuses came so from the file; any other would be the program's fault.
    m_storedStateDamaged = json == m_ORUStateJSON;
    orusdk::ExternalObjectLookup lookup = m_ORURefStore ? m_ORURefStore->getLookupCallback() : nullptr;
    auto [outcome, context] = orusdk::Context::create_from_json(json, std::move(lookup));
    if (!outcome.ok())
        return false;
    m_ORUContext = std::move(context);
    const auto volumes = m_ORUContext->get_volumes();
    if (!volumes.empty()) {
        if (const auto* cells = dynamic_cast<const orusdk::CellPatternVolume*>(volumes.front().get())) {
            // Older designs hold a cell-pattern volume: it is kept in the converted form from now on.
            auto [converted, volume] = orusdk::TexturedLatticeVolume::convert_cell_volume(m_ORUContext.get(), *cells);
            if (converted.ok()) {
                m_ORUVolume = std::move(volume);
                m_ORUContext->delete_object(cells->get_uuid());
            }
        } else {
            m_ORUVolume = std::dynamic_pointer_cast<orusdk::TexturedLatticeVolume>(volumes.front());
        }
    }
    // A state without a volume to show and mesh is as damaged as one that does not parse.
    if (!m_ORUVolume) {
        m_ORUContext.reset();
        return false;
    }
    m_storedStateDamaged = false;
    m_shaderSampler = std::make_shared<orusdk::VolumeShaderSampler>();
    induceRedraw();
    updateORUContextPersistedState();
    return true;
}

std::string VolFieldModel::getORUContextPersistedState() const {
    if (!m_ORUContext) {
        if (m_storedStateDamaged)
            return m_ORUStateJSON;
        Zo::bugAlertInternal("m_ORUContext", "ZaVF::VolFieldModel::getORUContextPersistedState");
        return {};
    }
    return m_ORUContext->serialize_to_json();
}

bool VolFieldModel::ensureLoadingCompleted() {
    m_loading = true;
    const bool built = m_ORUContext || createORUContextFromPersistedState(m_ORUStateJSON, false);
    m_loading = false;
    return built;
}

bool VolFieldModel::updateORUContextPersistedState() {
    if (!m_ORUContext) {
        Zo::bugAlertInternal("m_ORUContext", "ZaVF::VolFieldModel::updateORUContextPersistedState");
        return !m_ORUStateJSON.empty();
    }
    {
        const Zo::EntityChange change(this);
        m_ORUStateJSON = m_ORUContext->serialize_to_json();
        if (m_ORUStateJSON.empty())
            Zo::bugAlertInternal("!m_ORUStateJSON.empty()", "ZaVF::VolFieldModel::updateORUContextPersistedState");
        induceDeriveUpdate();
    }
    return !m_ORUStateJSON.empty();
}

void VolFieldModel::induceDeriveUpdate() {
    // Designs that derive the component pick the new state up through this change of the root.
    if (m_loading)
        return;
    if (const Zo::StrongRef<VolFieldModelsRoot> root = getParentModelsRoot())
        const Zo::EntityChange change(root.get(), Zo::DataChange::eStructureChange, Zo::DataChange::eNotifyOnly);
}

bool VolFieldModel::onGraphChanged(bool recreateContext, bool isPreview) {
    if (recreateContext) {
        updateORUContextPersistedState();
        createORUContextFromPersistedState(m_ORUStateJSON, true);
    }
    bool stored = true;
    if (isPreview) {
        // The live graph changed; the stored one follows with the next change that is not a preview.
        const Zo::EntityChange change(this);
    } else {
        stored = updateORUContextPersistedState();
    }
    induceRedraw();
    return stored;
}

bool VolFieldModel::updateBoundaryBodyOruRef(const RkGeMatrix3d& bodyTransform, unsigned transact) {
    if (!m_ORUVolume)
        return false;
    const Zo::ObjectPath bodyPath = getBoundaryBodyObjectPath();
    if (bodyPath.empty())
        return false;
    // A solid without its modeller solid has nothing to read; the graph keeps what it had.
    if (const Zo::BREP::Body* solid = boundaryBREPBody(); solid && !solid->getEntityPtr())
        return true;
    OruModelContext context = oruModelContext();
    GraphMutators::updateBoundaryTransform(context, bodyPath, bodyTransform);
    induceRedrawAppearance();
    // A preview, or a change that is not recorded, leaves the stored state as it is.
    if (Zo::DataChange::test(transact, Zo::DataChange::eRecorded) &&
        !Zo::DataChange::test(transact, Zo::DataChange::ePreview))
        updateORUContextPersistedState();
    return true;
}

VolFieldModelType VolFieldModel::getModelType() const {
    if (!m_ORUVolume)
        return VolFieldModelType::None;
    const OruModelContext context = oruModelContext();
    const bool lattice = GraphMutators::hasLatticeDensityInput(context);
    const bool texture = GraphMutators::hasVoltexDensityInput(context);
    if (lattice && texture)
        return VolFieldModelType::LatticeAndTexture;
    if (lattice)
        return VolFieldModelType::Lattice;
    return texture ? VolFieldModelType::Texture : VolFieldModelType::None;
}

bool VolFieldModel::updateOruVolumeType() {
    if (!m_ORUVolume)
        return false;
    switch (getModelType()) {
    case VolFieldModelType::Lattice:
        m_ORUVolume->set_lattice_enabled(true);
        m_ORUVolume->set_voltex_enabled(false);
        break;
    case VolFieldModelType::Texture:
        m_ORUVolume->set_voltex_enabled(true);
        m_ORUVolume->set_lattice_enabled(false);
        break;
    case VolFieldModelType::LatticeAndTexture:
        m_ORUVolume->set_lattice_enabled(true);
        m_ORUVolume->set_voltex_enabled(true);
        break;
    case VolFieldModelType::None: break;
    }
    return true;
}

void VolFieldModel::setRenderingOptions(const RenderingOptions& options) {
    {
        const Zo::EntityChange change(this);
        m_renderingOptions = options;
    }
    induceRedraw();
}

void VolFieldModel::followPersistedState() {
    // A model whose graph never changed stores no state: it has the empty objects of a new model.
    if (m_ORUStateJSON.empty())
        createEmptyORUContext();
    else
        restoreORUContextFromPersistedState(false);
}

void VolFieldModel::DataModelCallback::onPostSegmentLoad(Zo::Entity* entity) {
    auto* model = dynamic_cast<VolFieldModel*>(entity);
    if (!model)
        return;
    model->followPersistedState();
    // The load completes once the whole design is open (`assetFullyInitialized`).
    Zo::AssetEventSource::get()->subscribe(model);
}

} // namespace ZaVF
