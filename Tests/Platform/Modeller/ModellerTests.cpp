#include "Platform/Modeller/JVNInterface.h"
#include "Platform/Modeller/JVQ_FACET_ENTITY.h"
#include "Tests/Support/MeshCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>

namespace {

using Zo::JVNInterface;

/// The facets of every face of a body, in one mesh whose face groups are the face numbers.
struct FacetedBody {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::uint32_t> triangles;
    std::vector<std::uint32_t> groups;

    std::size_t triangleCount() const { return groups.size(); }
    RkGeVector3d side(std::size_t triangle, int from, int to) const {
        const auto corner = [&](int k) {
            const float* p = &positions[3 * triangles[3 * triangle + std::size_t(k)]];
            return RkGePoint3d(p[0], p[1], p[2]);
        };
        return corner(to) - corner(from);
    }
    double longestEdge(std::size_t triangle) const {
        return std::max({side(triangle, 0, 1).length(), side(triangle, 1, 2).length(), side(triangle, 2, 0).length()});
    }
    /// Its longest edge over its height onto that edge.
    double elongation(std::size_t triangle) const {
        const double longest = longestEdge(triangle);
        return longest * longest / side(triangle, 0, 1).crossProduct(side(triangle, 0, 2)).length();
    }
    template <class Measure>
    double largest(Measure measure) const {
        double largest = 0;
        for (std::size_t t = 0; t < triangleCount(); ++t)
            largest = std::max(largest, (this->*measure)(t));
        return largest;
    }
};

class Collector final : public JVQ_FACET_ENTITY::face_output {
public:
    Collector(FacetedBody& mesh, std::uint32_t group) : m_mesh(mesh), m_group(group) {}
    int vertices(std::span<const JVQ_FACET_VERTEX> vertices) override {
        m_base = std::uint32_t(m_mesh.positions.size() / 3);
        for (const auto& vertex : vertices) {
            m_mesh.positions.insert(m_mesh.positions.end(),
                                    {float(vertex.position[0]), float(vertex.position[1]), float(vertex.position[2])});
            m_mesh.normals.insert(m_mesh.normals.end(),
                                  {float(vertex.normal[0]), float(vertex.normal[1]), float(vertex.normal[2])});
        }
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

FacetedBody facet(BODY& body, const JVQ_FACET_SETTINGS& settings = {}) {
    JVQ_FACET_ENTITY faceter;
    ENTITY* entities[] = {&body};
    faceter.set_data(entities);
    faceter.set_tol(settings.surfaceTolerance);
    faceter.set_normal_tol(settings.normalToleranceDegrees);
    faceter.set_grid_aspect_ratio(settings.gridAspectRatio);
    faceter.set_max_edge_length(settings.maxEdgeLength);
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

/// A cylinder of radius 10 and height 40, all but a strip of whose side a block covers: the strip is 40 mm tall and
/// 0.5 mm wide, and the library meshes it as two triangles.
std::unique_ptr<BODY> cylinderWithAStrip() {
    auto cylinder = JVNInterface::createCylinder({0, 0, 0}, {0, 0, 40}, 10.0);
    const double halfAngle = 0.25 / 10.0;
    const auto block = JVNInterface::createBlock({-20, -20, 0}, {10 * std::cos(halfAngle), 20, 40});
    std::string error;
    EXPECT_TRUE(JVNInterface::Union(*cylinder, *block, error)) << error;
    return cylinder;
}

std::unique_ptr<BODY> tallCylinder() {
    return JVNInterface::createCylinder({0, 0, 0}, {0, 0, 40}, 5.0);
}

std::unique_ptr<BODY> bracket() {
    std::string error;
    auto bodies = JVNInterface::readStep("Examples/bracket.step", error);
    EXPECT_EQ(bodies.size(), 1u) << error;
    return bodies.empty() ? nullptr : std::move(bodies.front());
}

JVQ_FACET_SETTINGS withAspectRatio(double ratio) {
    return {.gridAspectRatio = ratio};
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

TEST(Faceter, KeepsEveryFacetWithinTheAspectRatioAndTheSolidClosed) {
    const std::pair<const char*, std::unique_ptr<BODY> (*)()> bodies[] = {
        {"tall cylinder", tallCylinder},
        {"strip on a cylinder's side", cylinderWithAStrip},
    };
    for (const auto& [name, make] : bodies) {
        SCOPED_TRACE(name);
        const auto body = make();
        ASSERT_TRUE(body);
        // The library alone leaves long thin facets, so the limit has something to do.
        EXPECT_GT(facet(*body).largest(&FacetedBody::elongation), 12.0);

        const FacetedBody mesh = facet(*body, withAspectRatio(3.0));
        // New points lie on the curved surface, off the plane of the facet they split: a little slack.
        EXPECT_LE(mesh.largest(&FacetedBody::elongation), 3.0 * 1.02);
        const Testing::MeshReport report = Testing::checkMesh(mesh);
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
        EXPECT_NEAR(report.volume, body->volume(), 0.002 * body->volume());
        EXPECT_EQ(std::set(mesh.groups.begin(), mesh.groups.end()).size(), body->faces().size());
    }
}

TEST(Faceter, KeepsEveryEdgeWithinTheMaximumLength) {
    const struct {
        const char* name;
        std::unique_ptr<BODY> (*make)();
        JVQ_FACET_SETTINGS settings;
    } cases[] = {
        {"block",
         [] {
             return JVNInterface::createBlock({0, 0, 0}, {10, 20, 30});
         },
         {.maxEdgeLength = 2.0}},
        {"sphere, through its poles",
         [] {
             return JVNInterface::createSphere({0, 0, 0}, 10.0);
         },
         {.maxEdgeLength = 1.5}},
        {"tall cylinder, with an aspect ratio", tallCylinder, {.gridAspectRatio = 3.0, .maxEdgeLength = 1.0}},
    };
    for (const auto& [name, make, settings] : cases) {
        SCOPED_TRACE(name);
        const auto body = make();
        const FacetedBody mesh = facet(*body, settings);
        EXPECT_LE(mesh.largest(&FacetedBody::longestEdge), settings.maxEdgeLength * (1 + 1e-6));
        const Testing::MeshReport report = Testing::checkMesh(mesh);
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
        EXPECT_NEAR(report.volume, body->volume(), 0.002 * body->volume());
    }
}

// New points lie on the surface, with the normal of their place: a wrong UV, as from the wrong side of the seam, would
// turn a normal away, and a point on the chord would lie inside the cylinder.
TEST(Faceter, PutsNewPointsOnTheSurfaceWithItsNormalAcrossTheSeam) {
    const auto body = tallCylinder();
    const FacetedBody mesh = facet(*body, withAspectRatio(3.0));
    ASSERT_GT(mesh.triangleCount(), facet(*body).triangleCount());
    for (std::size_t vertex = 0; vertex < mesh.positions.size() / 3; ++vertex) {
        const float* p = &mesh.positions[3 * vertex];
        const float* n = &mesh.normals[3 * vertex];
        if (std::abs(n[2]) > 0.5) { // a cap
            EXPECT_TRUE(p[2] == 0 || p[2] == 40) << "vertex " << vertex;
            continue;
        }
        const double radius = std::hypot(p[0], p[1]);
        EXPECT_NEAR(radius, 5.0, 1e-5) << "vertex " << vertex;
        EXPECT_NEAR(n[0] * p[0] / radius + n[1] * p[1] / radius, 1.0, 1e-5) << "vertex " << vertex;
    }
}

// The sphere's poles and the filleted part's corners narrow to a point, where facets keep the angle that the face has;
// the cylinder cuts the block's faces at small angles, and the bracket's upright meets its base in a cusp, that no
// facet can widen. Refinement stops there, and the solid stays closed.
TEST(Faceter, StaysClosedAndBoundedWhereTheAspectRatioCannotBeMet) {
    const std::pair<const char*, std::unique_ptr<BODY> (*)()> bodies[] = {
        {"sphere",
         [] {
             return JVNInterface::createSphere({0, 0, 0}, 10.0);
         }},
        {"filleted part", filletedPart},
        {"block with cylinder, whose faces meet at small angles", blockWithCylinder},
        {"bracket", bracket},
    };
    for (const auto& [name, make] : bodies) {
        SCOPED_TRACE(name);
        const auto body = make();
        ASSERT_TRUE(body);
        const FacetedBody mesh = facet(*body, withAspectRatio(3.0));
        const Testing::MeshReport report = Testing::checkMesh(mesh);
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
        EXPECT_NEAR(report.volume, body->volume(), 0.002 * body->volume());
        // Far from the million triangles at which refinement would give up: it settled.
        EXPECT_LT(mesh.triangleCount(), 100'000u);
        // A ratio below what refinement can settle on is taken as the least it can: the same facets, not a runaway.
        EXPECT_EQ(facet(*body, withAspectRatio(1.5)).triangles, mesh.triangles);
    }
}

TEST(Faceter, KeepsOneFacetingForEachSetting) {
    auto block = JVNInterface::createBlock({0, 0, 0}, {10, 20, 30});
    const std::size_t plain = facet(*block).triangleCount();
    EXPECT_EQ(plain, 12u);
    EXPECT_GT(facet(*block, {.maxEdgeLength = 5.0}).triangleCount(), plain);
    EXPECT_GT(facet(*block, withAspectRatio(3.0)).triangleCount(), plain);
    EXPECT_EQ(facet(*block).triangleCount(), plain);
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
