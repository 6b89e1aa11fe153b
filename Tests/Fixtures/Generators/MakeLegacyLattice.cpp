// Writes designs of the earlier format, as that program stored them, through the test tree's one writer of them.
// Each is a block of 30 x 20 x 10 mm whose legacy container names the block through a tracked resource. In
// `Tests/Fixtures`:
//
// - `MakeLegacyLattice legacy-lattice.vfd`: a gyroid of 6 mm cells at density 0.35;
// - `--direct legacy-lattice-direct.vfd`: the same, modelled directly, without timelines;
// - `--curve legacy-curve.vfd`: a density gradient along a construction curve;
// - `--offsets legacy-offsets.vfd`: density offsets near a tracked curve and near a cached line;
// - `--custom-cell legacy-custom-cell.vfd`: a cell shaped by cached geometry;
// - `--mesh-version 0 legacy-mesh-v0.vfd`, `--mesh-version 1 legacy-mesh-v1.vfd`: a lattice and a model-to-mesh
//   feature as those versions of the feature stored it.
//
// With `--derived legacy-derived-source.vfd legacy-derived.vfd`, the design derives the root of a source design that
// holds two blocks, each with a model of the same gyroid, and the derive made the legacy representations: one gyroid
// for each derived block, owned by the derive feature, whose base feature maps each source model to its
// representation and the source's models root to the legacy container.
#include "Platform/Geometry/RkGePolyline3d.h"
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
#include "Platform/Host/Geometry/Geometry3D.h"
#include "Platform/Host/Timeline/DcDerivedBaseFeature.h"
#include "Platform/Host/Timeline/DcDerivedComponentFeature.h"
#include "Platform/Kernel/Values/OruUuid.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/LegacyDesign.h"
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/Description/UnitCellShape.h"
#include "VolField/DesignCapture/DcVolFieldBaseModelDesc.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Legacy/VolFieldDirectToParametricMigratorHelper.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/OruInterop/OruRefSDFCurve.h"
#include "VolField/Requests/VolFieldWorkerRequest.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"
#include "VolField/Workers/VolFieldModelToMeshWorker.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace ZaVF;
using namespace Test::LegacyDesign;

/// A design of a block from the origin to `corner`, 30 x 20 x 10 mm unless told, with its timeline unless `direct`.
struct BlockDesign {
    Zo::Asset asset{Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier())};
    Za::BrevantComponent* root;
    Zo::BREP::Body* body;

    explicit BlockDesign(bool direct = false, RkGePoint3d corner = {30, 20, 10})
        : root(Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root", !direct)),
          body(Zo::BREP::Body::make(*root->bodies(), Zo::JVNInterface::createBlock({0, 0, 0}, corner), L"Block")) {}

    /// A construction curve of the root through the points.
    Zo::Geometry::Curve3D* curve(std::vector<RkGePoint3d> points) {
        return Zo::Geometry::Curve3D::make(*root->constructionGeometry(), std::move(points));
    }
};

/// The byte form of a reference to the polyline through the points, as the earlier format cached it.
std::vector<std::uint8_t> curveBytes(const std::vector<RkGePoint3d>& points) {
    RkGePolyline3d polyline(points);
    std::vector<std::uint8_t> bytes;
    OruRefSDFCurve(&polyline, orusdk::OruUuid::generate()).persistToBuffer(bytes);
    return bytes;
}

int makeLattice(const char* out, bool direct) {
    BlockDesign design(direct);
    Container container(*design.root);
    container.tracked("body", design.body);
    container.formulaCell("cell", gyroidFormula());
    container.representation(description("body", "cell", sixMillimetreCells()), 1, L"Gyroid");
    return container.attach() && saveAsLegacy(design.asset, out) ? 0 : 1;
}

/// The density of 6 mm gyroid cells rises along a construction curve through the block, from 0.2 to 0.6. The third
/// pair of the gradient is none that the migration reads.
int makeCurve(const char* out) {
    BlockDesign design;
    Container container(*design.root);
    container.tracked("body", design.body);
    container.formulaCell("cell", gyroidFormula());
    Zo::Geometry::Curve3D* along = design.curve({{0, 10, 5}, {30, 10, 5}});
    container.typed("curve", LegacyResourceTypes::curve, "", along);
    const double perMillimetre = 1.0 / 6.0;
    container.representation(
        description("body", "cell",
                    {Entries::curveDensity("curve"), Entries::gradient({{0.0, 0.2}, {1.0, 0.6}, {0.5, 0.9}}),
                     Entries::scale(perMillimetre, perMillimetre, perMillimetre), Entries::placement()}),
        1, L"Graded gyroid");
    return container.attach() && saveAsLegacy(design.asset, out) ? 0 : 1;
}

/// A gyroid of 6 mm cells at density 0.3, denser near two pieces of geometry: offset 1 near a construction curve
/// that the design still has, and offset 2 near a line that only the design's cache holds, from (5, 0, 0) to
/// (5, 20, 10). Offset 4 follows a missing 3, and is not read.
int makeOffsets(const char* out) {
    BlockDesign design;
    Container container(*design.root);
    container.tracked("body", design.body);
    container.formulaCell("cell", gyroidFormula());
    container.typed("edge", LegacyResourceTypes::curve, "", design.curve({{0, 0, 10}, {30, 0, 10}}));
    container.cached("line", LegacyResourceTypes::curve, curveBytes({{5, 0, 0}, {5, 20, 10}}));
    std::vector<std::string> entries = sixMillimetreCells(0.3);
    for (const std::string& entry : {Entries::falloff(1, 1.0, 2.0, 0.9), Entries::offsetGeometry(1, 0, "edge"),
                                     Entries::falloff(2, 0.5, 1.5, 1.0), Entries::offsetGeometry(2, 0, "line"),
                                     Entries::falloff(4, 1.0, 1.0, 1.0), Entries::offsetGeometry(4, 0, "edge")})
        entries.push_back(entry);
    container.representation(description("body", "cell", entries), 1, L"Skinned gyroid");
    return container.attach() && saveAsLegacy(design.asset, out) ? 0 : 1;
}

/// Cells of 6 mm at density 0.4 whose shape is the distance from a diagonal of the cell, a line that only the
/// design's cache holds.
int makeCustomCell(const char* out) {
    BlockDesign design;
    Container container(*design.root);
    container.tracked("body", design.body);
    container.cached("diagonal", LegacyResourceTypes::curve, curveBytes({{0, 0, 0}, {1, 1, 1}}));
    container.geometryCell("cell", "diagonal");
    container.representation(description("body", "cell", sixMillimetreCells(0.4)), 1, L"Diagonal beams");
    return container.attach() && saveAsLegacy(design.asset, out) ? 0 : 1;
}

/// Runs the worker as a client does, in a request that records its feature.
Za::DesignCapture::DcFeature* runWorker(Zo::Asset& asset, VolFieldWorkerBase* worker) {
    VolFieldWorkerRequest* request = VolFieldWorkerRequest::make(&asset, true, worker);
    Zo::Status status;
    Zo::RequestProcessor::processChangeRequest(request, false, status);
    Za::DesignCapture::DcFeature* feature = status.isOk() ? request->getCreatedFeature() : nullptr;
    request->destroy();
    return feature;
}

/// A gyroid lattice of one cell of 10 mm at density 0.35 on a cube of that edge, meshed by a model-to-mesh feature
/// that version 0 or 1 stored: version 0 meshes the body's cut at 48 cells along an edge, version 1 the volume itself
/// at 32, and removes shells under a threshold of 0.05. At version 0 the lattice's description node and the model are
/// also of their first versions: their scaling mode and display resolutions, set apart from their defaults here, are
/// none that those versions stored.
int makeOlderMesh(unsigned version, const char* out) {
    BlockDesign design(false, {10, 10, 10});
    const Zo::ObjectPath path{Zo::Comp::ComponentAssetAdapter(design.asset).rootComponentInstance(), design.root,
                              design.root->bodies(), design.body};
    VolFieldCreateLatticeWorker* lattice = VolFieldCreateLatticeWorker::make();
    lattice->getBaseModelDesc() =
        BaseModelDesc(GeomRefDesc(path, "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), 0.35,
                      {10.0, 10.0, 10.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, BaseModelDesc::RelativeToLargestScale);
    if (!runWorker(design.asset, lattice)) {
        std::fprintf(stderr, "could not make the lattice\n");
        return 1;
    }
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(design.body);
    VolFieldModel::RenderingOptions options = model->getRenderingOptions();
    options.volumeRes = 96;
    options.cellRes = 80;
    model->setRenderingOptions(options);
    VolFieldModelToMeshWorker* mesh = VolFieldModelToMeshWorker::make();
    mesh->set(model->getModelObjectPath(), 0.5, version == 0, false, false, version == 1, 0.05, {});
    if (!runWorker(design.asset, mesh)) {
        std::fprintf(stderr, "could not mesh the lattice\n");
        return 1;
    }
    return saveAsLegacy(
               design.asset, out, 1,
               [&](nlohmann::json& document) {
                   asOlderModelToMesh(document, version, version == 0 ? 48 : 32);
                   if (version != 0)
                       return;
                   asOlderClass(document, DesignCapture::DcVolFieldBaseModelDesc::kType.guid, "DcVolFieldBaseModelDesc",
                                0,
                                {"dcScalingMode", "dcCellShapeBNId", "dcCellShapeBNPoints", "dcCellShapeBNSegments",
                                 "dcCellShapeBNRadii"});
                   asOlderClass(document, VolFieldModel::kType.guid, "VolFieldModel", 0, {"roVolumeRes", "roCellRes"});
               })
               ? 0
               : 1;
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

    Container container(*root);
    container.entity().m_owningDeriveFeature = feature.get();
    container.tracked("body1", derived[0]);
    container.tracked("body2", derived[1]);
    container.formulaCell("cell", gyroidFormula());
    Za::DesignCapture::DcDerivedBaseFeature& base = *bases.front();
    auto map = base.source2CurrentDerivedEntityMap();
    for (unsigned index = 1; index <= 2; ++index) {
        VolFieldVRepEntity& vrep =
            container.representation(description("body" + std::to_string(index), "cell", sixMillimetreCells()), index,
                                     L"Derived gyroid " + std::to_wstring(index));
        vrep.m_owningDeriveFeature = feature.get();
        base.addEntity(&vrep);
        map[sourceModels[index - 1].get()] = &vrep;
    }
    map[VolFieldModelsRoot::get(sourceRoot).get()] = &container.entity();
    base.setSource2CurrentDerivedEntityMap(map);
    if (!container.attach())
        return 1;

    if (const Zo::Status saved = Zo::DesignFile::save(source, sourceOut); !saved.isOk()) {
        std::fprintf(stderr, "could not save %s\n", sourceOut);
        return 1;
    }
    return saveAsLegacy(asset, out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const auto option = [&](const char* name) { return argc == 3 && std::strcmp(argv[1], name) == 0; };
    if (argc == 2)
        return makeLattice(argv[1], false);
    if (option("--direct"))
        return makeLattice(argv[2], true);
    if (option("--curve"))
        return makeCurve(argv[2]);
    if (option("--offsets"))
        return makeOffsets(argv[2]);
    if (option("--custom-cell"))
        return makeCustomCell(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--mesh-version") == 0 &&
        (std::strcmp(argv[2], "0") == 0 || std::strcmp(argv[2], "1") == 0))
        return makeOlderMesh(unsigned(argv[2][0] - '0'), argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--derived") == 0)
        return makeDerived(argv[2], argv[3]);
    std::fprintf(stderr, "usage: MakeLegacyLattice [--direct | --curve | --offsets | --custom-cell] OUT.vfd\n"
                         "       MakeLegacyLattice --mesh-version 0|1 OUT.vfd\n"
                         "       MakeLegacyLattice --derived SOURCE.vfd OUT.vfd\n");
    return 2;
}
