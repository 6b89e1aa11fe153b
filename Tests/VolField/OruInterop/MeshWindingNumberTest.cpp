/*
 * Compares the fast signed distance of a triangle mesh with slow reference answers computed here
 * from the same triangles. The helpers build small meshes (spheres, a sphere with a hole, a single
 * face, a cube), and each test creates a winding structure from their flat arrays and queries it
 * by single points, in runs or from several threads. Distances are compared for exact equality,
 * while signs are compared with the reference winding number where that is clearly away from one
 * half. Queries also fill a cache of cells inside the structure, so tests that care about its
 * state or about sharing begin with a newly created one.
 */
#include "VolField/OruInterop/MeshWindingNumber.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <ranges>
#include <thread>

namespace {

using oru::Vec3d;
using Winding = oru::MeshWindingNumber<double>;
using State = oru::WindingCellCache::State;

// A bare indexed mesh: three doubles per vertex and three indices per triangle, in the flat layout
// that the create call takes. Nothing checks the indices, so the builders must keep them in range.
struct Soup {
    std::vector<double> vertices;
    std::vector<std::uint32_t> triangles;

    Vec3d vertex(std::uint32_t index) const {
        return {vertices[3 * index], vertices[3 * index + 1], vertices[3 * index + 2]};
    }
    std::uint32_t add(const Vec3d& p) {
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
        // The new vertex is the last one, so with 9 doubles stored after the insertion its index
        // is 9 / 3 - 1 = 2.
        return std::uint32_t(vertices.size() / 3 - 1);
    }
};

/// A sphere of radius 1, subdivided from an octahedron and pushed onto the sphere: curved, closed, outward.
Soup sphere(int subdivisions) {
    Soup soup;
    for (const Vec3d& p :
         {Vec3d{1, 0, 0}, Vec3d{-1, 0, 0}, Vec3d{0, 1, 0}, Vec3d{0, -1, 0}, Vec3d{0, 0, 1}, Vec3d{0, 0, -1}})
        soup.add(p);
    // The corners run counterclockwise as seen from outside. For 0, 2, 4, that is +x, +y, +z, the
    // normal points along (1, 1, 1), away from the origin. Reversing any one face would spoil the
    // winding number.
    soup.triangles = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    for (int round = 0; round < subdivisions; ++round) {
        // Remembers the midpoint of each edge for this round, so that the two triangles sharing an
        // edge also share its new vertex and the surface stays closed by index as well as by
        // position.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        const auto middle = [&](std::uint32_t a, std::uint32_t b) {
            // Neighbouring triangles walk their common edge in opposite directions, and sorting
            // makes 2, 5 and 5, 2 the same key. The pair holds references to the lambda's own
            // parameters, which outlive it.
            const auto key = std::minmax(a, b);
            if (auto found = middles.find(key); found != middles.end())
                return found->second;
            return middles[key] = soup.add(oru::normalized(soup.vertex(a) + soup.vertex(b)));
        };
        std::vector<std::uint32_t> finer;
        for (std::size_t t = 0; t < soup.triangles.size(); t += 3) {
            const std::uint32_t a = soup.triangles[t], b = soup.triangles[t + 1], c = soup.triangles[t + 2];
            const std::uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Three corner triangles and the middle one, all turning the same way as their parent.
            // Each round multiplies the count by four: 8 faces become 512 after three rounds and
            // 2048 after four.
            finer.insert(finer.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        soup.triangles = std::move(finer);
    }
    return soup;
}

/// The sphere less the triangles of its top cap: a surface with a hole.
Soup sphereWithHole() {
    Soup soup = sphere(3);
    std::vector<std::uint32_t> kept;
    for (std::size_t t = 0; t < soup.triangles.size(); t += 3) {
        const double top = std::min({soup.vertex(soup.triangles[t]).z, soup.vertex(soup.triangles[t + 1]).z,
                                     soup.vertex(soup.triangles[t + 2]).z});
        // A triangle is dropped when even its lowest corner is at 0.8 or higher, so those
        // straddling that height stay and the rim is jagged. The vertices of the dropped ones
        // remain in the array, unreferenced.
        if (top < 0.8)
            kept.insert(kept.end(), soup.triangles.begin() + long(t), soup.triangles.begin() + long(t) + 3);
    }
    soup.triangles = std::move(kept);
    return soup;
}

// The smallest open mesh. Its third corner is raised to z = 0.5, so the face is not parallel to a
// coordinate plane.
Soup singleFace() {
    Soup soup;
    soup.add({0, 0, 0});
    soup.add({2, 0, 0});
    soup.add({0, 1, 0.5});
    soup.triangles = {0, 1, 2};
    return soup;
}

/// A cube of side 2 about the origin, with outward triangles; or inward ones.
Soup cube(bool inverted = false) {
    Soup soup;
    // Bits 0, 1 and 2 of the corner number choose the sign of x, y and z: corner 5, binary 101, is
    // (1, -1, 1).
    for (int corner = 0; corner < 8; ++corner)
        soup.add({corner & 1 ? 1.0 : -1.0, corner & 2 ? 1.0 : -1.0, corner & 4 ? 1.0 : -1.0});
    soup.triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                      2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    // Two triangles for each face, listed in the order z = -1, z = 1, y = -1, y = 1, x = -1, x =
    // 1. Swapping two corners of a triangle, as done below, turns its normal round without moving
    // the surface.
    if (inverted)
        for (std::size_t t = 0; t < soup.triangles.size(); t += 3)
            std::swap(soup.triangles[t + 1], soup.triangles[t + 2]);
    return soup;
}

// Tries each triangle in turn, with no pruning that could go wrong. Without triangles the result
// is infinity.
double bruteForceDistance(const Soup& soup, const Vec3d& p) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t t = 0; t < soup.triangles.size(); t += 3)
        best = std::min(best, oru::pointTriangleDistance(p, soup.vertex(soup.triangles[t]),
                                                         soup.vertex(soup.triangles[t + 1]),
                                                         soup.vertex(soup.triangles[t + 2])));
    return best;
}

/// The winding number by summing every triangle's solid angle: exact, and slow.
double exactWindingNumber(const Soup& soup, const Vec3d& p) {
    double sum = 0;
    for (std::size_t t = 0; t < soup.triangles.size(); t += 3) {
        const Vec3d a = oru::normalized(soup.vertex(soup.triangles[t]) - p);
        const Vec3d b = oru::normalized(soup.vertex(soup.triangles[t + 1]) - p);
        const Vec3d c = oru::normalized(soup.vertex(soup.triangles[t + 2]) - p);
        // For unit vectors the tangent of half the solid angle is the triple product over this
        // sum. The face between the three unit axes gives atan2(1, 1) = pi / 4, doubled to pi / 2,
        // an eighth of the full sphere. With atan2, angles stay right when the sum turns negative,
        // as it does for a face seen from close by.
        sum += 2 * std::atan2(oru::dot(a, oru::cross(b, c)), 1 + oru::dot(a, b) + oru::dot(a, c) + oru::dot(b, c));
    }
    // A full turn is 4 pi, so a closed outward surface gives 1 inside and 0 outside. An open one
    // gives fractions, which is why one half serves as the border.
    return sum / (4 * std::numbers::pi);
}

// Points fill a cube that reaches from -reach to reach on each axis. The seed is fixed by the
// caller, so a failing point comes up again on the next run.
std::vector<Vec3d> randomPoints(std::size_t count, double reach, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-reach, reach);
    std::vector<Vec3d> points(count);
    for (Vec3d& p : points)
        p = {coordinate(random), coordinate(random), coordinate(random)};
    return points;
}

struct NamedSoup {
    const char* name;
    Soup soup;
};

class MeshWindingNumberOn : public testing::TestWithParam<int> {
protected:
    static const NamedSoup& soup() {
        // Built on first use and kept for the parameters that follow, since subdividing the
        // spheres anew for each access would be wasted work. The order matters: index 0 must
        // remain the closed mesh, because the test compares the closed flag with it.
        static const std::vector<NamedSoup> soups = {
            {"closed sphere", sphere(4)}, {"sphere with a hole", sphereWithHole()}, {"single face", singleFace()}};
        return soups[std::size_t(GetParam())];
    }
};

TEST_P(MeshWindingNumberOn, DistancesEqualABruteForceSearchAndSignsTheExactWindingNumber) {
    const Soup& mesh = soup().soup;
    const auto winding = Winding::create(mesh.vertices, mesh.triangles);
    ASSERT_TRUE(winding);
    int signsCompared = 0;
    for (const Vec3d& p : randomPoints(1500, 1.6, 7)) {
        const double expected = bruteForceDistance(mesh, p);
        // The infinite bound switches clamping off, and equality is exact on purpose: pruning may
        // skip triangles but must not change the nearest distance by even a rounding step.
        EXPECT_EQ(winding->hierarchy().nearestDistance(p, std::numeric_limits<double>::infinity()), expected);
        const double signedDistance = winding->signedDistance(p, std::numeric_limits<double>::infinity());
        EXPECT_EQ(std::abs(signedDistance), expected);

        // Where the exact number is near one half, inside is a matter of rounding; elsewhere the sign must agree.
        const double exact = exactWindingNumber(mesh, p);
        if (std::abs(exact - 0.5) > 0.05) {
            // Two arguments, despite the spacing: whether the distance is negative, and whether
            // the exact number exceeds one half.
            EXPECT_EQ(signedDistance<0, exact> 0.5) << soup().name << " at " << p.x << ", " << p.y << ", " << p.z;
            ++signsCompared;
        }
        // Expanded from twice a cluster's radius, the far field is good to a few hundredths.
        if (expected > 0.05) {
            EXPECT_NEAR(winding->windingNumber(p), exact, 0.1);
        }
    }
    // Guards against an empty success: if nearly all points fell into the uncertain zone, the sign
    // check above would pass without having compared much.
    EXPECT_GT(signsCompared, 1000);
    EXPECT_EQ(winding->isClosed(), GetParam() == 0);
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshWindingNumberOn, testing::Range(0, 3),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(MeshWindingNumber, MeasuresACubeAndClampsToTheBand) {
    const Soup outward = cube();
    const auto winding = Winding::create(outward.vertices, outward.triangles);
    ASSERT_TRUE(winding);
    const double unbounded = std::numeric_limits<double>::infinity();
    EXPECT_DOUBLE_EQ(winding->signedDistance({0, 0, 0}, unbounded), -1);
    EXPECT_DOUBLE_EQ(winding->signedDistance({2, 0, 0}, unbounded), 1);
    // On the surface itself either sign of zero is acceptable, so the sign is removed before
    // comparing.
    EXPECT_DOUBLE_EQ(std::abs(winding->signedDistance({1, 0, 0}, unbounded)), 0);
    EXPECT_NEAR(winding->windingNumber({0.2, -0.3, 0.1}), 1, 1e-9);
    EXPECT_NEAR(winding->windingNumber({5, 1, 0}), 0, 1e-9);

    // A distance beyond the band reads as the band itself.
    EXPECT_EQ(winding->signedDistance({4, 0, 0}, 0.5), 0.5);
    EXPECT_NEAR(winding->signedDistance({4, 0, 0}, unbounded), 3, 1e-12);

    // Points on the planes of the faces and of the diagonals, where rays meet edges and corners.
    for (int i = -6; i <= 6; ++i)
        for (int j = -6; j <= 6; ++j)
            for (int k = -6; k <= 6; ++k) {
                // Quarter steps are exact in binary, so these 13 x 13 x 13 points from -1.5 to 1.5
                // lie precisely on the planes: i = 4 gives x = 1, the plane of a face. Tiny
                // offsets would miss the coincidences wanted here.
                const Vec3d p{0.25 * i, 0.25 * j, 0.25 * k};
                const double distance = winding->signedDistance(p, unbounded);
                // A point on the surface has no side to agree on and is left out.
                if (distance != 0) {
                    EXPECT_EQ(distance<0, exactWindingNumber(outward, p)> 0.5) << p.x << ", " << p.y << ", " << p.z;
                }
            }

    const Soup inward = cube(true);
    const auto inverted = Winding::create(inward.vertices, inward.triangles);
    EXPECT_NEAR(inverted->windingNumber({0, 0, 0}), -1, 1e-9);
    // Inward triangles give -1 at the centre. That is not above one half, so the centre counts as
    // outside and its distance of 1 is positive.
    EXPECT_DOUBLE_EQ(inverted->signedDistance({0, 0, 0}, unbounded), 1);
}

TEST(MeshWindingNumber, DecidesACellOnlyFromAPointFarFromTheSurface) {
    const Soup mesh = sphere(3);
    const auto winding = Winding::create(mesh.vertices, mesh.triangles);
    const oru::WindingCellCache& cache = winding->cache();
    const double unbounded = std::numeric_limits<double>::infinity();

    const Vec3d centre{0.01, 0.02, 0.03};
    // Must come before any query: cells are decided lazily, and the query below is what turns this
    // one to Inside.
    ASSERT_EQ(cache.state(*cache.cellOf(centre)), State::Undecided);
    const double first = winding->signedDistance(centre, unbounded);
    EXPECT_EQ(cache.state(*cache.cellOf(centre)), State::Inside);
    // This time the cell is already decided. The answer must be the same as the one that decided
    // it.
    EXPECT_EQ(winding->signedDistance(centre, unbounded), first);

    const Vec3d nearSurface{0.0, 0.0, -0.999};
    winding->signedDistance(nearSurface, unbounded);
    // One point so close to the surface cannot speak for its whole cell, which may hold both
    // sides. The cell is marked Near rather than given a side.
    EXPECT_EQ(cache.state(*cache.cellOf(nearSurface)), State::Near);

    // Beyond the box there is no cell: the winding number answers each time.
    EXPECT_FALSE(cache.cellOf({3, 0, 0}));
    EXPECT_GT(winding->signedDistance({3, 0, 0}, unbounded), 0);
}

TEST(MeshWindingNumber, RefusesAMeshWithoutTrianglesOrWithAnIndexOutOfRange) {
    const Soup mesh = cube();
    EXPECT_FALSE(Winding::create(mesh.vertices, {}));
    std::vector<std::uint32_t> broken = mesh.triangles;
    // The cube has 8 vertices, so 7 is the last valid index and 8 the first one past the end.
    broken[4] = 8;
    EXPECT_FALSE(Winding::create(mesh.vertices, broken));
}

TEST(MeshWindingNumber, HandlesDegenerateTrianglesAndEqualCentroids) {
    Soup soup = cube();
    // Two triangles with one centroid, one with an edge of length zero, one that is a point.
    const std::uint32_t a = soup.add({3, 0, 0}), b = soup.add({4, 0, 0}), c = soup.add({3.5, 1, 0});
    // This is the centroid of the triangle a, b, c: (3 + 4 + 3.5) / 3 = 3.5 and 1 / 3. The pair of
    // opposite triangles and the point triangle therefore sit on one centroid, up to rounding, and
    // no split by centroid can be counted on to part them.
    const std::uint32_t d = soup.add({3.5, 1.0 / 3, 0});
    soup.triangles.insert(soup.triangles.end(), {a, b, c, c, b, a, a, a, d, d, d, d});
    const auto winding = Winding::create(soup.vertices, soup.triangles);
    ASSERT_TRUE(winding);
    for (const Vec3d& p : randomPoints(300, 5, 3))
        EXPECT_EQ(winding->hierarchy().nearestDistance(p, 1e30), bruteForceDistance(soup, p));
    // Straight above the point triangle, at a height of 1, with the cube more than 2 away. The
    // result is exact because only z differs.
    EXPECT_EQ(winding->hierarchy().nearestDistance({3.5, 1.0 / 3, 1}, 1e30), 1);
}

// Plain threads, which ThreadSanitizer sees start and end, share one structure and its cell cache. It is built on one
// thread, so that a sanitizer that cannot see into the thread pool finds nothing to report but the queries.
TEST(MeshWindingNumber, EightThreadsAtOnceGiveWhatOneThreadGives) {
    const Soup mesh = sphere(5);
    const std::vector<Vec3d> points = randomPoints(20000, 1.5, 11);
    // Has to be in place before either structure is created, and it lasts to the end of the test.
    // It limits the library's pool, not the plain threads started below.
    tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);

    const auto serial = Winding::create(mesh.vertices, mesh.triangles);
    std::vector<double> expected(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        expected[i] = serial->signedDistance(points[i], 0.3);

    // A second structure rather than the first one again: its cells are still undecided, so the
    // threads compete to fill them. Reusing the first would mostly read finished cells.
    const auto shared = Winding::create(mesh.vertices, mesh.triangles);
    std::vector<double> results(points.size());
    std::vector<std::thread> threads;
    for (std::size_t first = 0; first < 8; ++first)
        threads.emplace_back([&, first] {
            // Each thread takes every eighth point from its own start, so no two write the same
            // element. The vector was sized beforehand and does not move.
            for (std::size_t i = first; i < points.size(); i += 8)
                results[i] = shared->signedDistance(points[i], 0.3);
        });
    for (std::thread& thread : threads)
        thread.join();
    // Exact equality means that an answer may not depend on which thread happened to decide a cell
    // first.
    EXPECT_EQ(results, expected);
}

} // namespace

namespace {

TEST(MeshWindingNumber, ARunOfPointsGetsWhatSinglePointsGet) {
    for (const Soup& mesh : {sphere(4), sphereWithHole()}) {
        const auto winding = Winding::create(mesh.vertices, mesh.triangles);
        // Rows of a grid, as the mesher asks, and random jumps.
        std::vector<oru::Vec3f> points;
        // Gives 24 x 24 x 24 = 13824 points from -1.3 to 1.23 on each axis, with k running
        // fastest. The index arithmetic for the parts below relies on this order.
        for (int i = 0; i < 24; ++i)
            for (int j = 0; j < 24; ++j)
                for (int k = 0; k < 24; ++k)
                    points.push_back({-1.3f + 0.11f * float(i), -1.3f + 0.11f * float(j), -1.3f + 0.11f * float(k)});
        for (const Vec3d& p : randomPoints(1000, 1.5, 5))
            points.push_back(Vec3d(p).as<float>());
        std::vector<bool> clearlyInsideOrOut(points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            clearlyInsideOrOut[i] = std::abs(exactWindingNumber(mesh, points[i].as<double>()) - 0.5) > 0.05;

        // The small band clamps most of the points, while the largest float in effect clamps none.
        for (const float band : {0.1f, std::numeric_limits<float>::max()}) {
            std::vector<float> run(points.size());
            winding->signedDistances(points, band, true, run);
            std::vector<float> unsignedRun(points.size());
            winding->signedDistances(points, band, false, unsignedRun);
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Vec3d p = points[i].as<double>();
                const float single = float(winding->signedDistance(p, band));
                // The magnitude has to match at each point. The sign is compared further down only
                // where the exact winding number is clear, as a run may round differently from a
                // single query near one half.
                ASSERT_EQ(std::abs(run[i]), std::abs(single)) << i;
                EXPECT_EQ(unsignedRun[i], std::abs(single));
                if (clearlyInsideOrOut[i]) {
                    EXPECT_EQ(run[i] < 0, single < 0) << p.x << ", " << p.y << ", " << p.z;
                }
            }
            // Parts of four points a side, as the mesher asks, are searched among the triangles near each part.
            for (int part = 0; part < 6 * 6 * 6; ++part) {
                std::vector<oru::Vec3f> partPoints;
                std::vector<std::size_t> indices;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j)
                        for (int k = 0; k < 4; ++k) {
                            // Turns a part and an offset within it back into the grid's index.
                            // Part 43 is block 1, 1, 1, so its first point is (4 * 24 + 4) * 24 +
                            // 4 = 2404. The random points behind the grid are not reached.
                            const std::size_t index =
                                (std::size_t(part / 36 * 4 + i) * 24 + std::size_t(part / 6 % 6 * 4 + j)) * 24 +
                                std::size_t(part % 6 * 4 + k);
                            partPoints.push_back(points[index]);
                            indices.push_back(index);
                        }
                std::vector<float> distances(partPoints.size());
                winding->signedDistances(partPoints, band, true, distances);
                // Here the sign counts even in the uncertain zone: dividing the same points into
                // parts must not change what a run returns.
                for (std::size_t n = 0; n < indices.size(); ++n)
                    ASSERT_EQ(distances[n], run[indices[n]]) << "part " << part << ", point " << n;
            }
        }
    }
}

TEST(MeshWindingNumber, ASegmentIsClearOfATriangleOnlyWhereItSurelyMissesIt) {
    const Vec3d a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    // A segment, with whether it must be reported as clear. Touching counts as not clear, be it an
    // edge, a corner, the plane of the triangle or the segment's own end.
    struct Case {
        const char* name;
        Vec3d from, to;
        bool clear;
    };
    const std::vector<Case> cases{
        {"through its inside", {0.2, 0.2, -1}, {0.2, 0.2, 1}, false},
        {"above it", {0.2, 0.2, 0.1}, {0.3, 0.1, 2}, true},
        {"through its plane beside it", {1, 1, -1}, {1, 1, 1}, true},
        {"through its plane beyond a corner", {-0.5, -0.5, -1}, {-0.5, -0.5, 1}, true},
        {"short of it", {0.2, 0.2, -1}, {0.2, 0.2, -0.001}, true},
        {"through an edge", {0.5, 0, -1}, {0.5, 0, 1}, false},
        {"through a corner", {0, 0, -1}, {0, 0, 1}, false},
        {"in its plane, across it", {-1, 0.3, 0}, {2, 0.3, 0}, false},
        {"ending on it", {0.2, 0.2, -1}, {0.2, 0.2, 0}, false},
        {"backwards through it", {0.2, 0.2, 1}, {0.3, 0.3, -1}, false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(oru::segmentClearOfTriangle(each.from, each.to, a, b, c), each.clear) << each.name;
        // Swapping the ends and rotating the corners describes the same geometry, so the verdict
        // must not depend on the direction or on which corner comes first.
        EXPECT_EQ(oru::segmentClearOfTriangle(each.to, each.from, c, a, b), each.clear) << each.name << ", reversed";
    }
}

TEST(MeshWindingNumber, FloorsAndACeilingSpareOnlyWhatTheCallerCannotSee) {
    const Soup mesh = sphere(4);
    const auto winding = Winding::create(mesh.vertices, mesh.triangles);
    // A grid in parts of four points a side, one part after the other, as the mesher asks: the parts in the corners
    // lie wholly beyond the smaller ceiling.
    std::vector<oru::Vec3f> points;
    for (int part = 0; part < 27; ++part)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k)
                    points.push_back({-1.3f + 0.22f * float(part / 9 * 4 + i),
                                      -1.3f + 0.22f * float(part / 3 % 3 * 4 + j),
                                      -1.3f + 0.22f * float(part % 3 * 4 + k)});
    // Floors of every kind in turn, so that each kind follows each other kind along the rows.
    const float infinity = std::numeric_limits<float>::infinity();
    // The infinite floor spares nothing, and the checks below treat NaN as no floor at all.
    // Negative floors matter for points inside, whose distances are negative.
    const std::vector<float> kinds{-infinity, 2.0f, 0.3f, 0.05f, 0.0f, -0.05f, -0.3f, -2.0f, std::nanf("")};
    for (const float band : {0.2f, std::numeric_limits<float>::max()}) {
        std::vector<float> exact(points.size());
        winding->signedDistances(points, band, true, exact);
        for (const float ceiling : {infinity, 0.25f, 0.04f}) {
            // One pass more than there are kinds: the last leaves the floors empty, which is
            // passed on as an empty span.
            for (std::size_t shift = 0; shift <= kinds.size(); ++shift) {
                // Stepping by 7 through 9 kinds visits them all, as the two share no factor. Nine
                // points in a row get nine different floors, and over the shifts each point meets
                // each kind.
                std::vector<float> floors;
                if (shift < kinds.size()) // and once none
                    for (std::size_t i = 0; i < points.size(); ++i)
                        floors.push_back(kinds[(i * 7 + shift) % kinds.size()]);
                // As one run, and part by part.
                for (const std::size_t run : {points.size(), std::size_t(64)}) {
                    std::vector<float> spared(points.size());
                    for (std::size_t first = 0; first < points.size(); first += run)
                        winding->signedDistances(
                            std::span(points).subspan(first, run), band, true, std::span(spared).subspan(first, run),
                            floors.empty() ? std::span<const float>() : std::span(floors).subspan(first, run), ceiling);
                    // Beyond a ceiling within the band, the search ends before the distance is found.
                    const auto cut =
                        std::ranges::count_if(std::views::iota(std::size_t(0), points.size()),
                                              [&](auto i) { return exact[i] > ceiling && spared[i] < exact[i]; });
                    // Proves that the ceiling really shortens the search. With a band of 0.2 and a
                    // ceiling of 0.25 no exact distance exceeds the ceiling and nothing may be
                    // cut; with a ceiling of 0.04 something must be.
                    EXPECT_EQ(cut > 0, ceiling < band) << "ceiling " << ceiling << ", band " << band;
                    for (std::size_t i = 0; i < points.size(); ++i) {
                        const float floor = floors.empty() ? -infinity : floors[i];
                        const bool belowFloor = !std::isnan(floor) && exact[i] <= floor;
                        const bool aboveCeiling = exact[i] > ceiling;
                        // Between floor and ceiling the value has to be exact. Outside, only the
                        // side is promised: for an exact 0.1 under a floor of 0.3, any answer up
                        // to 0.3 will do.
                        if (!belowFloor && !aboveCeiling)
                            ASSERT_EQ(spared[i], exact[i]) << i << " below " << floor << ", ceiling " << ceiling;
                        else
                            ASSERT_TRUE((belowFloor && spared[i] <= floor) || (aboveCeiling && spared[i] >= ceiling))
                                << i << " at " << exact[i] << " gave " << spared[i] << ", floor " << floor
                                << ", ceiling " << ceiling;
                    }
                }
            }
        }
    }
}

} // namespace
