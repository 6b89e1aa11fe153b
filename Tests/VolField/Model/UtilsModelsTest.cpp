// The utilities that read models: the beam diameter of a lattice, measured on its mesh, and whether a document holds
// any model.
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/Document.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/Session/ActiveAssetUtils.h"
#include "Platform/Kernel/Meshing/VolumeToMesh.h"
#include "Tests/Support/MeshCheck.h"
#include "Tests/VolField/FieldGraph/ModelGraphFixture.h"
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/Model/Utils.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace ZaVF;
using Test::ModelGraph;

/// A lattice on a cube from 0 to 20 in the bracket.
class LatticeModel : public ModelGraph {
protected:
    LatticeModel() : m_cubePath(addBlock({0, 0, 0}, {20, 20, 20})) { useModelOn(m_cubePath); }

    Zo::ObjectPath m_cubePath;
};

/// The area of the section of a closed mesh by the plane through `centre` with the unit `normal`, counting only the
/// edges of the section that lie within `radius` of the centre.
double sectionArea(const orusdk::TriMeshData& mesh, const oru::Vec3d& centre, const oru::Vec3d& normal, double radius) {
    auto vertex = [&](std::uint32_t v) {
        return oru::Vec3d{mesh.vertices[3 * v], mesh.vertices[3 * v + 1], mesh.vertices[3 * v + 2]};
    };
    double area = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const oru::Vec3d corner[3] = {vertex(mesh.indices[t]), vertex(mesh.indices[t + 1]),
                                      vertex(mesh.indices[t + 2])};
        double height[3];
        for (int k = 0; k < 3; ++k)
            height[k] = oru::dot(corner[k] - centre, normal);
        // A corner on the plane counts as above it, so that a triangle that meets the plane is cut at two edges.
        std::vector<oru::Vec3d> cut;
        for (int k = 0; k < 3; ++k) {
            const int next = (k + 1) % 3;
            if ((height[k] < 0) != (height[next] < 0))
                cut.push_back(corner[k] + (corner[next] - corner[k]) * (height[k] / (height[k] - height[next])));
        }
        if (cut.size() != 2 || oru::length(cut[0] - centre) > radius || oru::length(cut[1] - centre) > radius)
            continue;
        // Run the section anticlockwise about the normal: the triangle's outward side is on the edge's right.
        const oru::Vec3d outward = oru::cross(corner[1] - corner[0], corner[2] - corner[0]);
        if (oru::dot(oru::cross(cut[1] - cut[0], normal), outward) < 0)
            std::swap(cut[0], cut[1]);
        area += 0.5 * oru::dot(oru::cross(cut[0] - centre, cut[1] - centre), normal);
    }
    return area;
}

struct TurnedLattice {
    const char* name;
    double density;
    double cellSize;
    RkGeVector3d rotation; ///< radians
};

TEST_F(LatticeModel, ABeamMeasuresTheDiameterThatCalcBeamDiameterGivesAlsoTurned) {
    const TurnedLattice cases[] = {
        {"cross cells of 8 mm at 0.3", 0.3, 8, {0, 0, 0}},
        {"cross cells of 10 mm at 0.25 turned about all three axes", 0.25, 10, {0.3, 0.5, 0.7}},
    };
    const oru::Vec3d middle{10, 10, 10};
    for (const TurnedLattice& lattice : cases) {
        SCOPED_TRACE(lattice.name);
        ASSERT_TRUE(m_model->reinitialize(m_cubePath, true));
        m_context = m_model->oruModelContext();
        // The cell mapping is T Rx Ry Rz S; the translation puts the cell's centre, where its three beams cross, at
        // the middle of the cube.
        const RkGeMatrix3d turn = RkGeMatrix3d::rotation(lattice.rotation.x, {1, 0, 0}) *
                                  RkGeMatrix3d::rotation(lattice.rotation.y, {0, 1, 0}) *
                                  RkGeMatrix3d::rotation(lattice.rotation.z, {0, 0, 1});
        const double s = lattice.cellSize;
        const RkGePoint3d centreOfCell = turn * RkGePoint3d{s / 2, s / 2, s / 2};
        BaseModelDesc desc(GeomRefDesc(m_cubePath, "", ""), UnitCellShape::objectById("UnitCellShapeBNCross"),
                           lattice.density, {s, s, s}, {lattice.rotation.x, lattice.rotation.y, lattice.rotation.z},
                           {middle.x - centreOfCell.x, middle.y - centreOfCell.y, middle.z - centreOfCell.z},
                           BaseModelDesc::CellDimensions);
        ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, desc));

        double diameter = 0;
        ASSERT_TRUE(Utils::calcBeamDiameter(m_model, diameter));
        EXPECT_NEAR(diameter, 2 * lattice.density * std::sqrt(0.5) * s, 1e-9)
            << "a cross cell's farthest point, a corner, is half a diagonal of a face from its nearest beam";

        const auto [fieldRead, field] = m_model->getOruVolume()->get_field();
        ASSERT_TRUE(fieldRead.ok()) << fieldRead.reason();
        for (int axis = 0; axis < 3; ++axis) {
            // Halfway between the crossing and the cell's face, where no other beam comes near the section.
            const RkGeVector3d along =
                turn * RkGeVector3d{axis == 0 ? 1.0 : 0, axis == 1 ? 1.0 : 0, axis == 2 ? 1.0 : 0};
            const oru::Vec3d direction{along.x, along.y, along.z};
            const oru::Vec3d centre = middle + direction * (s / 4);
            const double half = 0.75 * diameter;
            const orusdk::OruBBox<double> box(centre - oru::Vec3d{half, half, half},
                                              centre + oru::Vec3d{half, half, half});
            const int cells = 90; // 60 across the beam
            const auto [meshed, mesh] = orusdk::volume_to_mesh(field, {}, box, {cells, cells, cells}, 0.0, nullptr,
                                                               orusdk::VertexNormals::Without);
            ASSERT_TRUE(meshed.ok()) << meshed.reason();
            ASSERT_TRUE(Testing::isWatertight(mesh));
            const double area = sectionArea(mesh, centre, direction, 0.65 * diameter);
            const double measured = 2 * std::sqrt(area / std::numbers::pi);
            EXPECT_NEAR(measured, diameter, 0.005 * diameter) << "beam along axis " << axis;
            RecordProperty(std::string("measured diameter, ") + lattice.name + ", axis " + std::to_string(axis),
                           std::to_string(measured));
        }
    }
}

TEST_F(LatticeModel, ABeamDiameterIsTwiceTheFarthestDistanceTimesDensityTimesTheLargestCellSize) {
    // A cell map from the sampled range (0, 0.15), density 0.4 and cells of 5 x 5 x 10, set by hand.
    orusdk::FieldGraph& cells = *m_context.volume->get_cellgraph();
    auto map = orusdk::create_field_node(m_context.context.get(), FieldNodeCatalogue::ControlPointMapScalarToScalar);
    orusdk::ControlPointMap<double> points;
    GraphMutators::insertControlPoint(points, 0.15, 0.0, orusdk::InterpolationMode::Linear);
    GraphMutators::insertControlPoint(points, 0.0, 1.0, orusdk::InterpolationMode::Linear);
    ASSERT_TRUE(map->node_properties().set("control point map", points));
    ASSERT_TRUE(cells.add_node(map).ok());
    ASSERT_TRUE(
        GraphMutators::addConnector(cells, *map, *cells.get_channel(orusdk::ChannelDescriptor::lattice_cellshape()))
            .ok());

    double diameter = -1;
    EXPECT_FALSE(Utils::calcBeamDiameter(m_model, diameter)) << "no density yet";
    EXPECT_EQ(diameter, -1) << "left as it was";
    ASSERT_TRUE(GraphMutators::setLatticeDensity(m_context, m_context.volume->get_graph(), 0.4));
    ASSERT_TRUE(
        GraphMutators::setCellMapping(m_context, {5, 5, 10}, {0, 30, 0}, {1, 2, 3}, GraphMutators::latticeMapping));
    ASSERT_TRUE(Utils::calcBeamDiameter(m_model, diameter));
    EXPECT_NEAR(diameter, 1.2, 1e-12);
    EXPECT_FALSE(Utils::calcBeamDiameter({}, diameter));
}

TEST_F(LatticeModel, AFormulaCellHasNoBeamDiameter) {
    BaseModelDesc desc(GeomRefDesc(m_cubePath, "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), 0.4,
                       {5, 5, 5}, {}, {}, BaseModelDesc::CellDimensions);
    ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, desc));
    double diameter = -1;
    EXPECT_FALSE(Utils::calcBeamDiameter(m_model, diameter));
    EXPECT_EQ(diameter, -1);
}

/// A design of the host's own asset type, which a document finds as its design: a root that places the bracket
/// twice, and the bracket holding a block.
class DocumentOfDesign : public testing::Test {
protected:
    DocumentOfDesign() : m_asset(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier())) {
        Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(m_asset, L"Root");
        auto bracket = Za::BrevantComponent::make(m_asset.segment(), L"Bracket");
        root->componentBaseInstances()->add(bracket.get(), RkGeMatrix3d());
        root->componentBaseInstances()->add(bracket.get(), RkGeMatrix3d::translation({50, 0, 0}));
        Zo::BREP::Body::make(*bracket->bodies(), Zo::JVNInterface::createBlock(0, 10), L"Block");
        m_bracket = bracket.get();
        m_document.addAsset(m_asset);
    }
    ~DocumentOfDesign() override { Zu::ActiveAssetUtils::setActiveDocument(nullptr); }

    Zo::Asset m_asset;
    Za::BrevantComponent* m_bracket = nullptr;
    Zo::Document m_document;
};

TEST_F(DocumentOfDesign, HoldsAModelWhenAComponentReachedThroughItsOccurrencesHasOne) {
    EXPECT_FALSE(Utils::hasDocVolumetricModel(&m_document));
    VolFieldModelsRoot::ensure(m_bracket);
    EXPECT_FALSE(Utils::hasDocVolumetricModel(&m_document)) << "an empty models root holds no model";

    const auto model = VolFieldModel::ensureVolFieldModelForBodyPath(::Test::Assembly::viewOf(m_asset).bodyPath());
    ASSERT_TRUE(model);
    EXPECT_TRUE(Utils::hasDocVolumetricModel(&m_document)) << "the bracket is found, once, under either occurrence";
}

TEST_F(DocumentOfDesign, WithoutADocumentAsksTheActiveOne) {
    ASSERT_TRUE(VolFieldModel::ensureVolFieldModelForBodyPath(::Test::Assembly::viewOf(m_asset).bodyPath()));
    EXPECT_FALSE(Utils::hasDocVolumetricModel(nullptr)) << "no document is active";
    Zu::ActiveAssetUtils::setActiveDocument(&m_document);
    EXPECT_TRUE(Utils::hasDocVolumetricModel(nullptr));

    Zo::Document withoutDesign;
    EXPECT_FALSE(Utils::hasDocVolumetricModel(&withoutDesign));
}

} // namespace
