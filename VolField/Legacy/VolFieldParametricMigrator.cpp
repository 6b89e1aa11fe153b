// The migrator that opens designs of the earlier format: each volumetric representation becomes a model, built by
// the lattice worker and recorded as a lattice feature, and the legacy containers go once nothing is lost.
#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/Component/BrevantAssetAdapter.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetEvent.h"
#include "Platform/Host/DataModel/AssetMigrator.h"
#include "Platform/Host/DataModel/Request.h"
#include "Platform/Host/Timeline/DcDerivedBaseFeature.h"
#include "Platform/Host/Timeline/DcDerivedComponentFeature.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/DesignCapture/DcVolFieldCreateLattice.h"
#include "VolField/Legacy/LegacyEntities.h"
#include "VolField/Legacy/VolFieldDirectToParametricMigratorHelper.h"
#include "VolField/Model/Utils.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Requests/VolFieldWorkerRequest.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ZaVF {
namespace {

constexpr const char* kFunction = "ZaVF::VolFieldDirectToParametricMigratorHelper::migrate";

/// One representation that can be converted: what its JSON describes.
struct MigrationRecord {
    Zo::StrongRef<VolFieldVRepEntity> vrep;
    BaseModelDesc baseModelDesc = BaseModelDesc::defaultBaseModelDesc();
    DensityAlongCurveDesc densityAlongCurve;
    std::vector<DensityOffsetDesc> densityOffsets;
    std::unordered_map<std::string, CachedRef> cachedRefs;
    Zo::StrongRef<VolFieldModel> createdModel;
    /// Left without a model on purpose: what it described lives on in the design it was derived from.
    bool skipped = false;
};

double numberOf(const Zo::JSONNode& node, double fallback) {
    return node.asDouble().value_or(fallback);
}

std::string textOf(const Zo::JSONNode& node) {
    return node.asString().value_or("");
}

bool finite(const ParameterTriple& values) {
    return std::ranges::all_of(values, [](const ParameterDoubleValue& value) { return std::isfinite(value.value()); });
}

/// What the representation describes; none when a part that a model needs is missing or cannot be read.
std::optional<MigrationRecord> readRecord(const VolFieldDirectToParametricMigratorHelper& helper,
                                          VolFieldVRepEntity& vrep) {
    MigrationRecord record;
    record.vrep = &vrep;
    const Zo::JSONNode description = Zo::JSONNode::parse(vrep.m_vrepJSON).value_or(Zo::JSONNode());

    const std::vector<GeomRefDesc> boundary =
        helper.readGeomRefs(textOf(description["boundary"]), "", record.cachedRefs);
    if (boundary.empty())
        return std::nullopt;
    record.baseModelDesc.setBoundaryBodyDesc(boundary.front());

    const Zo::JSONNode& refs = description["__refs__"];
    const auto named = [&](const std::string& name) -> const Zo::JSONNode* {
        const auto index = VolFieldDirectToParametricMigratorHelper::findNamedRef(refs, name);
        return index ? &refs[*index] : nullptr;
    };

    if (const Zo::JSONNode* constant = named(std::string(LegacyNames::densityConst) + "0")) {
        record.baseModelDesc.setDensity(numberOf((*constant)["value"], 0.0));
    } else {
        const Zo::JSONNode* curve = named(std::string(LegacyNames::densityCurve) + "0");
        if (!curve)
            return std::nullopt;
        record.baseModelDesc.setDensity(0.0);
        record.densityAlongCurve.getGeomRefs() =
            helper.readGeomRefs(textOf((*curve)["curve"]), textOf((*curve)["sourcetransformref"]), record.cachedRefs);
        const Zo::JSONNode* gradient = named(std::string(LegacyNames::densityGradient) + "0");
        if (!gradient)
            return std::nullopt;
        std::vector<CurvePoint> points;
        for (std::size_t k = 0; k < 2; ++k) {
            const Zo::JSONNode& pair = (*gradient)["gradient"][k];
            points.push_back({.interpolationMethod = 2,
                              .curveParameterType = 1,
                              .position = numberOf(pair[0], 0.0),
                              .value = numberOf(pair[1], 0.0)});
        }
        record.densityAlongCurve.setCurvePoints(points);
    }

    const Zo::JSONNode* scale = named(LegacyNames::coordsScale);
    if (!scale)
        return std::nullopt;
    // The legacy scale is cells per unit; a model's is the cell's size.
    const ParameterTriple cellSize{1.0 / numberOf((*scale)["scaleX"], 1.0), 1.0 / numberOf((*scale)["scaleY"], 1.0),
                                   1.0 / numberOf((*scale)["scaleZ"], 1.0)};
    const Zo::JSONNode* placement = named(LegacyNames::coordsTransform);
    if (!placement)
        return std::nullopt;
    RkGeMatrix3d matrix;
    for (int i = 0; i < 16; ++i)
        matrix(i % 4, i / 4) = numberOf((*placement)["matrix"][std::size_t(i)], 0.0);
    RkGeVector3d rotation, translation;
    Utils::decomposeTransformMatrix(matrix, rotation, translation);
    const ParameterTriple angles{rotation.x, rotation.y, rotation.z};
    const ParameterTriple offset{translation.x, translation.y, translation.z};
    // A cell of no size, or a placement that is not a number, would give no lattice that a worker can build.
    if (!finite(cellSize) || !finite(angles) || !finite(offset))
        return std::nullopt;
    record.baseModelDesc.setScale(cellSize);
    record.baseModelDesc.setRotation(angles);
    record.baseModelDesc.setTranslation(offset);

    UnitCellShape shape;
    if (!helper.readCellShape(textOf(description["cellPattern"]), shape, record.cachedRefs))
        return std::nullopt;
    record.baseModelDesc.setCellShape(shape);

    for (unsigned i = 1; i <= 255; ++i) {
        DensityOffsetDesc densityOffset;
        if (!helper.readDensityOffset(refs, i, densityOffset, record.cachedRefs))
            break;
        record.densityOffsets.push_back(std::move(densityOffset));
    }
    return record;
}

/// Builds the record's model through a worker request, and finds it.
void build(Zo::Asset& asset, MigrationRecord& record, bool createFeature) {
    VolFieldCreateLatticeWorker* worker = VolFieldCreateLatticeWorker::make();
    worker->getBaseModelDesc() = record.baseModelDesc;
    worker->getDensityOffsetDescs() = record.densityOffsets;
    worker->getDensityAlongCurveDesc() = record.densityAlongCurve;
    worker->migratedCachedRefs() = record.cachedRefs;
    VolFieldWorkerRequest* request = VolFieldWorkerRequest::make(&asset, createFeature, worker);
    Zo::Status reqStatus;
    Zo::RequestProcessor::processChangeRequest(request, false, reqStatus);
    if (!reqStatus.isOk())
        Zo::bugAlertInternal("reqStatus.isOk()", kFunction);

    Zo::StrongRef<VolFieldModel> model;
    if (!createFeature) {
        model = worker->getCreatedVFModel();
    } else if (auto* feature = dynamic_cast<DesignCapture::DcVolFieldCreateLattice*>(request->getCreatedFeature())) {
        // Nothing computes by itself while a design migrates: the timeline that holds the feature, the one of the
        // body's component, is asked to.
        if (Za::DesignCapture::DcDesignFragment* fragment = feature->designFragment())
            fragment->recompute();
        Zo::Status compStatus;
        if (feature->computeStatus() == Za::DcServer::eDcComputeFailed ||
            feature->computeStatus() == Za::DcServer::eDcComputeNotComputed)
            compStatus.addError(L"The lattice feature did not compute.");
        if (compStatus.isOk()) {
            model = feature->getVolFieldModel(compStatus);
            // The design's parameter table finds the migrated feature's parameters by name.
            if (Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter(asset).rootComponent()) {
                std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> parameters;
                feature->getAllParameters(parameters);
                for (const auto& parameter : parameters)
                    root->parameterTable().addParameterToSearchHelper(parameter);
            }
        } else
            Zo::bugAlertInternal("compStatus.isOk()", kFunction);
    }
    if (model) {
        static_cast<Zo::DataModel::IRenameTarget&>(*model).rename(record.vrep->m_userName);
        model->visible(record.vrep->m_isVisible);
        // Made while the design opens: it completes its load with the models that were read.
        Zo::AssetEventSource::get()->subscribe(model.get());
        if (record.vrep->m_owningDeriveFeature)
            model->owningDeriveFeature(record.vrep->m_owningDeriveFeature);
        record.createdModel = model;
    }
    request->destroy();
    if (!record.createdModel)
        Zo::bugAlertInternal("createdModel.isNotNull()", kFunction);
}

bool isLegacyEntity(const Zo::Entity* entity) {
    return dynamic_cast<const VolFieldRootEntity*>(entity) || dynamic_cast<const VolFieldVRepEntity*>(entity) ||
           dynamic_cast<const ORUResourceEntity*>(entity) || dynamic_cast<const ModelRefEntity*>(entity) ||
           dynamic_cast<const CompRefEntity*>(entity);
}

/// Where a derive made legacy entities, its base features map their sources to the models that replaced them
/// instead, and let go of the rest of the legacy entities. All representations of one derive feature are re-pointed
/// in the same pass over each base feature: a pass for each of them would drop the pairs of the others first.
void repointDerivedComponents(const std::vector<MigrationRecord>& records) {
    using Za::DesignCapture::DcDerivedBaseFeature;
    using Za::DesignCapture::DcDerivedComponentFeature;
    std::vector<DcDerivedComponentFeature*> owners;
    std::map<DcDerivedComponentFeature*, std::map<const Zo::Entity*, Zo::StrongRef<VolFieldModel>>> replacements;
    for (const MigrationRecord& record : records) {
        auto* owner = dynamic_cast<DcDerivedComponentFeature*>(record.vrep->m_owningDeriveFeature.get());
        if (!owner)
            continue;
        if (!replacements.contains(owner))
            owners.push_back(owner);
        auto& replaced = replacements[owner];
        if (record.createdModel)
            replaced[record.vrep.get()] = record.createdModel;
    }
    for (DcDerivedComponentFeature* owner : owners) {
        const auto& replaced = replacements[owner];
        std::vector<Zo::PassiveRef<DcDerivedBaseFeature>> bases;
        owner->derivedBaseFeatures(bases);
        for (const Zo::PassiveRef<DcDerivedBaseFeature>& base : bases) {
            if (!base)
                continue;
            DcDerivedBaseFeature::DerivedMap repointed;
            for (const auto& [source, derived] : base->source2CurrentDerivedEntityMap()) {
                if (const auto model = replaced.find(derived.get()); model != replaced.end())
                    repointed[source] = model->second.get();
                if (derived && isLegacyEntity(derived.get()))
                    base->removeEntity(derived.get());
                else
                    repointed[source] = derived;
            }
            base->setSource2CurrentDerivedEntityMap(repointed);
        }
    }
}

class VolFieldParametricMigrator final : public Zo::AssetMigrator {
public:
    void migrate(Zo::Asset& asset, std::vector<Zo::StrongRef<Zo::Entity>> queued, Zo::Status& /*status*/) override {
        VolFieldDirectToParametricMigratorHelper(queued).migrate(asset);
    }
};

const Zo::AssetMigratorRegister parametricMigrator(parametricMigratorName,
                                                   [] { return std::make_unique<VolFieldParametricMigrator>(); });

} // namespace

void VolFieldDirectToParametricMigratorHelper::migrate(Zo::Asset& asset) {
    // Reading: each representation that describes what a model needs becomes a record.
    std::vector<MigrationRecord> records;
    std::size_t representations = 0;
    for (const Zo::StrongRef<Zo::Entity>& entity : m_queued) {
        auto* vrep = dynamic_cast<VolFieldVRepEntity*>(entity.get());
        if (!vrep)
            continue;
        ++representations;
        if (std::optional<MigrationRecord> record = readRecord(*this, *vrep))
            records.push_back(std::move(*record));
    }
    std::ranges::sort(records, {}, [](const MigrationRecord& record) { return record.vrep->id(); });

    // Building, in the order the representations were made. A design with a timeline records each as a feature; a
    // design modelled directly keeps none, and one owned by a derive feature is the derived design's own. Designs
    // that only hold what other designs are derived into keep no copies of their own.
    const auto adapter = Za::BrevantAssetAdapter::queryAdapter(&asset);
    const bool designKeepsATimeline = adapter && !adapter->isInDirectModelingEnvironment();
    const bool specialAsset = asset.name() == L"MfgWorkingModel" || asset.name() == L"AggregationAsset";
    for (MigrationRecord& record : records) {
        const bool owned = bool(record.vrep->m_owningDeriveFeature);
        if (owned && specialAsset) {
            record.skipped = true;
            continue;
        }
        build(asset, record, designKeepsATimeline && !owned);
    }
    // The derives that made representations know the models that replaced them from now on.
    repointDerivedComponents(records);

    // The legacy containers hold the user's only copy of a representation that did not convert: they stay unless
    // every representation has its model, or was left without one on purpose.
    const bool everyOneConverted =
        records.size() == representations && std::ranges::all_of(records, [](const MigrationRecord& record) {
            return record.createdModel || record.skipped;
        });
    if (!everyOneConverted)
        return;
    for (const Zo::StrongRef<Zo::Entity>& entity : m_queued) {
        auto* container = dynamic_cast<VolFieldRootEntity*>(entity.get());
        auto* component = container ? dynamic_cast<Za::BrevantComponent*>(container->parent()) : nullptr;
        if (component && !component->removeClientContainer(VolFieldRootEntity::containerName))
            Zo::bugAlertInternal("false", kFunction);
    }
}

} // namespace ZaVF
