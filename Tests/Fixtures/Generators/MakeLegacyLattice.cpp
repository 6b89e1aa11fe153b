// Writes a design of the earlier format, as that program stored it: a block of 30 x 20 x 10 mm and its legacy
// container with one representation, a gyroid of 6 mm cells at density 0.35, naming the block through a tracked
// resource and its cell through a formula resource. `build/bin/MakeLegacyLattice Tests/Fixtures/legacy-lattice.vfd`;
// with `--direct`, the design is modelled directly, without timelines:
// `build/bin/MakeLegacyLattice --direct Tests/Fixtures/legacy-lattice-direct.vfd`.
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/EntityTracking/TrackedEntity.h"
#include "Platform/Modeller/JVNInterface.h"
#include "VolField/Description/UnitCellShape.h"
#include "VolField/Legacy/LegacyEntities.h"
#include "VolField/Legacy/VolFieldDirectToParametricMigratorHelper.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <cstdio>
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

} // namespace

int main(int argc, char** argv) {
    const bool direct = argc == 3 && std::string(argv[1]) == "--direct";
    if (argc != 2 && !direct) {
        std::fprintf(stderr, "usage: MakeLegacyLattice [--direct] OUT.vfd\n");
        return 2;
    }
    const char* out = argv[argc - 1];
    Zo::Asset asset(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
    Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root", !direct);
    Zo::BREP::Body* body =
        Zo::BREP::Body::make(*root->bodies(), Zo::JVNInterface::createBlock({0, 0, 0}, {30, 20, 10}), L"Block");

    auto container = VolFieldRootEntity::make(root);
    addResource(*container, "body",
                std::string("{\"resource\": {\"object\": {\"__type__\": \"") + LegacyResourceTypes::trackedOnly +
                    "\"}}}",
                body);
    addResource(
        *container, "cell",
        "{\"resource\": {\"object\": {}}, \"__refs__\": [{\"name\": \"ui_cell_density_field\", \"functions\": [" +
            nlohmann::json(UnitCellShape::objectById("UnitCellShapeGyroid").getFormula()).dump() + "]}]}",
        nullptr);
    auto vrep = VolFieldVRepEntity::make(container.get());
    vrep->m_vrepJSON = R"({"boundary": "body", "cellPattern": "cell", "__refs__": [
        {"name": "ui_density_const_0", "value": 0.35},
        {"name": "ui_coords_scale", "scaleX": 0.16666666666666666, "scaleY": 0.16666666666666666,
         "scaleZ": 0.16666666666666666},
        {"name": "ui_coords_transform", "matrix": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]}]})";
    vrep->m_creationIndex = 1;
    vrep->m_userName = L"Gyroid";
    container->addChild(vrep);
    root->addClientContainer(VolFieldRootEntity::containerName, container);

    if (const Zo::Status saved = Zo::DesignFile::save(asset, out); !saved.isOk()) {
        std::fprintf(stderr, "could not save %s\n", out);
        return 1;
    }
    // The earlier program stored these classes at older versions, and its designs at the asset type's first one.
    int error = 0;
    zip_t* zip = zip_open(out, 0, &error);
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
        std::fprintf(stderr, "could not write %s\n", out);
        return 1;
    }
    return 0;
}
