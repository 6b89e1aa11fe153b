#include "Platform/MeshKit/Private/BooleanParts.h"
#include "Platform/MeshKit/QXI_PRECISE_BOOLEAN.h"
#include "Tests/Platform/MeshKit/Shapes.h"
#include "Tests/Support/MeshCheck.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <map>
#include <numbers>
#include <optional>
#include <set>

namespace {

using HBQ::MESH;
using HBQ::QXI_PRECISE_BOOLEAN;

struct Result {
    HBQ::OUTCOME outcome;
    const MESH* mesh = nullptr;
};

Result intersect(HBQ::CONTEXT& context, const MESH& a, const MESH& b, QXI_PRECISE_BOOLEAN::e_algorithm algorithm,
                 HBQ::PROGRESS_MONITOR* monitor = nullptr, std::optional<std::size_t> tileFaces = std::nullopt) {
    QXI_PRECISE_BOOLEAN boolean(context);
    boolean.set_algorithm(algorithm);
    if (tileFaces)
        boolean.set_tile_faces(*tileFaces);
    EXPECT_TRUE(boolean.set_targets(&a, &b).ok());
    MESH* result = nullptr;
    const HBQ::OUTCOME outcome = boolean.compute(QXI_PRECISE_BOOLEAN::INTERSECT, result, monitor);
    return {outcome, result};
}

const MESH& lattice() {
    static const MESH mesh = Shapes::painted(Shapes::gyroid({0, 0, 0}, {20, 20, 20}, 10, 0.5f));
    return mesh;
}

struct BodyCase {
    const char* name;
    MESH body;
};

std::vector<BodyCase> bodies() {
    return {
        // The lattice's own walls lie on the planes of this box.
        {"box on grid planes", Shapes::box({0, 0, 0}, {20, 20, 20}, 4, 1)},
        {"box across the grid", Shapes::box({3.25f, 2.5f, -1}, {15, 16.75f, 12.5f}, 3, 1)},
        {"sphere", Shapes::sphere({10, 10, 10}, 8.3f, 24, 2)},
        {"box with a cavity", Shapes::join(Shapes::box({1, 1, 1}, {19, 19, 19}, 2, 1),
                                           Shapes::inverted(Shapes::box({6, 6, 6}, {14, 14, 14}, 2, 2)))},
        {"box inside the lattice's box", Shapes::box({-5, -5, -5}, {30, 30, 30}, 1, 1)},
        {"box apart from the lattice", Shapes::box({40, 40, 40}, {50, 50, 50}, 1, 1)},
        // Its caps lie on grid planes and their centres on grid points, where every axis' ray from a vertex grazes.
        {"cylinder with its caps on grid planes", Shapes::cylinder({10, 10, 2}, 7, 15, 48, 1)},
        {"separate boxes",
         Shapes::join(Shapes::join(Shapes::box({2, 2, 2}, {5, 5, 5}, 1, 1), Shapes::box({8, 8, 8}, {12, 12, 12}, 1, 2)),
                      Shapes::box({14, 3, 3}, {18, 9, 17}, 2, 3))},
    };
}

TEST(Boolean, CutsTheBandToTheVolumeOfAWholeCorefinementAndStaysWatertightInFloat) {
    ASSERT_TRUE(Testing::isWatertight(lattice()));
    for (const BodyCase& body : bodies()) {
        SCOPED_TRACE(body.name);
        HBQ::CONTEXT context;
        const Result band = intersect(context, lattice(), body.body, QXI_PRECISE_BOOLEAN::CUT_BAND);
        const Result whole = intersect(context, lattice(), body.body, QXI_PRECISE_BOOLEAN::COREFINE_ALL);
        ASSERT_TRUE(band.outcome.ok()) << band.outcome.get_error_string();
        ASSERT_TRUE(whole.outcome.ok()) << whole.outcome.get_error_string();

        const Testing::MeshReport report = Testing::checkMesh(*band.mesh);
        const Testing::MeshReport reference = Testing::checkMesh(*whole.mesh);
        EXPECT_NEAR(report.volume, reference.volume, 1e-4 * reference.volume + 1e-6);
        if (reference.triangles == 0) {
            EXPECT_EQ(report.triangles, 0u);
            continue;
        }
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
        EXPECT_EQ(report.genus(), reference.genus());
        EXPECT_EQ(band.mesh->colors.size(), 4 * band.mesh->vertex_count());
        // The lattice's group and the body's groups, where the body bounds the lattice.
        EXPECT_EQ(band.mesh->group_ids(), whole.mesh->group_ids());
    }
}

// The same cuts in tiles of a few hundred triangles: the bodies' long strips and the lattice's triangles that cross the
// tiles' planes are cut there, and the tiles corefined apart and joined again.
TEST(Boolean, CutsTheBandInTilesToTheSameSolid) {
    for (const BodyCase& body : bodies()) {
        SCOPED_TRACE(body.name);
        HBQ::CONTEXT context;
        const Result tiled = intersect(context, lattice(), body.body, QXI_PRECISE_BOOLEAN::CUT_BAND, nullptr, 300);
        const Result whole = intersect(context, lattice(), body.body, QXI_PRECISE_BOOLEAN::CUT_BAND, nullptr, 0);
        ASSERT_TRUE(tiled.outcome.ok()) << tiled.outcome.get_error_string();
        ASSERT_TRUE(whole.outcome.ok()) << whole.outcome.get_error_string();
        const Testing::MeshReport report = Testing::checkMesh(*tiled.mesh);
        const Testing::MeshReport reference = Testing::checkMesh(*whole.mesh);
        EXPECT_NEAR(report.volume, reference.volume, 1e-5 * reference.volume + 1e-6);
        EXPECT_NEAR(report.area, reference.area, 1e-5 * reference.area + 1e-6);
        if (reference.triangles == 0)
            continue;
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
        EXPECT_EQ(report.genus(), reference.genus());
        EXPECT_EQ(tiled.mesh->group_ids(), whole.mesh->group_ids());
        EXPECT_EQ(tiled.mesh->colors.size(), 4 * tiled.mesh->vertex_count());
    }
}

TEST(Boolean, GivesTheSameBytesOnOneThreadAsOnMany) {
    for (const BodyCase& body : bodies())
        for (const std::size_t tileFaces : {0, 300}) {
            // In tiles only the curved bodies, whose bands cross the most planes: each run takes long under the
            // sanitizers.
            const std::string name = body.name;
            if (tileFaces != 0 && name != "sphere" && name != "cylinder with its caps on grid planes")
                continue;
            SCOPED_TRACE(name + std::string(tileFaces ? " in tiles" : ""));
            std::vector<MESH> results;
            // One thread, a few, and as many as the machine has.
            for (const std::size_t threads : {std::size_t(1), std::size_t(3), std::size_t(0)}) {
                std::optional<tbb::global_control> limit;
                if (threads > 0)
                    limit.emplace(tbb::global_control::max_allowed_parallelism, threads);
                HBQ::CONTEXT context;
                const Result result =
                    intersect(context, lattice(), body.body, QXI_PRECISE_BOOLEAN::CUT_BAND, nullptr, tileFaces);
                ASSERT_TRUE(result.outcome.ok()) << result.outcome.get_error_string();
                results.push_back(*result.mesh);
            }
            for (std::size_t i = 1; i < results.size(); ++i) {
                EXPECT_EQ(results[i].positions, results[0].positions);
                EXPECT_EQ(results[i].triangles, results[0].triangles);
                EXPECT_EQ(results[i].groups, results[0].groups);
                EXPECT_EQ(results[i].colors, results[0].colors);
            }
        }
}

TEST(Boolean, FindsTheVolumeOfSimpleSolidsExactly) {
    HBQ::CONTEXT context;
    const MESH a = Shapes::box({0, 0, 0}, {10, 10, 10}, 3), b = Shapes::box({5, 5, 5}, {20, 20, 20}, 2);
    const MESH inner = Shapes::box({2, 2, 2}, {4, 4, 4});
    for (const auto algorithm : {QXI_PRECISE_BOOLEAN::CUT_BAND, QXI_PRECISE_BOOLEAN::COREFINE_ALL}) {
        const Result overlap = intersect(context, a, b, algorithm);
        ASSERT_TRUE(overlap.outcome.ok()) << overlap.outcome.get_error_string();
        EXPECT_NEAR(Testing::checkMesh(*overlap.mesh).volume, 125.0, 1e-9);
        EXPECT_TRUE(Testing::isWatertight(*overlap.mesh));
        const Result within = intersect(context, a, inner, algorithm);
        EXPECT_NEAR(Testing::checkMesh(*within.mesh).volume, 8.0, 1e-9);
        const Result same = intersect(context, a, a, algorithm);
        EXPECT_NEAR(Testing::checkMesh(*same.mesh).volume, 1000.0, 1e-9);
    }
}

MESH meshOf(std::vector<float> positions, std::vector<std::uint32_t> triangles, std::uint32_t group) {
    MESH mesh;
    mesh.positions = std::move(positions);
    mesh.triangles = std::move(triangles);
    mesh.groups.assign(mesh.get_triangle_count(), group);
    return mesh;
}

// A spike of the lattice through a face of the body that is split by a diagonal 7e-15 off the spike's edges, as where a
// body's faceted plane of symmetry is not quite at y = 0. The cut is a hexagon with two pairs of corners 6e-15 apart,
// and the body's faces within it are slivers, whose centres rounded to `double` lie across the spike's faces: only
// their exact centres tell that the hexagon lies inside the lattice.
TEST(Boolean, KeepsTheFacesThatTheCutEnclosesWhereTheirRoundedCentresLieAcrossTheOtherSurface) {
    // The spike's tip and the four corners around it, as the lattice gave them, closed by an apex within the body.
    const MESH spike = meshOf({0x1.782ddp+7f, 0, -0x1.603648p+6f,               // 0
                               0x1.782ddp+7f, -0x1.f6902ep-2f, -0x1.5d7686p+6f, // 1
                               0x1.76d8d6p+7f, 0, -0x1.5d7686p+6f,              // 2, the tip
                               0x1.782ddp+7f, 0x1.f6902ep-2f, -0x1.5d7686p+6f,  // 3
                               0x1.782ddp+7f, 0, -0x1.5be46p+6f,                // 4
                               189, 0, -87.5f},                                 // 5
                              {0, 1, 2, 3, 0, 2, 1, 4, 2, 4, 3, 2, 1, 0, 5, 4, 1, 5, 3, 4, 5, 0, 3, 5}, 0);
    // Two triangles of the body's face at x = 187.5, meeting at the diagonal from vertex 0 to 2, closed by an apex.
    const MESH body = meshOf({187.5f, 0x1.08bap-47f, -82.5f,            // 0
                              187.5f, 0x1.847c84p+1f, -0x1.4a9d9ep+6f,  // 1
                              187.5f, 0x1.000002p-49f, -112.5f,         // 2
                              187.5f, -0x1.847c84p+1f, -0x1.4a9d9ep+6f, // 3
                              200, 0, -95},                             // 4
                             {0, 1, 2, 3, 0, 2, 1, 0, 4, 2, 1, 4, 3, 2, 4, 0, 3, 4}, 1);
    ASSERT_TRUE(Testing::isWatertight(spike));
    ASSERT_TRUE(Testing::isWatertight(body));
    HBQ::CONTEXT context;
    const Result band = intersect(context, spike, body, QXI_PRECISE_BOOLEAN::CUT_BAND);
    const Result whole = intersect(context, spike, body, QXI_PRECISE_BOOLEAN::COREFINE_ALL);
    ASSERT_TRUE(band.outcome.ok()) << band.outcome.get_error_string();
    ASSERT_TRUE(whole.outcome.ok()) << whole.outcome.get_error_string();
    const Testing::MeshReport report = Testing::checkMesh(*band.mesh);
    EXPECT_TRUE(Testing::isWatertight(report)) << report;
    EXPECT_NEAR(report.volume, Testing::checkMesh(*whole.mesh).volume, 1e-9);
}

MESH withoutLastTriangle(MESH mesh) {
    mesh.triangles.resize(mesh.triangles.size() - 3);
    mesh.groups.pop_back();
    return mesh;
}

MESH withFlatTriangleAt(MESH mesh, std::uint32_t vertex) {
    // A triangle of three vertices on a line, pushed into the cube as a fold: it has no area.
    const auto p = mesh.vertex(vertex);
    mesh.positions.insert(mesh.positions.end(), {p[0] + 1, p[1], p[2], p[0] + 2, p[1], p[2]});
    const std::uint32_t a = std::uint32_t(mesh.vertex_count() - 2);
    mesh.triangles.insert(mesh.triangles.end(), {vertex, a, a + 1, vertex, a + 1, a});
    mesh.groups.insert(mesh.groups.end(), {0, 0});
    return mesh;
}

TEST(Boolean, EndsBadOperandsInAFailedOutcomeOrAClosedMesh) {
    const MESH cube = Shapes::box({0, 0, 0}, {10, 10, 10}, 2);
    const MESH other = Shapes::box({5, 5, 5}, {15, 15, 15}, 2);
    const struct {
        const char* name;
        MESH operand;
        bool intersectsItself = false;
    } cases[] = {
        {"open", withoutLastTriangle(cube)},
        {"empty", MESH{}},
        {"flat triangle", withFlatTriangleAt(other, 0)},
        {"intersecting itself", Shapes::join(cube, Shapes::box({2, 2, 2}, {8, 8, 12})), true},
    };
    const struct {
        const char* name;
        QXI_PRECISE_BOOLEAN::e_algorithm algorithm;
        std::size_t tileFaces;
    } ways[] = {{"band", QXI_PRECISE_BOOLEAN::CUT_BAND, 0},
                {"band in tiles", QXI_PRECISE_BOOLEAN::CUT_BAND, 4},
                {"whole", QXI_PRECISE_BOOLEAN::COREFINE_ALL, 0}};
    for (const auto& bad : cases)
        for (const auto& way : ways) {
            SCOPED_TRACE(bad.name + std::string(" ") + way.name);
            HBQ::CONTEXT context;
            const Result result = intersect(context, other, bad.operand, way.algorithm, nullptr, way.tileFaces);
            // The band's own check finds where an operand intersects itself near the other, whole or in tiles.
            if (bad.intersectsItself && way.algorithm == QXI_PRECISE_BOOLEAN::CUT_BAND) {
                EXPECT_EQ(result.outcome.get_error_code(), HBQ::OUTCOME::selfIntersecting);
            }
            if (result.outcome.ok()) {
                EXPECT_TRUE(Testing::checkMesh(*result.mesh).closed());
            } else {
                EXPECT_FALSE(result.outcome.get_error_string().empty());
                EXPECT_EQ(result.mesh, nullptr);
                EXPECT_EQ(context.mesh_count(), 0u);
            }
        }
}

// A tetrahedron whose fourth corner lies on the edge between two others, beside a box: narrowing splits the face across
// that edge at the corner, and the two halves meet the tetrahedron's other faces, the same three vertices each, which
// go too. The box is all that is left, whichever of the two comes first.
TEST(Boolean, NarrowingDropsWhatASplitAtAFlatTriangleLeavesCollapsed) {
    const MESH box = Shapes::box({5, 5, 5}, {7, 8, 9});
    HBQ::MESH flat;
    flat.positions = {0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 1, 0}; // p, q, m on pq, d
    flat.triangles = {0, 1, 2, 0, 2, 3, 2, 1, 3, 1, 0, 3};
    flat.groups.assign(4, 7);
    for (const bool boxFirst : {true, false}) {
        SCOPED_TRACE(boxFirst ? "box first" : "tetrahedron first");
        const MESH joined = boxFirst ? Shapes::join(box, flat) : Shapes::join(flat, box);
        HBQ::RawMesh raw;
        raw.positions.assign(joined.positions.begin(), joined.positions.end());
        raw.triangles = joined.triangles;
        raw.groups = joined.groups;
        const MESH narrowed = HBQ::narrowToFloat(std::move(raw));
        const Testing::MeshReport report = Testing::checkMesh(narrowed);
        EXPECT_EQ(report.triangles, 12u);
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
        EXPECT_NEAR(report.volume, 24.0, 1e-9);
        EXPECT_EQ(narrowed.vertex_count(), 8u);
    }
}

/// Counts the times the work asks whether to stop, by how far it has come, and asks it to stop at the chosen time.
class Listener : public HBQ::PROGRESS_MONITOR_CHANGE_NOTIFY {
public:
    explicit Listener(std::size_t stopAt = 0) : m_stopAt(stopAt) {}
    std::map<double, std::size_t> asked;
    std::size_t count = 0;

private:
    void notify_progress_monitor_updated() override {
        HBQ::PROGRESS_STATUS status;
        get_monitor()->get_progress(status);
        ++asked[status.get_overall_progress()];
        if (++count == m_stopAt)
            get_monitor()->request_cancel();
    }
    std::size_t m_stopAt;
};

TEST(Boolean, AsksWhetherToStopWhileTheLibraryCorefinesAndStopsWhereverItIsAsked) {
    // The boxes' bands are cut apart, and the sphere's in tiles, on threads of their own, where only the calling thread
    // asks.
    const struct {
        MESH body;
        std::size_t tileFaces;
    } cases[] = {
        {Shapes::sphere({10, 10, 10}, 8), 0}, {bodies().back().body, 0}, {Shapes::sphere({10, 10, 10}, 8), 1000}};
    for (const auto& [body, tileFaces] : cases) {
        Listener whole;
        HBQ::PROGRESS_MONITOR monitor(&whole);
        HBQ::CONTEXT context;
        ASSERT_TRUE(
            intersect(context, lattice(), body, QXI_PRECISE_BOOLEAN::CUT_BAND, &monitor, tileFaces).outcome.ok());
        // The band is corefined at 0.3 of the boolean, which reports 0.95 of the whole before it narrows to float.
        EXPECT_GE(whole.asked[0.3 * 0.95], 5u) << "the library's events ask the monitor";
        for (std::size_t stopAt = 1; stopAt <= whole.count; stopAt += std::max<std::size_t>(1, whole.count / 12)) {
            SCOPED_TRACE("stopped at question " + std::to_string(stopAt) + " of " + std::to_string(whole.count));
            Listener listener(stopAt);
            HBQ::PROGRESS_MONITOR stopping(&listener);
            HBQ::CONTEXT own;
            const Result result = intersect(own, lattice(), body, QXI_PRECISE_BOOLEAN::CUT_BAND, &stopping, tileFaces);
            if (stopAt < whole.count) {
                EXPECT_EQ(result.outcome.get_error_code(), HBQ::OUTCOME::canceled);
                EXPECT_EQ(own.mesh_count(), 0u);
            }
        }
    }
}

TEST(Boolean, StopsWhenCanceled) {
    HBQ::CONTEXT context;
    HBQ::PROGRESS_MONITOR monitor;
    monitor.request_cancel();
    const Result result =
        intersect(context, lattice(), Shapes::sphere({10, 10, 10}, 8), QXI_PRECISE_BOOLEAN::CUT_BAND, &monitor);
    EXPECT_EQ(result.outcome.get_error_code(), HBQ::OUTCOME::canceled);
    EXPECT_EQ(context.mesh_count(), 0u);
}

} // namespace
