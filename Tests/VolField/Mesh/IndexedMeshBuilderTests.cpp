/*
 * Checks the building of IndexedMesh from modeller solids, single faces and mesh bodies, mostly by
 * measuring the result: volume, area of each face group, watertightness and normals. Solids are
 * faceted under tessellation settings, while mesh bodies bring ready triangles that are placed by
 * the body's transform. The cube's groups 100 to 105 can be worked out by hand, the strip is large
 * enough to be shared among threads, and ForeignMeshBody holds data that a test can put out of
 * step. The last test feeds the facet receiver by hand, without a modeller.
 */
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/MeshCheck.h"
#include "VolField/Mesh/IndexedMeshBuilder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>

namespace {

using ZaMesh::MREP::DataModel::MeshFacetDataContainer;
using ZaVF::IndexedMesh;
using ZaVF::IndexedMeshBuilder;

std::vector<std::uint32_t> groupsOf(const IndexedMesh& mesh) {
    std::vector<std::uint32_t> groups;
    for (std::uint32_t t = 0; t < mesh.triangleCount(); ++t) {
        // Starts with all bits set, so a triangle whose id isn't filled in shows as 4294967295 and
        // isn't taken for group 0, which is a valid group here.
        std::uint64_t id = ~0ull;
        mesh.getGroupId(t, id);
        groups.push_back(std::uint32_t(id));
    }
    return groups;
}

/// The area of each face group.
std::map<std::uint32_t, double> groupAreas(const IndexedMesh& mesh) {
    std::map<std::uint32_t, double> areas;
    const std::vector<std::uint32_t> groups = groupsOf(mesh);
    for (std::uint32_t t = 0; t < mesh.triangleCount(); ++t) {
        int corners[3];
        mesh.getTriangle(t, corners);
        RkGePoint3d p[3];
        for (int k = 0; k < 3; ++k) {
            float v[3];
            mesh.getVertex(std::uint32_t(corners[k]), v);
            p[k] = {v[0], v[1], v[2]};
        }
        // Half the length of the cross product is the triangle's area, and a group's entry starts
        // at 0 when first used. On a 4 by 4 cube face each of the two triangles adds 16 / 2 = 8,
        // which makes 16.
        areas[groups[t]] += (p[1] - p[0]).crossProduct(p[2] - p[0]).length() / 2;
    }
    return areas;
}

// The peg starts inside the block at z = 10 and ends at 35, 15 above the top, so the two solids
// overlap and don't merely touch. The union changes the block in place.
std::unique_ptr<BODY> blockWithPeg() {
    auto block = Zo::JVNInterface::createBlock(0, 20);
    std::string error;
    EXPECT_TRUE(
        Zo::JVNInterface::Union(*block, *Zo::JVNInterface::createCylinder({10, 10, 10}, {10, 10, 35}, 6), error))
        << error;
    return block;
}

// Gives null when nothing could be read, after recording the failure with the reader's message.
// EXPECT is used because ASSERT returns without a value and can't stand in a function that returns
// one; the caller asserts on the pointer.
std::unique_ptr<BODY> firstSolidOf(const std::string& path) {
    std::string error;
    auto bodies = Zo::JVNInterface::readStep(path, error);
    EXPECT_FALSE(bodies.empty()) << error;
    return bodies.empty() ? nullptr : std::move(bodies.front());
}

TEST(IndexedMeshBuilder, AFacetedSolidIsWatertightWithOneGroupForEachFaceAndTheSolidsVolume) {
    const std::pair<const char*, std::function<std::unique_ptr<BODY>()>> solids[] = {
        {"block with a peg", blockWithPeg},
        {"sphere",
         [] {
             return Zo::JVNInterface::createSphere({1, 2, 3}, 7);
         }},
        {"bracket with fillets and holes", [] { return firstSolidOf("Examples/bracket.step"); }},
        {"filleted part", [] { return firstSolidOf("Tests/Fixtures/filleted-part.step"); }},
    };
    for (const auto& [name, make] : solids) {
        SCOPED_TRACE(name);
        std::unique_ptr<BODY> solid = make();
        ASSERT_TRUE(solid);
        auto mesh = IndexedMeshBuilder::indexedMeshFromJVNBody(solid.get(), 10, nullptr);
        ASSERT_TRUE(mesh);
        const Testing::MeshReport report = Testing::checkMesh(*mesh);
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
        // Flat facets cut across curved faces, so the volume may differ by 0.2 percent: for the
        // sphere of radius 7, by about 2.9 of 1436.8.
        EXPECT_NEAR(report.volume, solid->volume(), 0.002 * solid->volume());

        const std::vector<std::uint32_t> groups = groupsOf(*mesh);
        const std::set<std::uint32_t> distinct(groups.begin(), groups.end());
        // As many distinct ids as faces, the lowest 10 and the highest 10 + n - 1, leave no room
        // for a gap: a solid of 6 faces must use exactly 10 to 15.
        ASSERT_EQ(distinct.size(), solid->faces().size());
        EXPECT_EQ(*distinct.begin(), 10u);
        EXPECT_EQ(*distinct.rbegin(), 10 + solid->faces().size() - 1);
    }
}

TEST(IndexedMeshBuilder, EachFaceOfASolidIsTheGroupOfItsNumberAndAFaceAloneIsItsGroup) {
    // Unequal sides give face areas of 2, 3 and 6, so faces of different directions can't be
    // mistaken for each other.
    auto block = Zo::JVNInterface::createBlock({0, 0, 0}, {1, 2, 3});
    auto mesh = IndexedMeshBuilder::indexedMeshFromJVNBody(block.get(), 1, nullptr);
    ASSERT_TRUE(mesh);
    const auto areas = groupAreas(*mesh);
    ASSERT_EQ(areas.size(), 6u);
    for (std::size_t face = 0; face < 6; ++face)
        EXPECT_NEAR(areas.at(std::uint32_t(face + 1)), block->faces()[face]->area(), 1e-6) << "face " << face;

    FACE* face = block->faces()[2];
    // A single face takes the id as given, whatever its place in the solid. Its mesh is an open
    // sheet, so it must not count as closed.
    auto alone = IndexedMeshBuilder::indexedMeshFromJVNFace(face, 42, nullptr);
    ASSERT_TRUE(alone);
    EXPECT_THAT(groupsOf(*alone), testing::Each(42u));
    EXPECT_NEAR(groupAreas(*alone).at(42), face->area(), 1e-6);
    EXPECT_FALSE(Testing::checkMesh(*alone).closed());

    EXPECT_FALSE(IndexedMeshBuilder::indexedMeshFromJVNBody(nullptr, 0, nullptr));
    EXPECT_FALSE(IndexedMeshBuilder::indexedMeshFromJVNFace(nullptr, 0, nullptr));
}

TEST(IndexedMeshBuilder, SettingsFromABodyScaleWithItsDiagonalOfAtLeastOne) {
    // Without a body there is no size to scale with: both lengths are 0, while the normal
    // tolerance and the aspect ratio keep fixed defaults.
    const IndexedMeshBuilder::TessellationSettings none(nullptr);
    EXPECT_EQ(none.maxEdgeLength, 0);
    EXPECT_EQ(none.surfaceTolerance, 0);
    EXPECT_EQ(none.normalTolerance, 15);
    EXPECT_EQ(none.gridAspectRatio, 21.5);

    // A cube of this side has a diagonal of 0.5, below the least value of 1, so the settings come
    // out as for a diagonal of 1.
    const double side = 0.5 / std::sqrt(3.0);
    const IndexedMeshBuilder::TessellationSettings small(Zo::JVNInterface::createBlock(0, side).get());
    EXPECT_NEAR(small.maxEdgeLength, 1.0, 1e-12);
    EXPECT_NEAR(small.surfaceTolerance, 1.5848931924611134e-4, 1e-15);

    // The diagonal is now 10 * sqrt(3), about 17.32, and is used as it is, which makes the
    // tolerance about 0.002745.
    const IndexedMeshBuilder::TessellationSettings large(Zo::JVNInterface::createBlock(0, 10).get());
    EXPECT_NEAR(large.maxEdgeLength, 10 * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(large.surfaceTolerance, 1.5848931924611134e-4 * 10 * std::sqrt(3.0), 1e-12);
}

TEST(IndexedMeshBuilder, FacetsWithinTheSettingsAspectRatioAndEdgeLength) {
    const auto cylinder = Zo::JVNInterface::createCylinder({0, 0, 0}, {0, 0, 40}, 5);
    const auto largest = [](const IndexedMesh& mesh) {
        double elongation = 0, edge = 0;
        for (std::uint32_t t = 0; t < mesh.triangleCount(); ++t) {
            int corners[3];
            mesh.getTriangle(t, corners);
            RkGePoint3d p[3];
            for (int k = 0; k < 3; ++k) {
                float v[3];
                mesh.getVertex(std::uint32_t(corners[k]), v);
                p[k] = {v[0], v[1], v[2]};
            }
            const double longest = std::max({p[0].distanceTo(p[1]), p[1].distanceTo(p[2]), p[2].distanceTo(p[0])});
            const double twiceArea = (p[1] - p[0]).crossProduct(p[2] - p[0]).length();
            // The longest side squared over twice the area is that side divided by the height
            // above it. Legs of 4 and 1 give 17 / 4 = 4.25. A triangle with length but no area
            // gives infinity and fails the limit.
            elongation = std::max(elongation, longest * longest / twiceArea);
            edge = std::max(edge, longest);
        }
        return std::pair{elongation, edge};
    };
    IndexedMeshBuilder::TessellationSettings settings(cylinder.get());
    const auto [displayElongation, displayEdge] =
        largest(*IndexedMeshBuilder::indexedMeshFromJVNBody(cylinder.get(), 0, &settings));
    EXPECT_LE(displayElongation, 21.5 * 1.02);
    // The lower bound shows that the default settings really give longer facets than the 3.06
    // allowed further down, so the second mesh passes because of the tighter setting.
    EXPECT_GT(displayElongation, 3.5);
    EXPECT_LE(displayEdge, settings.maxEdgeLength);

    settings.gridAspectRatio = 3.0;
    settings.maxEdgeLength = 2.0;
    auto mesh = IndexedMeshBuilder::indexedMeshFromJVNBody(cylinder.get(), 0, &settings);
    const auto [elongation, edge] = largest(*mesh);
    EXPECT_LE(elongation, 3.0 * 1.02);
    EXPECT_LE(edge, 2.0 * (1 + 1e-6));
    // Edges shared by two faces must be split alike on both sides, or gaps would open between
    // them.
    EXPECT_TRUE(Testing::isWatertight(*mesh));
}

/// A cube from 0 to 4, each face its own group with its own vertices and the face's normal.
MeshFacetDataContainer cube() {
    MeshFacetDataContainer facets;
    for (std::uint32_t face = 0; face < 6; ++face) {
        // Each axis has two faces, the even one at 0 and the odd one at 4: face 5 has axis 2, u =
        // 0 and v = 1, so it is the top at z = 4. Taking u and v in cyclic order makes u cross v
        // point along the positive axis.
        const int axis = int(face / 2), u = (axis + 1) % 3, v = (axis + 2) % 3;
        const bool positive = face % 2 == 1;
        const auto base = std::uint32_t(facets.vertexCount());
        for (int corner = 0; corner < 4; ++corner) {
            float p[3], n[3] = {0, 0, 0};
            p[axis] = positive ? 4.f : 0.f;
            // The corners run (0,0), (4,0), (4,4), (0,4) in u and v, counterclockwise seen from
            // the positive side.
            p[u] = (corner == 1 || corner == 2) ? 4.f : 0.f;
            p[v] = corner >= 2 ? 4.f : 0.f;
            n[axis] = positive ? 1.f : -1.f;
            facets.positions.insert(facets.positions.end(), p, p + 3);
            facets.normals.insert(facets.normals.end(), n, n + 3);
        }
        for (const auto& triangle : {std::array{0u, 1u, 2u}, std::array{0u, 2u, 3u}}) {
            // The order is reversed on negative faces, 2, 1, 0 instead of 0, 1, 2, so that all
            // triangles wind outward.
            for (int k = 0; k < 3; ++k)
                facets.triangles.push_back(base + triangle[positive ? k : 2 - k]);
            facets.faceGroups.push_back(face + 100);
        }
    }
    return facets;
}

class MeshBodyMesh : public testing::Test {
protected:
    ZaMesh::MREP::MeshBody& body() { return *m_body; }

private:
    // Declared before the body, since members are initialised in this order and the body is made
    // in the group. The fixture holds the group by a strong reference and the body only by a plain
    // pointer.
    Zo::StrongRef<Zo::CommonData::CommonBaseGroupEntity> m_group = Zo::CommonData::CommonBaseGroupEntity::make(nullptr);
    ZaMesh::MREP::MeshBody* m_body = ZaMesh::MREP::MeshBody::make(*m_group, cube());
};

TEST_F(MeshBodyMesh, AMeshBodyIsPlacedByItsTransformAndStaysOutwardUnderAMirror) {
    // Both transforms keep lengths, so the volume stays 4 * 4 * 4 = 64 and the area of each face
    // 16.
    const RkGeMatrix3d transforms[] = {
        RkGeMatrix3d::translation({5, 0, 0}) * RkGeMatrix3d::rotation(0.3, {1, 1, 0}),
        RkGeMatrix3d::scaling(-1), // a mirror, which would turn the triangles inside out
    };
    for (const RkGeMatrix3d& transform : transforms) {
        body().setTransform(transform);
        auto mesh = IndexedMeshBuilder::indexedMeshFromMeshBody(&body(), false);
        ASSERT_TRUE(mesh);
        const Testing::MeshReport report = Testing::checkMesh(*mesh);
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
        EXPECT_NEAR(report.volume, 64, 1e-3);
        EXPECT_EQ(groupAreas(*mesh).size(), 6u);
        EXPECT_NEAR(groupAreas(*mesh).at(103), 16, 1e-4);
        const Zo::BBox box = body().boundingBox();
        EXPECT_NEAR(mesh->boundingBox().min().distanceTo(box.min()), 0, 1e-5);
    }
}

TEST_F(MeshBodyMesh, NormalsStayPerpendicularToTheirFacesUnderAShear) {
    RkGeMatrix3d shear;
    // On the face x = 4 an edge along y becomes (3, 4, 0). The old normal (1, 0, 0) would give 3
    // against it; the right direction is (1, -0.75, 0), which gives 3 - 3 = 0. Normals therefore
    // can't be turned by the same matrix as the points.
    shear(0, 1) = 0.75; // x grows with y
    body().setTransform(shear);
    auto mesh = IndexedMeshBuilder::indexedMeshFromMeshBody(&body(), false);
    ASSERT_TRUE(mesh && mesh->hasNormals());
    for (std::uint32_t t = 0; t < mesh->triangleCount(); ++t) {
        int corners[3];
        mesh->getTriangle(t, corners);
        float a[3], b[3], n[3];
        mesh->getVertex(std::uint32_t(corners[0]), a);
        mesh->getVertex(std::uint32_t(corners[1]), b);
        mesh->getNormal(std::uint32_t(corners[0]), n);
        const RkGeVector3d edge(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        EXPECT_NEAR(edge.dotProduct({n[0], n[1], n[2]}), 0, 1e-5) << "triangle " << t;
    }
}

TEST_F(MeshBodyMesh, AFaceGroupHoldsOnlyItsVerticesRenumberedInGroupZero) {
    body().setTransform(RkGeMatrix3d::translation({0, 0, 10}));
    // Group 105 uses the last four of the cube's 24 vertices, so indices 20 to 23 have to become 0
    // to 3.
    auto group = IndexedMeshBuilder::indexedMeshFromMeshFaceGroup(&body(), 105, false);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->vertexCount(), 4u);
    EXPECT_EQ(group->triangleCount(), 2u);
    EXPECT_THAT(groupsOf(*group), testing::Each(0u));
    EXPECT_NEAR(groupAreas(*group).at(0), 16, 1e-5);
    EXPECT_EQ(group->boundingBox().min(), RkGePoint3d(0, 0, 14)) << "the top face, moved up";
    // Numbered in the order of first use: the first triangle's corners are 0, 1, 2.
    int first[3];
    group->getTriangle(0, first);
    EXPECT_THAT(first, testing::ElementsAre(0, 1, 2));

    // Only the low 32 bits pick the group, so a 7 in the upper half changes nothing.
    const std::uint64_t withHighBits = (std::uint64_t(7) << 32) | 105;
    auto same = IndexedMeshBuilder::indexedMeshFromMeshFaceGroup(&body(), withHighBits, false);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->verticesData(), group->verticesData());
    EXPECT_FALSE(IndexedMeshBuilder::indexedMeshFromMeshFaceGroup(&body(), 99, false));
    EXPECT_FALSE(IndexedMeshBuilder::indexedMeshFromMeshFaceGroup(nullptr, 105, false));
}

TEST_F(MeshBodyMesh, TrueNormalsKeepTheCubesEdgesHard) {
    auto mesh = IndexedMeshBuilder::indexedMeshFromMeshBody(&body(), true);
    ASSERT_TRUE(mesh && mesh->hasNormals());
    EXPECT_TRUE(Testing::isWatertight(*mesh));
    // Every corner's normal is its face's: no normal is averaged across an edge.
    for (std::uint32_t vertex = 0; vertex < mesh->vertexCount(); ++vertex) {
        float n[3];
        mesh->getNormal(vertex, n);
        // A unit normal along an axis has a largest component of 1. Averaged over two faces of the
        // cube it would be about 0.71, over three about 0.58.
        const float largest = std::max({std::abs(n[0]), std::abs(n[1]), std::abs(n[2])});
        EXPECT_NEAR(largest, 1, 1e-5) << "vertex " << vertex;
    }
}

/// A strip of separate triangles, each with normals and texture coordinates of its own, the triangles in runs of
/// `perGroup` that make groups 7, 8 and so on.
MeshFacetDataContainer strip(std::uint32_t count, std::uint32_t perGroup) {
    MeshFacetDataContainer facets;
    for (std::uint32_t t = 0; t < count; ++t) {
        // Positions and normals vary from one triangle to the next, so an element that lands in
        // the wrong place shows in the comparison.
        const float x = 0.01f * float(t), turn = 0.001f * float(t);
        facets.positions.insert(facets.positions.end(), {x, 0, 0, x + 1, 0, turn, x, 1, 2 * turn});
        for (int k = 0; k < 3; ++k) {
            facets.normals.insert(facets.normals.end(), {std::sin(turn + float(k)), std::cos(turn), 0.5f});
            facets.textureCoordinates.insert(facets.textureCoordinates.end(), {x, float(k)});
        }
        facets.triangles.insert(facets.triangles.end(), {3 * t, 3 * t + 1, 3 * t + 2});
        // Integer division makes the runs: with 12345 in each, triangle 12344 is still in group 7
        // and 12345 begins group 8.
        facets.faceGroups.push_back(7 + t / perGroup);
    }
    return facets;
}

struct MeshBuffers {
    std::vector<float> positions, normals, uvs, colors;
    std::vector<std::uint32_t> triangles, groups;
};

// Moves the arrays out of the mesh, so the callers look only at the buffers from then on.
MeshBuffers buffersOf(IndexedMesh& mesh) {
    MeshBuffers buffers;
    mesh.moveIndexedMeshData(&buffers.positions, &buffers.normals, &buffers.uvs, &buffers.colors, &buffers.triangles,
                             &buffers.groups);
    return buffers;
}

// Copies `count` elements from `first` on. The range must lie inside the vector, as nothing is
// clipped.
template <class T>
std::vector<T> slice(const std::vector<T>& all, std::size_t first, std::size_t count) {
    return {all.begin() + std::ptrdiff_t(first), all.begin() + std::ptrdiff_t(first + count)};
}

// The whole body is placed on all threads, a face group vertex by vertex: each group must be its slice of the whole,
// element for element. The groups end inside the runs that the threads take, and the sheared mirror checks that
// both wind and turn the normals alike.
TEST(IndexedMeshBuilder, AWholeMeshBodyIsItsFaceGroupsOneAfterAnother) {
    // These sizes make four full groups, 7 to 10, and a group 11 with the last 620 triangles.
    constexpr std::uint32_t triangles = 50000, perGroup = 12345;
    const auto owner = Zo::CommonData::CommonBaseGroupEntity::make(nullptr);
    ZaMesh::MREP::MeshBody* body = ZaMesh::MREP::MeshBody::make(*owner, strip(triangles, perGroup));
    ASSERT_TRUE(body);
    RkGeMatrix3d transform = RkGeMatrix3d::translation({1, 2, 3}) * RkGeMatrix3d::scaling(-1.5);
    // Setting the shear leaves -1.5 three times on the diagonal, so the determinant is -3.375 and
    // the transform is still a mirror.
    transform(0, 1) = 0.75;
    body->setTransform(transform);
    auto mesh = IndexedMeshBuilder::indexedMeshFromMeshBody(body, false);
    ASSERT_TRUE(mesh);
    const MeshBuffers whole = buffersOf(*mesh);
    ASSERT_EQ(whole.triangles.size(), 3u * triangles);
    EXPECT_EQ(slice(whole.triangles, 0, 3), (std::vector<std::uint32_t>{0, 2, 1})) << "wound the other way round";
    EXPECT_TRUE(whole.colors.empty());

    std::uint32_t first = 0;
    for (std::uint32_t group = 7; first < triangles; ++group, first += perGroup) {
        SCOPED_TRACE(group);
        const std::uint32_t count = std::min(perGroup, triangles - first);
        auto part = IndexedMeshBuilder::indexedMeshFromMeshFaceGroup(body, group, false);
        ASSERT_TRUE(part);
        const MeshBuffers alone = buffersOf(*part);
        // Each triangle has three vertices of its own, so a group's positions and normals begin at
        // 9 floats times its first triangle and its texture coordinates at 6. Floats are compared
        // exactly, so both ways of building must come to identical values.
        EXPECT_EQ(alone.positions, slice(whole.positions, 9 * first, 9 * count));
        EXPECT_EQ(alone.normals, slice(whole.normals, 9 * first, 9 * count));
        EXPECT_EQ(alone.uvs, slice(whole.uvs, 6 * first, 6 * count));
        // A group counts its vertices from 0, so the whole mesh's indices are lowered by 3 *
        // first, which is 37035 for group 8. Vertices keep their stored order although the winding
        // is turned, so a group begins with 0, 2, 1 and not 0, 1, 2.
        std::vector<std::uint32_t> renumbered = slice(whole.triangles, 3 * first, 3 * count);
        for (std::uint32_t& index : renumbered)
            index -= 3 * first;
        EXPECT_EQ(alone.triangles, renumbered);
        EXPECT_EQ(slice(whole.groups, first, count), std::vector<std::uint32_t>(count, group));
    }
}

/// A mesh body of another host module, which may not hold itself to what a mesh body of ours guarantees.
class ForeignMeshBody final : public ZaMesh::MREP::IMeshBody {
public:
    explicit ForeignMeshBody(MeshFacetDataContainer facets) : m_facets(std::move(facets)) {}

    RkGeMatrix3d transform() const override { return RkGeMatrix3d::kIdentity; }
    Zo::StrongRef<ZaMesh::MREP::FacetVertexData> facetVertexData() const override {
        Zo::StrongRef<ZaMesh::MREP::FacetVertexData> data = new ZaMesh::MREP::FacetVertexData;
        data->positions = m_facets.positions;
        return data;
    }
    // Points at the member itself, so a change that the test makes to m_facets is seen at the next
    // build.
    const MeshFacetDataContainer* facetDataContainer() const override { return &m_facets; }
    std::uint64_t geometryHash() const override { return 0; }
    std::uint64_t faceGroupHash(std::uint64_t) const override { return 0; }
    std::string faceGroupUuid(std::uint64_t) const override { return {}; }
    std::optional<std::uint32_t> faceGroupIdFromUuid(const std::string&) const override { return std::nullopt; }

    MeshFacetDataContainer m_facets;
};

TEST(IndexedMeshBuilder, AMeshBodyThatDisagreesWithItselfGivesNoMeshAndUngroupedTrianglesAreInGroupZero) {
    ForeignMeshBody body(cube());
    // Groups of one fewer triangle than there are: the last triangle is in no group.
    body.m_facets.faceGroups.pop_back();
    auto mesh = IndexedMeshBuilder::indexedMeshFromMeshBody(&body, false);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(groupsOf(*mesh).back(), 0u);
    EXPECT_EQ(groupsOf(*mesh).front(), 100u);
    EXPECT_TRUE(Testing::isWatertight(*mesh));

    // Index 4 is the middle corner of the second triangle, which is in group 100, so both the
    // whole mesh and that group must be refused.
    body.m_facets.triangles[4] = 24; // one past the last vertex
    EXPECT_FALSE(IndexedMeshBuilder::indexedMeshFromMeshBody(&body, false));
    EXPECT_FALSE(IndexedMeshBuilder::indexedMeshFromMeshFaceGroup(&body, 100, false));
    body.m_facets.positions.clear();
    EXPECT_FALSE(IndexedMeshBuilder::indexedMeshFromMeshBody(&body, false));
}

TEST(IndexedMeshBuilder, AFacetThatIsNotATriangleIsLeftOutButItsFacesVerticesStay) {
    Zo::StrongRef<IndexedMesh> mesh = IndexedMesh::make();
    FetchFacets fetch(mesh.get(), 7);
    const JVQ_FACET_VERTEX corners[4] = {{{0, 0, 0}, {0, 0, 1}, {0, 0}},
                                         {{1, 0, 0}, {0, 0, 1}, {1, 0}},
                                         {{1, 1, 0}, {0, 0, 1}, {1, 1}},
                                         {{0, 1, 0}, {0, 0, 1}, {0, 1}}};
    EXPECT_EQ(fetch.vertices(corners), 0);
    const int quad[] = {0, 1, 2, 3};
    // The quad is turned down with 2 and stores no triangle, while 0 means that a call was
    // accepted. Its four vertices stay, and the numbering of the next face builds on them.
    EXPECT_EQ(fetch.polygon(quad), 2);
    EXPECT_EQ(mesh->triangleCount(), 0u);
    EXPECT_EQ(mesh->vertexCount(), 4u);

    // A second face's corners count from where its vertices begin.
    EXPECT_EQ(fetch.vertices(corners), 0);
    const int triangle[] = {1, 2, 3};
    // Four vertices came before this face, so corners 1, 2, 3 are stored as 5, 6, 7.
    EXPECT_EQ(fetch.polygon(triangle), 0);
    int stored[3];
    mesh->getTriangle(0, stored);
    EXPECT_THAT(stored, testing::ElementsAre(5, 6, 7));
    EXPECT_THAT(groupsOf(*mesh), testing::ElementsAre(7u));
}

} // namespace
