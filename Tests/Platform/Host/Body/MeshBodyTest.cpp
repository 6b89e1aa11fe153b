#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Tests/Support/Assembly.h"
#include "Tests/Support/MeshCheck.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace Test {
namespace {

using ZaMesh::MREP::DataModel::MeshFacetDataContainer;

Testing::MeshView meshViewOf(const MeshFacetDataContainer& facets) {
    return {facets.positions, facets.triangles};
}

TEST_F(Assembly, AMeshBodyKeepsItsTrianglesGroupsUuidsColoursAndPlacementAcrossSaveAndOpen) {
    View design = view();
    MeshFacetDataContainer painted = cubeFacets(4);
    for (std::size_t vertex = 0; vertex < painted.vertexCount(); ++vertex)
        painted.colors.insert(painted.colors.end(), {std::uint8_t(vertex), 128, 255, 255});
    ASSERT_TRUE(design.meshBody->setFacets(painted));
    std::set<std::string> uuids;
    for (std::uint32_t group = 0; group < 6; ++group)
        uuids.insert(design.meshBody->faceGroupUuid(group));
    EXPECT_EQ(uuids.size(), 6u) << "each face group has a uuid of its own";
    EXPECT_EQ(design.meshBody->faceGroupUuid(6), "");

    auto opened = reopen();
    const View reopened = viewOf(*opened);
    ASSERT_TRUE(reopened.meshBody);
    EXPECT_EQ(reopened.meshBody->facets(), painted);
    EXPECT_EQ(reopened.meshBody->geometryHash(), design.meshBody->geometryHash());
    EXPECT_EQ(reopened.meshBody->faceGroupHash(3), design.meshBody->faceGroupHash(3));
    EXPECT_NE(reopened.meshBody->faceGroupHash(3), reopened.meshBody->faceGroupHash(4));
    for (std::uint32_t group = 0; group < 6; ++group) {
        const std::string uuid = design.meshBody->faceGroupUuid(group);
        EXPECT_EQ(reopened.meshBody->faceGroupUuid(group), uuid);
        EXPECT_EQ(reopened.meshBody->faceGroupIdFromUuid(uuid), group);
    }
    EXPECT_EQ(reopened.meshBody->transform(), RkGeMatrix3d::translation({0, 0, 50}));
    EXPECT_EQ(reopened.meshBody->component(), reopened.bracket);

    // The body's box in its component, then in the world through the turned occurrence.
    const Zo::BBox box = reopened.meshBody->boundingBox();
    EXPECT_EQ(box.min(), RkGePoint3d(0, 0, 50));
    EXPECT_EQ(box.max(), RkGePoint3d(4, 4, 54));
    const Zo::BBox world = box.transformedBy(Zo::Comp::OccurrencePath(reopened.meshBodyPath()).transform());
    EXPECT_NEAR(world.min().distanceTo({6, 20, 80}), 0, 1e-12);
    EXPECT_NEAR(world.max().distanceTo({10, 24, 84}), 0, 1e-12);
}

TEST_F(Assembly, AMeshBodyTellsWhetherItIsClosedAndOrientedAndTheVolumeItBounds) {
    const auto mesh = [](auto change) {
        MeshFacetDataContainer facets = cubeFacets(3);
        change(facets);
        return facets;
    };
    struct Case {
        const char* name;
        MeshFacetDataContainer facets;
        bool closed, oriented;
        double volume;
    };
    const Case cases[] = {
        {"cube", mesh([](auto&) {}), true, true, 27},
        {"open", mesh([](auto& f) { f.triangles.resize(f.triangles.size() - 3), f.faceGroups.pop_back(); }), false,
         true, NAN},
        {"one triangle turned", mesh([](auto& f) { std::swap(f.triangles[0], f.triangles[1]); }), true, false, NAN},
        {"inside out", mesh([](auto& f) {
             for (std::size_t t = 0; t < f.triangles.size(); t += 3)
                 std::swap(f.triangles[t], f.triangles[t + 1]);
         }),
         true, true, -27},
    };
    const View design = view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(design.meshBody->setFacets(c.facets));
        const Zo::IGeometryTypeSource* source = Zo::query<Zo::IGeometryTypeSource>(design.meshBody);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->isClosed(), c.closed);
        EXPECT_EQ(source->isOriented(), c.oriented);
        if (!std::isnan(c.volume)) {
            EXPECT_NEAR(source->volume(), c.volume, 1e-9);
        }
        // The one mesh check agrees.
        const Testing::MeshReport report = Testing::checkMesh(meshViewOf(c.facets));
        EXPECT_EQ(report.closed(), c.closed);
        EXPECT_EQ(report.oriented(), c.oriented);
    }
}

TEST_F(Assembly, FacetsThatAreNotAMeshAreRefusedAndChangesOfTheMeshAreUndone) {
    const View design = view();
    const MeshFacetDataContainer before = design.meshBody->facets();
    MeshFacetDataContainer broken = cubeFacets(2);
    broken.triangles[5] = 1000;
    EXPECT_FALSE(design.meshBody->setFacets(broken));
    broken = cubeFacets(2);
    broken.faceGroups.pop_back();
    EXPECT_FALSE(ZaMesh::MREP::MeshBody::make(*design.bracket->meshBodies(), broken));
    EXPECT_EQ(design.meshBody->facets(), before);

    undoStep([&] { EXPECT_TRUE(design.meshBody->setFacets(cubeFacets(9))); });
    undoStep([&] { design.meshBody->setTransform(RkGeMatrix3d::kIdentity); });
    EXPECT_NEAR(design.meshBody->volume(), 729, 1e-9);
    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(design.meshBody->transform(), RkGeMatrix3d::translation({0, 0, 50}));
    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(design.meshBody->facets(), before);
    ASSERT_TRUE(asset().history().redo());
    EXPECT_NEAR(design.meshBody->volume(), 729, 1e-9);
}

TEST_F(Assembly, ADesignWhoseMeshIndicesLeaveTheMeshIsRefused) {
    ASSERT_TRUE(Zo::DesignFile::save(asset(), path("good.vfd")).isOk());
    auto entries = byteEntriesOf(path("good.vfd"));
    // The cube's triangles are the only entry of 36 indices.
    bool altered = false;
    for (auto& [name, bytes] : entries)
        if (bytes.size() == 36 * sizeof(std::uint32_t)) {
            bytes[0] = char(0xFF);
            altered = true;
        }
    ASSERT_TRUE(altered);
    writeDesign(path("altered.vfd"), readDocument(path("good.vfd")), entries);

    Zo::Status status;
    EXPECT_FALSE(Zo::DesignFile::open(path("altered.vfd"), status));
    EXPECT_THAT(Zo::toUtf8(status.toString()), testing::HasSubstr("triangle index past the last vertex"));
}

// The groups' lists are counted before they are filled, run by run: groups that come back, and one alone at the end.
TEST(MeshFacetDataContainer, ListsEachGroupsTrianglesInOrderGroupsAscending) {
    MeshFacetDataContainer facets;
    facets.triangles.assign(3 * 7, 0);
    facets.faceGroups = {5, 5, 2, 5, 9, 2, 2};
    std::vector<std::uint32_t> indices;
    std::map<std::uint32_t, std::vector<std::uint32_t>> byGroup{{4, {1}}};
    facets.getTriangleData(indices, true, byGroup);
    EXPECT_EQ(indices, facets.triangles);
    const std::map<std::uint32_t, std::vector<std::uint32_t>> expected{{2, {2, 5, 6}}, {5, {0, 1, 3}}, {9, {4}}};
    EXPECT_EQ(byGroup, expected);

    facets.getTriangleData(indices, false, byGroup);
    EXPECT_TRUE(byGroup.empty());
}

} // namespace
} // namespace Test
