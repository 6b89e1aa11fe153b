// Writes a design of the earlier format, as that program stored it: a block of 30 x 20 x 10 mm and its legacy
// container with one representation, a gyroid of 6 mm cells at density 0.35, naming the block through a tracked
// resource and its cell through a formula resource. `build/bin/MakeLegacyLattice Tests/Fixtures/legacy-lattice.vfd`.
//
// With `--direct`, the design is modelled directly, without timelines:
// `build/bin/MakeLegacyLattice --direct Tests/Fixtures/legacy-lattice-direct.vfd`.
//
// With `--derived SOURCE.vfd`, the design derives the root of a source design that holds two blocks, each with a
// model of the same gyroid, and the derive made the legacy representations: one gyroid for each derived block, owned by
// the derive feature, whose base feature maps each source model to its representation and the source's models root to
// the legacy container. `build/bin/MakeLegacyLattice --derived Tests/Fixtures/legacy-derived-source.vfd
// Tests/Fixtures/legacy-derived.vfd`.
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/Document.h"
#include "Platform/Host/DataModel/Request.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/EntityTracking/TrackedEntity.h"
#include "Platform/Host/Timeline/DcDerivedBaseFeature.h"
#include "Platform/Host/Timeline/DcDerivedComponentFeature.h"
#include "Platform/Modeller/JVNInterface.h"
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/Description/UnitCellShape.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Legacy/LegacyEntities.h"
#include "VolField/Legacy/VolFieldDirectToParametricMigratorHelper.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace ZaVF;

void addResource(VolFieldRootEntity& container, const std::string& uuid, const std::string& text, Zo::Entity* tracked) {
    auto entity = ORUResourceEntity::make(&container);
    entity->m_oruUuid = uuid;
    entity->m_serializedStore.assign(text.begin(), text.end());
    if (tracked) {
        auto modelRef = ModelRefEntity::make(&container);
        modelRef->m_trackedEntity = Zo::EntityTracking::TrackedEntity::make(modelRef.get(), tracked);
        entity->m_modelRef = modelRef;
        container.addChild(modelRef);
    }
    container.addChild(entity);
}

/// The document entry of the design, read and written in place.
std::string readEntry(zip_t* zip) {
    zip_stat_t stat;
    if (zip_stat(zip, Zo::DesignFile::kDocumentEntry, 0, &stat) != 0)
        return {};
    std::string text(stat.size, '\0');
    zip_file_t* file = zip_fopen(zip, Zo::DesignFile::kDocumentEntry, 0);
    zip_fread(file, text.data(), text.size());
    zip_fclose(file);
    return text;
}

/// A representation of a gyroid of 6 mm cells at density 0.35 in the body of the resource `boundary`, of the cell of
/// resource "cell".
Zo::StrongRef<VolFieldVRepEntity> addRepresentation(VolFieldRootEntity& container, const std::string& boundary,
                                                    unsigned index, const std::wstring& name) {
    auto vrep = VolFieldVRepEntity::make(&container);
    vrep->m_vrepJSON = R"({"boundary": ")" + boundary + R"(", "cellPattern": "cell", "__refs__": [
        {"name": "ui_density_const_0", "value": 0.35},
        {"name": "ui_coords_scale", "scaleX": 0.16666666666666666, "scaleY": 0.16666666666666666,
         "scaleZ": 0.16666666666666666},
        {"name": "ui_coords_transform", "matrix": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]}]})";
    vrep->m_creationIndex = index;
    vrep->m_userName = name;
    container.addChild(vrep);
    return vrep;
}

void addCellResource(VolFieldRootEntity& container) {
    addResource(
        container, "cell",
        "{\"resource\": {\"object\": {}}, \"__refs__\": [{\"name\": \"ui_cell_density_field\", \"functions\": [" +
            nlohmann::json(UnitCellShape::objectById("UnitCellShapeGyroid").getFormula()).dump() + "]}]}",
        nullptr);
}

void addTrackedResource(VolFieldRootEntity& container, const std::string& uuid, Zo::Entity* body) {
    addResource(container, uuid,
                std::string("{\"resource\": {\"object\": {\"__type__\": \"") + LegacyResourceTypes::trackedOnly +
                    "\"}}}",
                body);
}

/// Saves the design, then writes it back as the earlier program stored it: these classes at older versions, and
/// the design at the asset type's first one.
bool saveAsLegacy(Zo::Asset& asset, const char* path) {
    if (const Zo::Status saved = Zo::DesignFile::save(asset, path); !saved.isOk()) {
        std::fprintf(stderr, "could not save %s\n", path);
        return false;
    }
    int error = 0;
    zip_t* zip = zip_open(path, 0, &error);
    nlohmann::json document = nlohmann::json::parse(zip ? readEntry(zip) : std::string("{}"));
    document["assetVersion"] = 0;
    for (auto& metaType : document["metaTypes"])
        for (const auto& [guid, version] : {std::pair{VolFieldVRepEntity::kType.guid, 4},
                                            {ORUResourceEntity::kType.guid, 1},
                                            {ModelRefEntity::kType.guid, 0},
                                            {VolFieldRootEntity::kType.guid, 2}})
            if (metaType["id"] == guid)
                metaType["version"] = version;
    const std::string text = document.dump(1);
    zip_source_t* source = zip ? zip_source_buffer(zip, text.data(), text.size(), 0) : nullptr;
    if (!source || zip_file_add(zip, Zo::DesignFile::kDocumentEntry, source, ZIP_FL_OVERWRITE) < 0 ||
        zip_close(zip) != 0) {
        std::fprintf(stderr, "could not write %s\n", path);
        return false;
    }
    return true;
}

int makeLattice(const char* out, bool direct) {
    Zo::Asset asset(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
    Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root", !direct);
    Zo::BREP::Body* body =
        Zo::BREP::Body::make(*root->bodies(), Zo::JVNInterface::createBlock({0, 0, 0}, {30, 20, 10}), L"Block");

    auto container = VolFieldRootEntity::make(root);
    addTrackedResource(*container, "body", body);
    addCellResource(*container);
    addRepresentation(*container, "body", 1, L"Gyroid");
    root->addClientContainer(VolFieldRootEntity::containerName, container);
    return saveAsLegacy(asset, out) ? 0 : 1;
}

int makeDerived(const char* sourceOut, const char* out) {
    Zo::Asset source(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
    Za::BrevantComponent* sourceRoot = Zo::Comp::ComponentAssetAdapter::makeRoot(source, L"Source");
    Zo::BREP::Body::make(*sourceRoot->bodies(), Zo::JVNInterface::createBlock({0, 0, 0}, {30, 20, 10}), L"Block");
    Zo::BREP::Body::make(*sourceRoot->bodies(), Zo::JVNInterface::createBlock({40, 0, 0}, {70, 20, 10}),
                         L"Second block");
    Zo::Document sourceDocument({&source});
    sourceDocument.setOpenedForReference(true);

    Zo::Asset asset(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
    Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root");
    Zo::Document document({&asset});
    Zo::StrongRef<Za::DesignCapture::DcDerivedComponentFeature> feature;
    Zo::Status status;
    Zo::RequestProcessor::processChange(
        asset,
        [&](Zo::Status&) {
            feature = Za::DesignCapture::DcDerivedComponentFeature::make(*root->fragment(), *sourceRoot);
        },
        status);
    std::vector<Zo::PassiveRef<Za::DesignCapture::DcDerivedBaseFeature>> bases;
    if (feature)
        feature->derivedBaseFeatures(bases);
    const std::vector<Zo::BREP::Body*> derived = root->bodies()->allBodies();
    if (!status.isOk() || bases.size() != 1 || derived.size() != 2) {
        std::fprintf(stderr, "could not derive the source's blocks\n");
        return 1;
    }

    // The source's representations, since become models.
    const Zo::ObjectPath rootPath{Zo::Comp::ComponentAssetAdapter(source).rootComponentInstance(), sourceRoot,
                                  sourceRoot->bodies()};
    std::vector<Zo::StrongRef<VolFieldModel>> sourceModels;
    for (Zo::BREP::Body* body : sourceRoot->bodies()->allBodies()) {
        Zo::ObjectPath path = rootPath;
        path.push(body);
        Zo::StrongRef<VolFieldModel> model = VolFieldModel::ensureVolFieldModelForBodyPath(path);
        OruModelContext context = model->oruModelContext();
        BaseModelDesc desc(GeomRefDesc(path, "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), 0.35,
                           {6.0, 6.0, 6.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, BaseModelDesc::CellDimensions);
        if (!GraphMutators::createBaseLattice(context, desc) || !model->onGraphChanged(false, false)) {
            std::fprintf(stderr, "could not make the source's lattices\n");
            return 1;
        }
        sourceModels.push_back(model);
    }

    auto container = VolFieldRootEntity::make(root);
    container->m_owningDeriveFeature = feature.get();
    addTrackedResource(*container, "body1", derived[0]);
    addTrackedResource(*container, "body2", derived[1]);
    addCellResource(*container);
    Za::DesignCapture::DcDerivedBaseFeature& base = *bases.front();
    auto map = base.source2CurrentDerivedEntityMap();
    for (unsigned index = 1; index <= 2; ++index) {
        auto vrep = addRepresentation(*container, "body" + std::to_string(index), index,
                                      L"Derived gyroid " + std::to_wstring(index));
        vrep->m_owningDeriveFeature = feature.get();
        base.addEntity(vrep);
        map[sourceModels[index - 1].get()] = vrep.get();
    }
    map[VolFieldModelsRoot::get(sourceRoot).get()] = container.get();
    base.setSource2CurrentDerivedEntityMap(map);
    root->addClientContainer(VolFieldRootEntity::containerName, container);

    if (const Zo::Status saved = Zo::DesignFile::save(source, sourceOut); !saved.isOk()) {
        std::fprintf(stderr, "could not save %s\n", sourceOut);
        return 1;
    }
    return saveAsLegacy(asset, out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2)
        return makeLattice(argv[1], false);
    if (argc == 3 && std::strcmp(argv[1], "--direct") == 0)
        return makeLattice(argv[2], true);
    if (argc == 4 && std::strcmp(argv[1], "--derived") == 0)
        return makeDerived(argv[2], argv[3]);
    std::fprintf(stderr, "usage: MakeLegacyLattice [--direct] OUT.vfd\n       MakeLegacyLattice --derived SOURCE.vfd "
                         "OUT.vfd\n");
    return 2;
}
