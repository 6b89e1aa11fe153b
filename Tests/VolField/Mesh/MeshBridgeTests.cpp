/*
 * Checks the bridge between indexed meshes and HBQ meshes: conversion both ways, booleans, groups,
 * normals, the byte codec, subdivision and colouring. Input comes from solids through facetsOf, or
 * from generated shapes, which indexed copies into the form that makeMesh takes. Other cases build
 * an HBQ mesh on the stack and pass its address, so the bridge edits it in place and the test
 * reads the same object afterwards. Where closedness matters, the mesh is converted back before it
 * is checked. The last case needs no bridge: it follows progress from a monitor to an idle
 * handler.
 */
#include "Platform/Host/Base/Text.h"
#include "Platform/MeshKit/MESH.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Platform/Modeller/JVQ_FACET_ENTITY.h"
#include "Tests/Platform/MeshKit/Shapes.h"
#include "Tests/Support/MeshCheck.h"
#include "VolField/Mesh/BrevantHBKProgress.h"
#include "VolField/Mesh/HBKInterface.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using ZaVF::HBKInterface;
using ZaVF::IndexedMesh;

/// Each face of a solid in a group of its own, from the first, with the faceter's split vertices.
Zo::StrongRef<IndexedMesh> facetsOf(BODY& body, std::uint32_t firstGroup = 0) {
    // Receives one face's facets and appends them to the shared mesh. One object serves one face,
    // so all its triangles get the same group.
    class Fetch final : public JVQ_FACET_ENTITY::face_output {
    public:
        Fetch(IndexedMesh& mesh, std::uint32_t group) : m_mesh(mesh), m_group(group) {}
        int vertices(std::span<const JVQ_FACET_VERTEX> vertices) override {
            // Corner numbers count from the face's first vertex, so the mesh's size is noted
            // before anything is appended. If earlier faces left 8 vertices, corner 2 becomes
            // vertex 10. This relies on vertices() running before polygon().
            m_base = std::uint32_t(m_mesh.vertexCount());
            for (const auto& v : vertices) {
                m_mesh.pushVertex(float(v.position[0]), float(v.position[1]), float(v.position[2]));
                m_mesh.pushNormal(float(v.normal[0]), float(v.normal[1]), float(v.normal[2]));
            }
            return 0;
        }
        int polygon(std::span<const int> corners) override {
            m_mesh.pushTriangle(m_base + corners[0], m_base + corners[1], m_base + corners[2]);
            m_mesh.pushGroupID(m_group);
            return 0;
        }

    private:
        IndexedMesh& m_mesh;
        std::uint32_t m_group, m_base = 0;
    };
    auto mesh = IndexedMesh::make();
    JVQ_FACET_ENTITY faceter;
    ENTITY* entities[] = {&body};
    // The body must be set and computed before results are fetched face by face.
    faceter.set_data(entities);
    faceter.compute();
    for (const FACE* face : body.faces()) {
        Fetch fetch(*mesh, firstGroup + std::uint32_t(face->index()));
        faceter.get_face_results(face, fetch);
    }
    return mesh;
}

// Keeps the vertex order, so triangle indices carry over unchanged. Colours lie four to a vertex:
// vertex 2 reads entries 8 to 11. Normals are not copied.
Zo::StrongRef<IndexedMesh> indexed(const HBQ::MESH& mesh) {
    auto result = IndexedMesh::make();
    for (std::uint32_t v = 0; v < mesh.vertex_count(); ++v) {
        const auto p = mesh.vertex(v);
        result->pushVertex(p[0], p[1], p[2]);
        if (mesh.has_colors())
            result->pushColor(mesh.colors[4 * v], mesh.colors[4 * v + 1], mesh.colors[4 * v + 2],
                              mesh.colors[4 * v + 3]);
    }
    for (std::size_t t = 0; t < mesh.get_triangle_count(); ++t) {
        const auto [a, b, c] = mesh.triangle(t);
        result->pushTriangle(a, b, c);
        result->pushGroupID(mesh.groups[t]);
    }
    return result;
}

// The set drops repeats, so its size is the number of distinct groups.
std::set<std::uint32_t> groupsOf(const HBQ::MESH& mesh) {
    return {mesh.groups.begin(), mesh.groups.end()};
}

std::unique_ptr<BODY> unionOfBlockAndCylinder() {
    auto block = Zo::JVNInterface::createBlock(-12.0, 23.0);
    std::string error;
    // The union changes the block itself, which is then returned. EXPECT is used because ASSERT
    // leaves by a plain return, which a function with a result can't do.
    EXPECT_TRUE(
        Zo::JVNInterface::Union(*block, *Zo::JVNInterface::createCylinder({0, 0, 0}, {56, 67, 0}, 13.0), error));
    return block;
}

TEST(MeshBridge, MakesAFacetedSolidAClosedOrientedMeshWithAGroupForEachFace) {
    std::string error;
    auto step = Zo::JVNInterface::readStep("Tests/Fixtures/filleted-part.step", error);
    ASSERT_EQ(step.size(), 1u) << error;
    std::unique_ptr<BODY> solids[] = {unionOfBlockAndCylinder(), Zo::JVNInterface::createSphere({1, 2, 3}, 7.5),
                                      std::move(step.front())};
    for (const auto& body : solids) {
        HBKInterface bridge;
        // Filled beforehand so that the check below proves a success clears the text.
        std::wstring failure = L"left over";
        auto facets = facetsOf(*body);
        HBQ::MESH* mesh = bridge.makeMesh(*facets, failure);
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(failure.empty());
        // Fails if joining the split vertices loses a face's group or merges two of them.
        EXPECT_EQ(groupsOf(*mesh).size(), body->faces().size());
        const auto back = bridge.toIndexedMesh(mesh, failure, true, false, true);
        const Testing::MeshReport report = Testing::checkMesh(*back);
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
        EXPECT_EQ(report.vertices, mesh->vertex_count()); // joined once, by the bridge, not only by the check
        // Flat facets only approximate curved faces, so the tolerance is relative: the sphere of
        // radius 7.5 has a volume of about 1767 and may be off by about 3.5.
        EXPECT_NEAR(report.volume, body->volume(), 0.002 * body->volume());
    }
}

TEST(MeshBridge, IntersectsALatticeWithACurvedBodyKeepingGroupsAndAColourForEachVertex) {
    // Spans 1.5 to 18.5 in x and y and 2 to 18 in z, inside the lattice's box of 0 to 20, so the
    // cut can meet the side and both caps.
    const auto cylinder = Zo::JVNInterface::createCylinder({10, 10, 2}, {10, 10, 18}, 8.5);
    HBKInterface bridge;
    std::wstring error;
    auto lattice = indexed(Shapes::painted(Shapes::gyroid({0, 0, 0}, {20, 20, 20}, 10, 0.5f)));
    // Starting at 1 keeps the body's faces apart from the lattice's group 0 after the cut.
    auto body = facetsOf(*cylinder, 1);
    HBQ::MESH* a = bridge.makeMesh(*lattice, error);
    HBQ::MESH* b = bridge.makeMesh(*body, error);
    ASSERT_TRUE(bridge.ensureMeshHasFaceGroup(b, error)); // groups 1, 2, 3 are real groups: left alone
    EXPECT_EQ(groupsOf(*b), (std::set<std::uint32_t>{1, 2, 3}));
    HBQ::MESH* cut =
        bridge.boolean(a, b, HBQ::QXI_PRECISE_BOOLEAN::INTERSECT, nullptr, error, HBQ::QXI_PRECISE_BOOLEAN::CUT_BAND);
    ASSERT_TRUE(cut) << Zo::toUtf8(error);
    const auto result = bridge.toIndexedMesh(cut, error, false, true, true);
    EXPECT_TRUE(Testing::isWatertight(*result));
    EXPECT_TRUE(result->hasColors());
    EXPECT_TRUE(result->hasGroupIds());
    std::set<std::uint64_t> groups;
    for (std::uint32_t t = 0; t < result->triangleCount(); ++t) {
        // 99 is no group of either mesh, so a lookup that writes nothing would show up in the set.
        std::uint64_t group = 99;
        result->getGroupId(t, group);
        groups.insert(group);
    }
    EXPECT_EQ(groups, (std::set<std::uint64_t>{0, 1, 2, 3})); // the lattice's, and the body's side and caps
}

TEST(MeshBridge, ReportsAFailedBooleanAfterItsPrefix) {
    HBKInterface bridge;
    std::wstring error;
    auto open = indexed(Shapes::box({0, 0, 0}, {1, 1, 1}));
    auto closed = indexed(Shapes::box({0, 0, 0}, {2, 2, 2}));
    HBQ::MESH* a = bridge.makeMesh(*closed, error);
    HBQ::MESH* b = bridge.makeMesh(*open, error);
    // Opens the mesh by dropping its last triangle, three indices, after the bridge has made it.
    // The group list loses one entry too, so that it still has one for each triangle.
    b->triangles.resize(b->triangles.size() - 3);
    b->groups.pop_back();
    EXPECT_EQ(
        bridge.boolean(a, b, HBQ::QXI_PRECISE_BOOLEAN::INTERSECT, nullptr, error, HBQ::QXI_PRECISE_BOOLEAN::CUT_BAND),
        nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(error.rfind(L"Failed in boolean: 1 - ", 0), 0u) << Zo::toUtf8(error);
}

TEST(MeshBridge, RenumbersEveryGroupByItsPlaceAndTiesByTheirOldIds) {
    // Groups 7 and 3 share a centre and a size of list; group 9 lies to the left of both.
    HBQ::MESH mesh = Shapes::join(
        Shapes::join(Shapes::box({-2, -2, -2}, {2, 2, 2}, 1, 7), Shapes::box({-1, -1, -1}, {1, 1, 1}, 1, 3)),
        Shapes::box({-12, -1, -1}, {-10, 1, 1}, 1, 9));
    HBKInterface bridge;
    // Group 9 is centred at x = -11 and comes first. The other two are both centred at the origin
    // with 12 triangles each, so the lower old id, 3, goes before 7.
    ASSERT_TRUE(bridge.reSortGroupsToConsistentOrder(&mesh));
    EXPECT_EQ(mesh.groups.front(), 2u); // old 7
    // The first box fills triangles 0 to 11, so 12 is the first of the second box.
    EXPECT_EQ(mesh.groups[12], 1u);     // old 3
    EXPECT_EQ(mesh.groups.back(), 0u);  // old 9
    EXPECT_EQ(groupsOf(mesh).size(), 3u);
}

// A mesh wholly in group 0 counts as having no group and is moved to 1. Once another id is
// present, 0 is kept as a group like the rest. A null mesh is refused.
TEST(MeshBridge, GivesOnlyARealGroupToAMeshWithoutOne) {
    HBKInterface bridge;
    std::wstring error;
    HBQ::MESH plain = Shapes::box({0, 0, 0}, {1, 1, 1}, 1, 0);
    ASSERT_TRUE(bridge.ensureMeshHasFaceGroup(&plain, error));
    EXPECT_EQ(groupsOf(plain), std::set<std::uint32_t>{1});
    HBQ::MESH grouped = Shapes::join(Shapes::box({0, 0, 0}, {1, 1, 1}, 1, 0), Shapes::box({2, 0, 0}, {3, 1, 1}, 1, 3));
    ASSERT_TRUE(bridge.ensureMeshHasFaceGroup(&grouped, error));
    EXPECT_EQ(groupsOf(grouped), (std::set<std::uint32_t>{0, 3}));
    EXPECT_FALSE(bridge.ensureMeshHasFaceGroup(nullptr, error));
}

TEST(MeshBridge, KeepsHardEdgesHardInTrueNormals) {
    HBKInterface bridge;
    std::wstring error;
    // Two divisions give each face a 3 by 3 grid of vertices, so six separate faces have 54, where
    // a fully joined cube would have 26. All faces share group 0, so the splits can't come from
    // group borders.
    HBQ::MESH cube = Shapes::box({0, 0, 0}, {1, 1, 1}, 2, 0);
    ASSERT_TRUE(bridge.autoGenerateMeshNormals(&cube, error));
    const auto hard = bridge.toIndexedMeshWithTrueNormals(&cube, error);
    EXPECT_EQ(hard->vertexCount(), 6u * 9u); // each face keeps its own vertices
    EXPECT_TRUE(hard->hasNormals());

    HBQ::MESH ball = Shapes::join(Shapes::sphere({0, 0, 0}, 1, 12, 0), Shapes::sphere({5, 0, 0}, 1, 12, 1));
    ASSERT_TRUE(bridge.autoGenerateMeshNormals(&ball, error)); // two groups, but no edge between them
    EXPECT_EQ(bridge.toIndexedMeshWithTrueNormals(&ball, error)->vertexCount(), ball.vertex_count());
}

TEST(MeshBridge, RoundTripsTheByteCodecAndRefusesBytesCutShort) {
    HBKInterface bridge;
    std::wstring error;
    auto mesh = indexed(Shapes::painted(Shapes::sphere({0, 0, 0}, 3, 6, 4)));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(bridge.meshToBinaryBuffer(*mesh, bytes, error));
    HBQ::MESH* decoded = bridge.binaryBufferToMesh(bytes, error);
    ASSERT_TRUE(decoded);
    const auto back = bridge.toIndexedMesh(decoded, error, false, true, true);
    // Exact equality: the codec must keep both the values and the order of vertices and triangles.
    EXPECT_EQ(back->verticesData(), mesh->verticesData());
    EXPECT_EQ(back->trianglesData(), mesh->trianglesData());
    // A single missing byte must already be refused, with a null mesh and a message that says why.
    bytes.pop_back();
    EXPECT_EQ(bridge.binaryBufferToMesh(bytes, error), nullptr);
    EXPECT_NE(error.find(L"cut short"), std::wstring::npos);
}

TEST(MeshBridge, RemeshesAndColoursTheCutWithoutTouchingTheLattice) {
    HBKInterface bridge;
    std::wstring error;
    HBQ::MESH mesh =
        Shapes::join(Shapes::box({0, 0, 0}, {10, 10, 10}, 1, 0), Shapes::box({20, 0, 0}, {30, 10, 10}, 1, 1));
    // The listed group is the one to leave alone: box 0 must keep its 12 triangles while box 1 is
    // remeshed.
    ASSERT_TRUE(bridge.subdivideMesh(&mesh, 1.0f, {0}, nullptr, error)) << Zo::toUtf8(error);
    std::size_t latticeTriangles = std::ranges::count(mesh.groups, 0u);
    EXPECT_EQ(latticeTriangles, 12u);
    ASSERT_TRUE(bridge.colorMeshVertices(
        &mesh, {0},
        [](float x, float, float, float* rgba) {
            // The coloured box runs from x = 20 to 30, so red goes from about 0.67 to 1. Alpha is
            // 1 here, which tells coloured vertices from the untouched ones with alpha 0.
            rgba[0] = x / 30;
            rgba[1] = rgba[2] = 0;
            rgba[3] = 1;
        },
        error));
    const auto colored = bridge.toIndexedMesh(&mesh, error, false, true, true);
    ASSERT_TRUE(colored->hasColors());
    float color[4] = {};
    colored->getColor(0, color); // a corner of the first box, which nothing coloured
    EXPECT_EQ(color[3], 0.0f);
    EXPECT_TRUE(Testing::isWatertight(*colored));
}

// Records the percentages it is sent while installed. Uninstalling in the destructor keeps later
// ticks from reaching a dead object.
class Ticks final : public Zo::IIdleHandler {
public:
    Ticks() { install(this); }
    ~Ticks() override { install(nullptr); }
    std::vector<int> percents;

private:
    void onTick(const std::wstring&, int percent) override { percents.push_back(percent); }
};

TEST(MeshBridge, ReportsProgressAsAShareOfTheOuterSteps) {
    // Declared first, so it is destroyed last and outlives the progress and the monitor that
    // report to it.
    Ticks ticks;
    ZaVF::BrevantHBKProgress progress;
    progress.SetOuterSteps(3);
    progress.StepOuter();
    HBQ::PROGRESS_MONITOR monitor(&progress);
    monitor.update(0.5);
    // One of three steps is done and the next is half done: (1 + 0.5) / 3 = 50%. The single entry
    // also shows that setting and advancing the outer steps sent no tick of their own.
    EXPECT_EQ(ticks.percents, std::vector<int>{50});
}

} // namespace
