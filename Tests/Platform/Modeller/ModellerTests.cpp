#include "Platform/Modeller/JVNInterface.h"
#include "Platform/Modeller/JVQ_FACET_ENTITY.h"
#include "Tests/Support/MeshCheck.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>

namespace {

using Zo::JVNInterface;

/// The facets of every face of a body, in one mesh whose face groups are the face numbers.
struct FacetedBody {
    std::vector<float> positions;
    std::vector<std::uint32_t> triangles;
    std::vector<std::uint32_t> groups;
};

class Collector final : public JVQ_FACET_ENTITY::face_output {
public:
    Collector(FacetedBody& mesh, std::uint32_t group) : m_mesh(mesh), m_group(group) {}
    int vertices(std::span<const JVQ_FACET_VERTEX> vertices) override {
        m_base = std::uint32_t(m_mesh.positions.size() / 3);
        for (const auto& vertex : vertices)
            m_mesh.positions.insert(m_mesh.positions.end(),
                                    {float(vertex.position[0]), float(vertex.position[1]), float(vertex.position[2])});
        return 0;
    }
    int polygon(std::span<const int> corners) override {
        for (const int corner : corners)
            m_mesh.triangles.push_back(m_base + corner);
        m_mesh.groups.push_back(m_group);
        return 0;
    }

private:
    FacetedBody& m_mesh;
    std::uint32_t m_group;
    std::uint32_t m_base = 0;
};

FacetedBody facet(BODY& body, double tolerance = 0.01) {
    JVQ_FACET_ENTITY faceter;
    ENTITY* entities[] = {&body};
    faceter.set_data(entities);
    faceter.set_tol(tolerance);
    EXPECT_TRUE(faceter.compute());
    FacetedBody mesh;
    for (const FACE* face : body.faces()) {
        Collector collector(mesh, face->index());
        EXPECT_TRUE(faceter.get_face_results(face, collector));
    }
    return mesh;
}

std::unique_ptr<BODY> blockWithCylinder() {
    auto block = JVNInterface::createBlock(-12.0, 23.0);
    const auto cylinder = JVNInterface::createCylinder({0, 0, 0}, {56, 67, 0}, 13.0);
    std::string error;
    EXPECT_TRUE(JVNInterface::Union(*block, *cylinder, error)) << error;
    return block;
}

std::unique_ptr<BODY> filletedPart() {
    std::string error;
    auto bodies = JVNInterface::readStep("Tests/Fixtures/filleted-part.step", error);
    EXPECT_EQ(bodies.size(), 1u) << error;
    return bodies.empty() ? nullptr : std::move(bodies.front());
}

struct SolidCase {
    const char* name;
    std::unique_ptr<BODY> (*make)();
    double volume; ///< exact, or 0 where only the modeller knows it
};

const SolidCase solids[] = {
    {"block",
     [] {
         return JVNInterface::createBlock({0, 0, 0}, {10, 20, 30});
     },
     6000.0},
    {"cylinder",
     [] {
         return JVNInterface::createCylinder({1, 2, 3}, {11, 2, 3}, 5.0);
     },
     std::numbers::pi * 250.0},
    {"sphere",
     [] {
         return JVNInterface::createSphere({0, 0, 0}, 10.0);
     },
     4.0 / 3.0 * std::numbers::pi * 1000.0},
    {"block with cylinder", blockWithCylinder, 0},
    {"filleted part", filletedPart, 0},
};

TEST(Faceter, MakesEveryFaceOfASolidIntoOneClosedOrientedMeshOfItsVolume) {
    for (const SolidCase& solid : solids) {
        SCOPED_TRACE(solid.name);
        const auto body = solid.make();
        ASSERT_TRUE(body);
        ASSERT_TRUE(body->isClosed());
        if (solid.volume > 0) {
            EXPECT_NEAR(body->volume(), solid.volume, 1e-6 * solid.volume);
        }

        const FacetedBody mesh = facet(*body);
        const Testing::MeshReport report = Testing::checkMesh(mesh);
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
        EXPECT_NEAR(report.volume, body->volume(), 0.002 * body->volume());
        EXPECT_EQ(std::set(mesh.groups.begin(), mesh.groups.end()).size(), body->faces().size());
    }
}

TEST(Faceter, ReportsOnlyTheFacesOfWhatItComputed) {
    auto block = JVNInterface::createBlock(0, 1);
    auto other = JVNInterface::createBlock(0, 1);
    JVQ_FACET_ENTITY faceter;
    ENTITY* entities[] = {block->faces()[2]};
    faceter.set_data(entities);
    ASSERT_TRUE(faceter.compute());
    FacetedBody mesh;
    Collector collector(mesh, 0);
    EXPECT_TRUE(faceter.get_face_results(block->faces()[0], collector));
    EXPECT_FALSE(faceter.get_face_results(other->faces()[0], collector));
    EXPECT_EQ(mesh.groups.size(), 2u); // a square is two triangles
}

TEST(Modeller, UnitesABlockAndACylinderIntoOneSolid) {
    const auto body = blockWithCylinder();
    EXPECT_TRUE(body->isClosed());
    EXPECT_EQ(body->faces().size(), 9u);
    const RkGeBoundBlock3d box = body->boundingBox();
    EXPECT_LT(box.minPoint().distanceTo({-12, -12, -13}), 0.01);
    EXPECT_LT(box.maxPoint().distanceTo({65.975, 75.337, 23}), 0.01);
}

TEST(Modeller, KeepsAContentHashThatFacetingAndSavingDoNotChange) {
    auto block = JVNInterface::createBlock(0, 10);
    const std::uint64_t hash = block->contentHash();
    EXPECT_EQ(JVNInterface::createBlock(0, 10)->contentHash(), hash);
    EXPECT_NE(JVNInterface::createBlock(0, 11)->contentHash(), hash);

    facet(*block);
    EXPECT_EQ(block->contentHash(), hash);
    std::string error;
    const auto opened = BODY::open(block->save(), error);
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(opened->contentHash(), hash);

    const auto other = JVNInterface::createSphere({0, 0, 0}, 1);
    EXPECT_TRUE(JVNInterface::Union(*block, *other, error));
    EXPECT_NE(block->contentHash(), hash);
}

TEST(Modeller, OpensASavedBodyWithItsEntitiesInTheSameOrder) {
    const auto part = filletedPart();
    ASSERT_TRUE(part);
    std::string error;
    const auto opened = BODY::open(part->save(), error);
    ASSERT_TRUE(opened) << error;
    ASSERT_EQ(opened->faces().size(), part->faces().size());
    ASSERT_EQ(opened->edges().size(), part->edges().size());
    for (std::size_t face = 0; face < part->faces().size(); ++face)
        EXPECT_DOUBLE_EQ(opened->faces()[face]->area(), part->faces()[face]->area());
    for (std::size_t edge = 0; edge < part->edges().size(); ++edge)
        EXPECT_DOUBLE_EQ(opened->edges()[edge]->length(), part->edges()[edge]->length());
    EXPECT_TRUE(opened->vertices()[3]->position().isEqualTo(part->vertices()[3]->position()));
}

TEST(Modeller, RefusesSavedBytesThatAreNotAWholeBody) {
    const std::vector<std::uint8_t> bytes = JVNInterface::createBlock(0, 1)->save();
    std::string error;
    EXPECT_FALSE(BODY::open(std::span(bytes).first(bytes.size() / 2), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(BODY::open(std::span(bytes).first(10), error));
    std::vector<std::uint8_t> newer = bytes;
    newer[4] = 9;
    EXPECT_FALSE(BODY::open(newer, error));
    EXPECT_NE(error.find("newer"), std::string::npos);
}

TEST(StepReader, ReadsAPartWrittenInInchesInMillimetres) {
    const auto part = filletedPart();
    ASSERT_TRUE(part);
    const RkGeBoundBlock3d box = part->boundingBox();
    EXPECT_LT(box.minPoint().distanceTo({0, 0, 0}), 1e-3);
    EXPECT_LT(box.maxPoint().distanceTo({40, 30, 20}), 1e-3);
    // The block, less its rounded edges and corners, less the hole.
    EXPECT_GT(part->volume(), 40 * 30 * 20 - std::numbers::pi * 36 * 20 - 1200);
    EXPECT_LT(part->volume(), 40 * 30 * 20 - std::numbers::pi * 36 * 20);
}

TEST(StepReader, NamesTheFileThatItCannotRead) {
    std::string error;
    EXPECT_TRUE(JVNInterface::readStep("Tests/Fixtures/no-such-part.step", error).empty());
    EXPECT_NE(error.find("no-such-part.step"), std::string::npos);
}

} // namespace

namespace {

TEST(Modeller, GivesEachEdgeItsCurveOverTheEdgesSpan) {
    const auto part = filletedPart();
    ASSERT_TRUE(part);
    std::set<int> kinds;
    for (const EDGE* edge : part->edges()) {
        const auto curve = edge->curve();
        if (!curve) { // where rounds meet at a corner, an edge may shrink to a point
            EXPECT_NEAR(edge->length(), 0.0, 1e-9);
            continue;
        }
        kinds.insert(curve->type());
        RkGeInterval span;
        curve->getInterval(span);
        // The curve runs between the edge's vertices and is as long as the edge.
        EXPECT_NEAR(curve->length(span.lowerBound(), span.upperBound(), 1e-9), edge->length(), 1e-6);
        const RkGePoint3d start = curve->evalPoint(span.lowerBound()), end = curve->evalPoint(span.upperBound());
        const auto nearVertex = [&](const RkGePoint3d& p) {
            return std::ranges::any_of(part->vertices(),
                                       [&](const VERTEX* v) { return v->position().distanceTo(p) < 1e-6; });
        };
        EXPECT_TRUE(nearVertex(start) && nearVertex(end));
    }
    // Straight edges, the rims of the hole and the quarter circles of the rounds; corners meet in spline curves.
    EXPECT_TRUE(kinds.contains(RkGeEntity3d::kLineSeg3d));
    EXPECT_TRUE(kinds.contains(RkGeEntity3d::kCircArc3d));

    const auto sphere = Zo::JVNInterface::createSphere({0, 0, 0}, 2);
    int withoutCurve = 0;
    for (const EDGE* edge : sphere->edges())
        withoutCurve += !edge->curve();
    EXPECT_EQ(withoutCurve, 2); // the poles
}

} // namespace
