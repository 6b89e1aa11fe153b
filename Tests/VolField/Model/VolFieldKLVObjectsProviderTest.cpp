// What a design's volumetric models give the host's exporter: a mesh for each shown model on a shown body, placed by
// the model's occurrence, and the meshes' own answers.
#include "VolField/Mesh/VolFieldKLVObjectsProvider.h"

#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Producer/BrevantProducer.h"
#include "Tests/VolField/Model/ModelOnBody.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

namespace Test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;
using ZaVF::VolFieldModel;
using Meshes = Za::ProvidedMeshes;

/// The box of the points, lower corner then upper.
std::array<double, 6> boxOf(const KLV::IPolygonMesh& mesh) {
    // Starting from infinities of the wrong sign lets the first point set both corners. A mesh
    // without points keeps a lower corner of +∞, which no expected box can match.
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::array<double, 6> box{inf, inf, inf, -inf, -inf, -inf};
    for (std::uint32_t i = 0; i < mesh.PointCount(); ++i)
        for (int axis = 0; axis < 3; ++axis) {
            box[axis] = std::min(box[axis], mesh.Point(i)[axis]);
            box[axis + 3] = std::max(box[axis + 3], mesh.Point(i)[axis]);
        }
    return box;
}

// Sums over all the meshes of an export, to be compared with the factory's count of live polygons.
std::size_t polygonsOf(const Meshes& meshes) {
    std::size_t count = 0;
    for (const auto& mesh : meshes)
        count += mesh.mesh->PolygonCount();
    return count;
}

class ModelExport : public ModelOnBody {
protected:
    static void SetUpTestSuite() {
        const Zo::Status status = Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY);
        ASSERT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    }

    // The model starts solid, so its surface can be compared with the corners of its body.
    ModelExport() { fillSolid(*m_model); }

    /// Fills the body whole, so that the model's surface is the body's.
    static void fillSolid(VolFieldModel& model) {
        // Static and given its model, because tests use it for a second model on the mesh body
        // too. A value of 1.0 fills the body, where the browser tests feed 0.4.
        feedGraph(model, 1.0);
        EXPECT_TRUE(model.updateBoundaryBodyOruRef(RkGeMatrix3d(), Zo::DataChange::eRecorded));
        EXPECT_EQ(model.isValid(), "");
    }

    // Runs a new export with the current options on each call, so a change of visibility or
    // options between two calls shows in the second.
    Meshes exported() { return Za::IBrevantProducer::polygonMeshesOfDesign(asset(), m_options); }

    Za::BrevantProducerOptions m_options;
};

TEST_F(ModelExport, GivesAMeshOfTheModelWhereItsOccurrencePlacesIt) {
    const Meshes meshes = exported();
    ASSERT_THAT(meshes, SizeIs(1));
    EXPECT_EQ(meshes[0].replaces.get(), view().body) << "the mesh is written in place of the model's body";
    const KLV::IPolygonMesh& mesh = *meshes[0].mesh;
    ASSERT_GT(mesh.PolygonCount(), 0u);

    // The block with its peg spans 0..10, 0..10, 0..20 in the bracket, which is turned a quarter about z and moved.
    std::array<double, 6> expected{1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
    for (const double x : {0, 10})
        for (const double y : {0, 10})
            for (const double z : {0, 20}) {
                // All eight corners are transformed before the minimum and maximum are taken,
                // because a turn can make the lowest corner along one axis the highest along
                // another.
                const RkGePoint3d corner = view().world({x, y, z});
                for (int axis = 0; axis < 3; ++axis) {
                    expected[axis] = std::min(expected[axis], corner[axis]);
                    expected[axis + 3] = std::max(expected[axis + 3], corner[axis]);
                }
            }
    const std::array<double, 6> box = boxOf(mesh);
    // Within a cell of the extraction grid, a side of 64 cells.
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(box[k], expected[k], 0.3) << "coordinate " << k;

    KLV::IUnit::LengthUnit unit{};
    // The unit and the visibility are asked through further interfaces of the same mesh object; a
    // cast to a reference throws if the mesh lacks one.
    ASSERT_TRUE(dynamic_cast<const KLV::IUnit&>(mesh).Unit(unit));
    EXPECT_EQ(unit, KLV::IUnit::LengthUnit::Millimetre);
    EXPECT_TRUE(dynamic_cast<const KLV::IVisible&>(mesh).IsVisible());
    EXPECT_EQ(mesh.PointNormalCount(), 0u);
    EXPECT_NE(exported().at(0).mesh->Name(), mesh.Name()) << "each export names its meshes anew";
}

TEST_F(ModelExport, LeavesOutAHiddenModelAndAModelOnAHiddenBody) {
    const auto second = VolFieldModel::ensureVolFieldModelForBodyPath(view().meshBodyPath());
    fillSolid(*second);
    EXPECT_THAT(exported(), SizeIs(2));
    m_model->visible(false);
    EXPECT_THAT(exported(), SizeIs(1));
    m_model->visible(true);
    view().body->visible(false);
    // The first model is shown again and is left out only because its body is hidden; the one mesh
    // is the second model's.
    EXPECT_THAT(exported(), SizeIs(1));
    second->visible(false);
    EXPECT_THAT(exported(), SizeIs(0));
    // With the body shown again the first model would be exported, so the empty result below is
    // due to the option alone.
    view().body->visible(true);
    m_options.setIncludeProvidedMeshes(false);
    EXPECT_THAT(exported(), SizeIs(0)) << "options that decline the meshes";
}

TEST_F(ModelExport, AModelThatCannotBeMeshedIsReportedAndTheOthersStillGo) {
    const auto second = VolFieldModel::ensureVolFieldModelForBodyPath(view().meshBodyPath());
    fillSolid(*second);
    // Breaks the first model only, after the second was filled, so one mesh and one alert are
    // expected.
    m_model->createORUContextFromPersistedState("{ not json", false);
    // Has to exist before the export runs in order to record the alert that it raises.
    const Zo::AlertRecorder alerts;
    EXPECT_THAT(exported(), SizeIs(1));
    ASSERT_THAT(alerts.alerts(), SizeIs(1));
    EXPECT_EQ(alerts.alerts()[0].expression, "Could not generate polygon mesh for volumetric model rendering.");
}

TEST_F(ModelExport, AMeshFreesItsPolygons) {
    // The count covers every live polygon and not just this export's, so the test compares with
    // the count before instead of with zero.
    const std::size_t before = KLV::PolygonFactory::LiveCount();
    Meshes meshes = exported();
    ASSERT_GT(polygonsOf(meshes), 0u);
    EXPECT_EQ(KLV::PolygonFactory::LiveCount(), before + polygonsOf(meshes));
    // Destroying the meshes has to release exactly the polygons that they created.
    meshes.clear();
    EXPECT_EQ(KLV::PolygonFactory::LiveCount(), before);
}

TEST(VolFieldKLVPolygonMesh, AnswersForWhatItHoldsAndThrowsPastTheEnd) {
    KLV::VolFieldKLVPolygonMesh mesh("triangle", u"");
    // A refused fill leaves the mesh empty, with neither the points nor the polygon taken over.
    EXPECT_FALSE(mesh.fill({0, 0, 0, 1, 0, 0}, {0, 1, 1}, RkGeMatrix3d()));
    EXPECT_EQ(mesh.PointCount(), 0u);
    EXPECT_EQ(mesh.PolygonCount(), 0u);

    // The transform is applied while filling, so the mesh holds placed points: (0, 1, 0) becomes
    // (0, 1, 5).
    ASSERT_TRUE(mesh.fill({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, RkGeMatrix3d::translation({0, 0, 5})));
    EXPECT_EQ(mesh.Point(2), (KLV::PolygonVertex{0, 1, 5}));
    const KLV::EditablePolygon* polygon = nullptr;
    ASSERT_TRUE(mesh.Polygon(0, polygon));
    EXPECT_EQ(polygon->IndexCount(), 3u);
    EXPECT_EQ(polygon->Index(2), 2u);

    // Turns the outcome into text, so a call that throws nothing fails with a readable difference.
    // An exception of another type is not caught and fails the test itself.
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const KLV::GeneralException& failure) {
            return std::string(failure.what());
        }
        return std::string("nothing thrown");
    };
    // The indices asked for are the first ones past the end: 3 of three points, 0 of no normals
    // and 1 of one polygon.
    EXPECT_EQ(message([&] { mesh.Point(3); }), "Invalid vertex index.");
    EXPECT_EQ(message([&] { mesh.PointNormal(0); }), "Invalid vertex normal index.");
    EXPECT_EQ(message([&] { mesh.Polygon(1, polygon); }), "Invalid polygon index.");

    // As a mesh file takes it.
    const KLV::MeshData data = KLV::meshDataOf(mesh);
    // Three coordinates per point in the order of the points, already moved by 5 in z.
    EXPECT_THAT(data.positions, ElementsAre(0, 0, 5, 1, 0, 5, 0, 1, 5));
    EXPECT_THAT(data.triangles, ElementsAre(0, 1, 2));
}

} // namespace
} // namespace Test
