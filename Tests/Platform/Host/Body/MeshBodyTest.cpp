/*
 * Puts facets into the mesh body of the design that the Assembly fixture builds, and checks what
 * the body derives from them: group uuids, hashes, closedness, orientation and volume. The facets
 * come from cubeFacets or from sphereFacets below, go in through setFacets, and are compared with
 * expected values after saving and opening, after undo and redo, or under different thread limits.
 * Further tests see that facets which are no mesh are refused, both when they are set and when a
 * design file holds them. The last test needs no design and reads a bare facet container.
 */
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Tests/Support/Assembly.h"
#include "Tests/Support/MeshCheck.h"

#include <gmock/gmock.h>
#include <tbb/global_control.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace Test {
namespace {

using ZaMesh::MREP::DataModel::MeshFacetDataContainer;

// The mesh check gets positions and triangles alone; colours and face groups play no part in it.
Testing::MeshView meshViewOf(const MeshFacetDataContainer& facets) {
    return {facets.positions, facets.triangles};
}

/// A sphere of strips between circles of latitude, as a grid of vertices: the seam and the poles repeat positions,
/// some as -0 where others are 0, and the triangles at the poles collapse once the grid is welded.
MeshFacetDataContainer sphereFacets(float radius, std::uint32_t around, std::uint32_t across) {
    // Positions, triangles and groups are filled in step: each square of the grid adds six indices
    // and two groups, one for each of its triangles.
    MeshFacetDataContainer facets;
    for (std::uint32_t j = 0; j <= across; ++j)
        for (std::uint32_t i = 0; i <= around; ++i) {
            // The remainder gives the last column exactly the angle of the first. With 16 around,
            // column 16 computes u = 0 and not 2 pi, whose sine is not exactly 0 in floating
            // point, so the two sides of the seam have equal positions and not merely near ones.
            const double u = 2 * std::numbers::pi * (i % around) / around, v = std::numbers::pi * j / across;
            // sin(pi) comes out near 1.2e-16, which would leave the last circle as a tiny ring of
            // different points. A ring of 0 makes them one position, and 0 times a negative cosine
            // is where the -0 comes from.
            const double ring = j == across ? 0 : std::sin(v);
            facets.positions.insert(facets.positions.end(),
                                    {float(radius * ring * std::cos(u)), float(radius * ring * std::sin(u)),
                                     float(radius * (j == across ? -1 : std::cos(v)))});
        }
    // A row has around + 1 vertices, because the seam is stored twice. With 16 around, vertex (2,
    // 1) is 1 * 17 + 2 = 19.
    const auto at = [&](std::uint32_t i, std::uint32_t j) { return j * (around + 1) + i; };
    for (std::uint32_t j = 0; j < across; ++j)
        for (std::uint32_t i = 0; i < around; ++i) {
            // Counterclockwise seen from outside: down the meridian, then along the circle.
            facets.triangles.insert(facets.triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            // The second triangle runs along the diagonal from (i, j) to (i + 1, j + 1), the first
            // runs back along it; orientation needs that opposition on each shared edge. In the
            // first strip this triangle collapses at the pole, in the last strip the other one
            // does.
            facets.triangles.insert(facets.triangles.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
            // Strips take groups 0 to 3 in turn, so with 8 strips group 0 holds strips 0 and 4,
            // two separate runs of triangles.
            facets.faceGroups.insert(facets.faceGroups.end(), {j % 4, j % 4});
        }
    return facets;
}

TEST_F(Assembly, AMeshBodyKeepsItsTrianglesGroupsUuidsColoursAndPlacementAcrossSaveAndOpen) {
    View design = view();
    MeshFacetDataContainer painted = cubeFacets(4);
    // Four bytes for each vertex. The first byte is the vertex's number, so colours that came back
    // in another order would not compare equal.
    for (std::size_t vertex = 0; vertex < painted.vertexCount(); ++vertex)
        painted.colors.insert(painted.colors.end(), {std::uint8_t(vertex), 128, 255, 255});
    ASSERT_TRUE(design.meshBody->setFacets(painted));
    std::set<std::string> uuids;
    for (std::uint32_t group = 0; group < 6; ++group)
        uuids.insert(design.meshBody->faceGroupUuid(group));
    EXPECT_EQ(uuids.size(), 6u) << "each face group has a uuid of its own";
    // The cube's groups are 0 to 5, so 6 is the first one past the end; it is answered with an
    // empty string.
    EXPECT_EQ(design.meshBody->faceGroupUuid(6), "");

    auto opened = reopen();
    const View reopened = viewOf(*opened);
    ASSERT_TRUE(reopened.meshBody);
    EXPECT_EQ(reopened.meshBody->facets(), painted);
    EXPECT_EQ(reopened.meshBody->geometryHash(), design.meshBody->geometryHash());
    EXPECT_EQ(reopened.meshBody->faceGroupHash(3), design.meshBody->faceGroupHash(3));
    // Without this, a hash that ignored its group would pass the comparison above.
    EXPECT_NE(reopened.meshBody->faceGroupHash(3), reopened.meshBody->faceGroupHash(4));
    for (std::uint32_t group = 0; group < 6; ++group) {
        const std::string uuid = design.meshBody->faceGroupUuid(group);
        EXPECT_EQ(reopened.meshBody->faceGroupUuid(group), uuid);
        // The uuid must lead back to the same group number in the opened design, so the lookup is
        // checked in both directions.
        EXPECT_EQ(reopened.meshBody->faceGroupIdFromUuid(uuid), group);
    }
    EXPECT_EQ(reopened.meshBody->transform(), RkGeMatrix3d::translation({0, 0, 50}));
    EXPECT_EQ(reopened.meshBody->component(), reopened.bracket);

    // The body's box in its component, then in the world through the turned occurrence.
    const Zo::BBox box = reopened.meshBody->boundingBox();
    EXPECT_EQ(box.min(), RkGePoint3d(0, 0, 50));
    EXPECT_EQ(box.max(), RkGePoint3d(4, 4, 54));
    // The occurrence turns (x, y, z) into (-y, x, z) and adds (10, 20, 30). The world's least
    // corner therefore comes from (0, 4, 50), which lands on (6, 20, 80), while the box's own
    // least corner lands on (10, 20, 80): turning only min and max would not be enough.
    const Zo::BBox world = box.transformedBy(Zo::Comp::OccurrencePath(reopened.meshBodyPath()).transform());
    EXPECT_NEAR(world.min().distanceTo({6, 20, 80}), 0, 1e-12);
    EXPECT_NEAR(world.max().distanceTo({10, 24, 84}), 0, 1e-12);
}

TEST_F(Assembly, AMeshBodyTellsWhetherItIsClosedAndOrientedAndTheVolumeItBounds) {
    // Each case changes a fresh cube of side 3, so no change carries over into the next case.
    const auto mesh = [](auto change) {
        MeshFacetDataContainer facets = cubeFacets(3);
        change(facets);
        return facets;
    };
    struct Case {
        const char* name;
        MeshFacetDataContainer facets;
        bool closed, oriented;
        // NAN marks a case whose volume is not checked.
        double volume;
    };
    // The cube bounds 3 * 3 * 3 = 27. Opening it drops three indices and one group together, since
    // groups and triangles must stay equal in number. Turning one triangle makes it disagree with
    // its neighbours; turning every one keeps them in agreement and only changes the volume's
    // sign, to -27.
    const Case cases[] = {
        {"cube", mesh([](auto&) {}), true, true, 27},
        {"open", mesh([](auto& f) { f.triangles.resize(f.triangles.size() - 3), f.faceGroups.pop_back(); }), false,
         true, NAN},
        {"one triangle turned", mesh([](auto& f) { std::swap(f.triangles[0], f.triangles[1]); }), true, false, NAN},
        {"inside out", mesh([](auto& f) {
             // Swapping two corners of a triangle reverses its direction; t moves on by three
             // indices, one triangle at a time.
             for (std::size_t t = 0; t < f.triangles.size(); t += 3)
                 std::swap(f.triangles[t], f.triangles[t + 1]);
         }),
         true, true, -27},
    };
    const View design = view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(design.meshBody->setFacets(c.facets));
        // The answers are asked for through the interface that the query finds on the body, not
        // through the body's own class.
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
    // The index is far past the vertices of a cube, while the number of indices stays right.
    broken.triangles[5] = 1000;
    EXPECT_FALSE(design.meshBody->setFacets(broken));
    // A new cube, so that the missing group is the only thing wrong and the refusal cannot come
    // from the index above.
    broken = cubeFacets(2);
    broken.faceGroups.pop_back();
    EXPECT_FALSE(ZaMesh::MREP::MeshBody::make(*design.bracket->meshBodies(), broken));
    // A refused setFacets must leave the old triangles in place.
    EXPECT_EQ(design.meshBody->facets(), before);

    undoStep([&] { EXPECT_TRUE(design.meshBody->setFacets(cubeFacets(9))); });
    undoStep([&] { design.meshBody->setTransform(RkGeMatrix3d::kIdentity); });
    // The cube of side 9 bounds 729. The two steps are undone last first: one undo brings back the
    // placement, the next the triangles. A single redo then brings back the triangles alone, and
    // with them the volume.
    EXPECT_NEAR(design.meshBody->volume(), 729, 1e-9);
    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(design.meshBody->transform(), RkGeMatrix3d::translation({0, 0, 50}));
    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(design.meshBody->facets(), before);
    ASSERT_TRUE(asset().history().redo());
    EXPECT_NEAR(design.meshBody->volume(), 729, 1e-9);
}

TEST_F(Assembly, AMeshBodyIsClosedAndOrientedByItsTrianglesWeldedAtEqualPositions) {
    const auto cube = [](auto change) {
        MeshFacetDataContainer facets = cubeFacets(3);
        change(facets);
        return facets;
    };
    // The triangle brings three vertices of its own, so it can meet the cube only where welding
    // joins equal positions.
    const auto addTriangle = [](MeshFacetDataContainer& f, std::initializer_list<float> corners) {
        // Read before the positions are added, because vertexCount grows with them.
        const auto first = std::uint32_t(f.vertexCount());
        f.positions.insert(f.positions.end(), corners);
        f.triangles.insert(f.triangles.end(), {first, first + 1, first + 2});
        f.faceGroups.push_back(0);
    };
    struct Case {
        const char* name;
        MeshFacetDataContainer facets;
        bool closed, oriented;
    };
    // Welding has no tolerance: 0 and the least float above it stay two corners, and the cube is
    // open. A mesh with no triangles left after welding is not closed, yet it counts as oriented,
    // as no two triangles disagree.
    const Case cases[] = {
        {"a sphere, welded at its seam and its poles", sphereFacets(5, 16, 8), true, true},
        {"a triangle that welding collapses, added", cube([&](auto& f) {
             // The first and third corners are both the origin, so the triangle collapses and must
             // not count against the closed cube.
             addTriangle(f, {0, 0, 0, 3, 3, 3, 0, 0, 0});
         }),
         true, true},
        {"-0 where the cube has 0", cube([](auto& f) {
             // The first 12 floats, four vertices, keep their 0, so that 0 and -0 meet in one
             // mesh. The two compare equal but differ in their bits, so welding by bits would open
             // the cube.
             for (float& coordinate : f.positions)
                 if (coordinate == 0 && &coordinate - f.positions.data() >= 12)
                     coordinate = -0.0f;
         }),
         true, true},
        {"a corner moved by the least float", cube([](auto& f) { f.positions[0] = std::nextafter(0.0f, 1.0f); }), false,
         true},
        {"a triangle twice", cube([](auto& f) {
             // In a closed mesh two triangles share an edge; the copy makes it three on each edge
             // of this triangle. The list holds copies of the three indices, so the vector may
             // move its storage while it grows.
             f.triangles.insert(f.triangles.end(), {f.triangles[0], f.triangles[1], f.triangles[2]});
             f.faceGroups.push_back(0);
         }),
         false, false},
        {"a triangle twice, once turned", cube([](auto& f) {
             // Turning the copy does not help: its edges are still shared by three triangles.
             f.triangles.insert(f.triangles.end(), {f.triangles[1], f.triangles[0], f.triangles[2]});
             f.faceGroups.push_back(0);
         }),
         false, false},
        {"nothing", {}, false, true},
        {"only a collapsed triangle", cube([&](auto& f) {
             // Dropping the cube first leaves the added triangle alone, and its second and third
             // corners are equal.
             f = {};
             addTriangle(f, {0, 0, 0, 1, 2, 3, 1, 2, 3});
         }),
         false, true},
    };
    const View design = view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(design.meshBody->setFacets(c.facets));
        EXPECT_EQ(design.meshBody->isClosed(), c.closed);
        EXPECT_EQ(design.meshBody->isOriented(), c.oriented);
    }
}

TEST_F(Assembly, AMeshBodyFindsTheSameVolumeOnOneThreadAsOnMany) {
    const View design = view();
    const MeshFacetDataContainer sphere = sphereFacets(10, 256, 128);
    // 256 * 128 squares of two triangles make 65536.
    ASSERT_GT(sphere.triangleCount(), 60000u) << "enough triangles to be shared among threads";
    std::vector<double> volumes;
    for (const int threads : {1, 3, 16}) {
        // The limit holds while this object lives, that is for one turn of the loop.
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
        // New triangles each time, so that nothing found on other threads is kept: equal ones would keep it.
        ASSERT_TRUE(design.meshBody->setFacets(cubeFacets(1)));
        ASSERT_TRUE(design.meshBody->setFacets(sphere));
        volumes.push_back(design.meshBody->volume());
    }
    // The comparison is exact on purpose. A floating-point sum changes with the order of its
    // additions, so the volume must be added up in an order that does not depend on the number of
    // threads.
    EXPECT_EQ(volumes[1], volumes[0]);
    EXPECT_EQ(volumes[2], volumes[0]);
    // The full sphere holds about 4188.8. The flat triangles have their corners on it and lie
    // inside, so the volume found is a little less, and 4.0 leaves room for that.
    EXPECT_NEAR(volumes[0], 4 * std::numbers::pi * 1000 / 3, 4.0);
}

TEST_F(Assembly, UndoAndRedoOfNewTrianglesBringBackTheTrianglesAndWhatIsFoundFromThem) {
    const View design = view();
    ZaMesh::MREP::MeshBody& body = *design.meshBody;
    struct State {
        MeshFacetDataContainer facets;
        bool closed;
        double volume;
        std::uint64_t hash = 0;
    };
    MeshFacetDataContainer open = cubeFacets(5);
    open.triangles.resize(open.triangles.size() - 3), open.faceGroups.pop_back();
    // The fixture's cube has side 4, hence 64. NAN means that the volume is not known beforehand
    // and is taken from the body in the loop below.
    State states[] = {{body.facets(), true, 64}, {open, false, NAN}, {sphereFacets(2, 32, 16), true, NAN}};
    states[0].hash = body.geometryHash();
    // Pointers, so that the hash and volume found are stored in the array itself and not in
    // copies.
    for (State* state : {&states[1], &states[2]}) {
        undoStep([&] { ASSERT_TRUE(body.setFacets(state->facets)); });
        state->hash = body.geometryHash();
        // A NaN is not equal to itself, so it has to be replaced before expectState compares
        // volumes with EXPECT_EQ.
        if (std::isnan(state->volume))
            state->volume = body.volume();
    }
    // The address of the sphere's facets, the last ones set. It is compared again after equal
    // facets are set and after undo and redo, which shows whether the body still shares that one
    // object.
    const MeshFacetDataContainer* kept = body.facetDataContainer();
    const std::size_t steps = asset().history().undoCount();
    undoStep([&] { ASSERT_TRUE(body.setFacets(states[2].facets)); });
    EXPECT_EQ(asset().history().undoCount(), steps) << "equal triangles are no change";
    EXPECT_EQ(body.facetDataContainer(), kept) << "equal triangles keep the shared ones";

    const auto expectState = [&](const State& state) {
        EXPECT_EQ(body.facets(), state.facets);
        EXPECT_EQ(body.isClosed(), state.closed);
        EXPECT_EQ(body.volume(), state.volume);
        EXPECT_EQ(body.geometryHash(), state.hash);
        EXPECT_EQ(body.facetVertexData()->positions, state.facets.positions);
    };
    // The body stands at state 2, so two undos pass through 1 to 0; the redos below go up again
    // through 1 to 2.
    for (const int at : {1, 0}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(asset().history().undo());
        expectState(states[at]);
    }
    for (const int at : {1, 2}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(asset().history().redo());
        expectState(states[at]);
    }
    EXPECT_EQ(body.facetDataContainer(), kept) << "redo brings back the very triangles, not a copy";
    EXPECT_NE(states[0].hash, states[1].hash);

    auto opened = reopen();
    EXPECT_EQ(viewOf(*opened).meshBody->facets(), states[2].facets);
    EXPECT_EQ(viewOf(*opened).meshBody->geometryHash(), states[2].hash);
}

TEST_F(Assembly, ADesignWhoseMeshIndicesLeaveTheMeshIsRefused) {
    ASSERT_TRUE(Zo::DesignFile::save(asset(), path("good.vfd")).isOk());
    auto entries = byteEntriesOf(path("good.vfd"));
    // The cube's triangles are the only entry of 36 indices.
    bool altered = false;
    // A cube has 12 triangles of 3 indices, which makes an entry of 144 bytes. The reference
    // matters, as the bytes are changed in place.
    for (auto& [name, bytes] : entries)
        if (bytes.size() == 36 * sizeof(std::uint32_t)) {
            // With the low byte first, a small index becomes 255, which is more than a cube has
            // vertices.
            bytes[0] = char(0xFF);
            altered = true;
        }
    ASSERT_TRUE(altered);
    // The document stays as it was and only the indices differ, so the refusal has to come from
    // comparing them with the number of vertices.
    writeDesign(path("altered.vfd"), readDocument(path("good.vfd")), entries);

    Zo::Status status;
    EXPECT_FALSE(Zo::DesignFile::open(path("altered.vfd"), status));
    EXPECT_THAT(Zo::toUtf8(status.toString()), testing::HasSubstr("triangle index past the last vertex"));
}

// The groups' lists are counted before they are filled, run by run: groups that come back, and one alone at the end.
TEST(MeshFacetDataContainer, ListsEachGroupsTrianglesInOrderGroupsAscending) {
    MeshFacetDataContainer facets;
    // Seven triangles whose corners do not matter; only their number and their groups do.
    facets.triangles.assign(3 * 7, 0);
    facets.faceGroups = {5, 5, 2, 5, 9, 2, 2};
    std::vector<std::uint32_t> indices;
    // The map starts with an old group 4, which must be gone afterwards: the call replaces what
    // the map holds and does not add to it.
    std::map<std::uint32_t, std::vector<std::uint32_t>> byGroup{{4, {1}}};
    facets.getTriangleData(indices, true, byGroup);
    EXPECT_EQ(indices, facets.triangles);
    // Triangles 0, 1 and 3 have group 5, triangles 2, 5 and 6 group 2, and triangle 4 group 9.
    const std::map<std::uint32_t, std::vector<std::uint32_t>> expected{{2, {2, 5, 6}}, {5, {0, 1, 3}}, {9, {4}}};
    EXPECT_EQ(byGroup, expected);

    // Without the request for groups the map is emptied, so lists from the call before cannot be
    // mistaken for new ones.
    facets.getTriangleData(indices, false, byGroup);
    EXPECT_TRUE(byGroup.empty());
}

} // namespace
} // namespace Test
