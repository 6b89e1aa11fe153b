/*
 * Meshes fields whose surfaces are known beforehand, or are awkward to mesh, and measures the
 * triangles that come out. A field is taken from a formula, from a node fed into one of the
 * volume's channels, or from a tape built by hand; volume_to_mesh turns it into triangles, and
 * checkMesh reports on closedness, shells, genus and volume. Values below the level count as
 * inside. Tests that change a node's property fetch the volume's evaluator again before they mesh.
 * Further tests compare runs on one thread and on eight, and try refused arguments and cancelling.
 */
#include "Platform/Kernel/Meshing/VolumeToMesh.h"

#include "Platform/Kernel/Evaluation/Evaluator.h"
#include "Tests/Platform/Kernel/KernelFixture.h"
#include "Tests/Platform/Kernel/SphereDistance.h"
#include "Tests/Support/MeshCheck.h"

#include <tbb/global_control.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace {

using orusdk::ChannelDescriptor;
using orusdk::OruBBox;
using orusdk::TriMeshData;
using Testing::checkMesh;
using Testing::isFreeOfSelfIntersections;
using Testing::isWatertight;

class VolumeToMesh : public Testing::KernelFixture {
protected:
    // Cuts the box into `side` cells along each axis, even where the box is no cube: 48 over the
    // torus's 3 by 3 by 1 gives cells of 0.0625 by 0.0625 by 0.021. A failed outcome is recorded
    // but does not end the test, so callers still have to check what they get.
    static TriMeshData mesh(const orusdk::FieldRef& field, const OruBBox<double>& box, int side,
                            const orusdk::FieldRef& colours = nullptr) {
        auto [outcome, result] = orusdk::volume_to_mesh(field, colours, box, {side, side, side}, 0.0, nullptr);
        EXPECT_TRUE(outcome.ok()) << outcome.reason();
        return result;
    }

    /// The trilinear field over the cube [0.5, 1.5]^3 whose corner c is inside where bit c of `pattern` is set, with
    /// the value of size `sizes[c]` there; a grid of two cells over [0, 2]^3 samples exactly those corners.
    static std::string cornerField(int pattern, const std::array<double, 8>& sizes = {1, 1, 1, 1, 1, 1, 1, 1}) {
        // The leading 0 lets every term begin with its sign, the first one too:
        // "0+1.000000*(1.5-x)*...".
        std::string formula = "0";
        for (int c = 0; c < 8; ++c) {
            // Bits 0, 1 and 2 of c choose the far side in x, y and z, so corner 5 lies at (1.5,
            // 0.5, 1.5). The cube's sides are 1 long, so the product of the three weights is 1 at
            // its own corner and 0 at the other seven.
            const auto weight = [&](int bit, char axis) {
                return (c >> bit & 1) ? std::string("(") + axis + "-0.5)" : std::string("(1.5-") + axis + ")";
            };
            // std::to_string writes six decimals, which leaves five significant digits to a size
            // as small as 0.01.
            formula += std::string((pattern >> c & 1) ? "-" : "+") + std::to_string(sizes[c]) + "*" + weight(0, 'x') +
                       "*" + weight(1, 'y') + "*" + weight(2, 'z');
        }
        return formula;
    }
};

TEST_F(VolumeToMesh, EveryCornerPatternGivesAWatertightSurfaceOnOneThreadAndOnMany) {
    orusdk::FieldGraph& g = graph();
    auto* node = add(g, "FunctionVectorToScalar");
    feed(g, ChannelDescriptor::boundary_sdf(), node);
    for (int threads : {1, 8}) {
        // The limit holds only while this object lives, and the lowest of the limits alive at once
        // wins. It must therefore end with its round, or the limit of 1 would still hold during
        // the round of 8.
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
        for (int pattern = 0; pattern < 256; ++pattern) {
            ASSERT_TRUE(node->node_properties().set("function", cornerField(pattern)));
            const auto field = volume->get_evaluator(ChannelDescriptor::boundary_sdf()).value;
            const TriMeshData result = mesh(field, {0, 0, 0, 2, 2, 2}, 2);
            // Nothing is inside, so there is no surface to check. Pattern 255 does go through the
            // checks below: all its samples are inside, and the surface has to close at the box.
            if (pattern == 0) {
                EXPECT_TRUE(result.indices.empty());
                continue;
            }
            const auto report = checkMesh(result);
            ASSERT_TRUE(isWatertight(report)) << "pattern " << pattern;
            EXPECT_TRUE(isFreeOfSelfIntersections(result)) << "pattern " << pattern;
            EXPECT_EQ(report.vertices, result.vertices.size() / 3) << "every vertex has its own float position";
            EXPECT_GT(report.volume, 0);
        }
    }
}

TEST_F(VolumeToMesh, EveryCornerPatternStaysFreeOfSelfIntersectionsWhereverItsCrossingsLie) {
    orusdk::FieldGraph& g = graph();
    auto* node = add(g, "FunctionVectorToScalar");
    feed(g, ChannelDescriptor::boundary_sdf(), node);
    // The fixed seed draws the same sizes on each run of a build, so a failure named by its
    // pattern and round can be repeated.
    std::mt19937 random(11);
    // Sizes over four orders of magnitude put the crossings anywhere along their edges, up to a 64th from an end.
    std::uniform_real_distribution<double> exponent(-2, 2);
    // Patterns 0 and 255 are left out: no two neighbouring samples differ in sign there, so the
    // sizes would have no crossing between samples to move.
    for (int pattern = 1; pattern < 255; ++pattern)
        for (int round = 0; round < 12; ++round) {
            // Along an edge the field is linear, so it vanishes at a / (a + b) from the corner of
            // size a: 1 against 3 puts the zero a quarter of the way along, 0.01 against 100 about
            // a ten-thousandth.
            std::array<double, 8> sizes;
            for (double& size : sizes)
                size = std::pow(10.0, exponent(random));
            ASSERT_TRUE(node->node_properties().set("function", cornerField(pattern, sizes)));
            const auto field = volume->get_evaluator(ChannelDescriptor::boundary_sdf()).value;
            const TriMeshData result = mesh(field, {0, 0, 0, 2, 2, 2}, 2);
            ASSERT_TRUE(isWatertight(checkMesh(result))) << "pattern " << pattern;
            ASSERT_TRUE(isFreeOfSelfIntersections(result)) << "pattern " << pattern << ", round " << round;
        }
}

TEST_F(VolumeToMesh, ASphereIsOneShellOfGenusZeroWithinHalfAPercentOfItsVolume) {
    const auto field = formulaField("norm(x, y, z) - 1");
    // The box leaves 0.1 around the unit sphere, about three cells of 2.2 / 64 = 0.034, so the box
    // cuts nothing off.
    const TriMeshData result = mesh(field, {-1.1, -1.1, -1.1, 1.1, 1.1, 1.1}, 64);
    const auto report = checkMesh(result);
    ASSERT_TRUE(isWatertight(report));
    EXPECT_TRUE(isFreeOfSelfIntersections(result));
    EXPECT_EQ(report.shells, 1u);
    EXPECT_EQ(report.genus(), 0);
    EXPECT_NEAR(report.volume, 4 * std::numbers::pi / 3, 0.005 * 4 * std::numbers::pi / 3);
}

TEST_F(VolumeToMesh, ATorusHasGenusOne) {
    auto* torus = add(graph(), "TorusSDF", {{"ring radius", 1.0}, {"tube radius", 0.4}});
    feed(graph(), ChannelDescriptor::boundary_sdf(), torus);
    const auto field = volume->get_evaluator(ChannelDescriptor::boundary_sdf()).value;
    // The ring reaches 1.0 + 0.4 = 1.4 in x and y and 0.4 in z, so the box clears it by 0.1 on
    // every side.
    const auto report = checkMesh(mesh(field, {-1.5, -1.5, -0.5, 1.5, 1.5, 0.5}, 48));
    ASSERT_TRUE(isWatertight(report));
    EXPECT_EQ(report.genus(), 1);
    // A torus holds 2 pi^2 R r^2, here 3.158; the tolerance is about 0.6 percent of that.
    EXPECT_NEAR(report.volume, 2 * std::numbers::pi * std::numbers::pi * 1.0 * 0.4 * 0.4, 0.02);
}

TEST_F(VolumeToMesh, RandomFieldsGiveWatertightSurfacesWithManyShells) {
    auto* noise = add(graph(), "PerlinNoise", {{"Stride", oru::Vec3d{0.3, 0.3, 0.3}}, {"FractalDepth", 3}});
    feed(graph(), ChannelDescriptor::boundary_sdf(), noise);
    std::mt19937 random(7);
    for (int seed = 0; seed < 6; ++seed) {
        ASSERT_TRUE(noise->node_properties().set("Seed", int(random() % 1000)));
        const auto field = volume->get_evaluator(ChannelDescriptor::boundary_sdf()).value;
        // The side grows from 20 to 25 cells, so the seeds also try even and odd grids, with
        // samples at different places in each.
        const TriMeshData result = mesh(field, {0, 0, 0, 1, 1, 1}, 20 + seed);
        const auto report = checkMesh(result);
        ASSERT_TRUE(isWatertight(report)) << "seed " << seed;
        EXPECT_TRUE(isFreeOfSelfIntersections(result));
        // Guards the purpose of the test: a noise that gave a single shell would not try many
        // separate surfaces in one grid.
        EXPECT_GT(report.shells, 1u);
    }
}

TEST_F(VolumeToMesh, SamplesExactlyOnTheSurfaceOrNotANumberCountAsOutside) {
    // Samples fall on every quarter from -1 to 1, where these fields vanish exactly or nearly.
    const OruBBox<double> box{-1.125, -1.125, -1.125, 1.125, 1.125, 1.125};
    auto* node = add(graph(), "FunctionVectorToScalar");
    feed(graph(), ChannelDescriptor::boundary_sdf(), node);
    // These put zeros and invalid values on whole sets of samples. x*y*z vanishes on three planes,
    // the difference of floors wherever x and y share a quarter, and sqrt(x) is not a number on
    // the four sample planes below 0, while sqrt(x) - 0.5 is exactly 0 at x = 0.25. All cells
    // around such a sample must class it alike, or the surface would tear.
    for (const char* formula :
         {"sin(x*pi2)*cos(y*pi2) + sin(y*pi2)*cos(z*pi2) + sin(z*pi2)*cos(x*pi2)", "x*y*z",
          "select(x, 0, 1, 0) * (x*x + y*y - 0.25)", "floor(4*x) - floor(4*y)", "sqrt(x) - 0.5"}) {
        ASSERT_TRUE(node->node_properties().set("function", formula));
        const auto field = volume->get_evaluator(ChannelDescriptor::boundary_sdf()).value;
        // Nine cells of 2.25 / 9 = 0.25, sampled at their centres, put the first sample at -1.125
        // + 0.125 = -1 and the last at 1.
        const TriMeshData result = mesh(field, box, 9);
        const auto report = checkMesh(result);
        EXPECT_TRUE(isWatertight(report)) << formula;
        EXPECT_TRUE(isFreeOfSelfIntersections(result)) << formula;
    }
}

TEST_F(VolumeToMesh, WhereTheSolidMeetsTheBoxTheSurfaceClosesWithinIt) {
    const auto field = formulaField("norm(x, y, z) - 1.5");
    // The middles of the cube's edges lie 1.41 from the centre, inside the sphere, and its corners
    // 1.73, outside it. The sphere thus takes off eight separate corners, and one solid without
    // tunnels is left.
    const TriMeshData result = mesh(field, {-1, -1, -1, 1, 1, 1}, 40);
    const auto report = checkMesh(result);
    ASSERT_TRUE(isWatertight(report));
    EXPECT_TRUE(isFreeOfSelfIntersections(result));
    EXPECT_EQ(report.genus(), 0);
    for (int axis = 0; axis < 3; ++axis) {
        // The caps that close the solid have to lie on the box or within it, with no allowance for
        // rounding.
        EXPECT_GE(report.min[axis], -1.0f);
        EXPECT_LE(report.max[axis], 1.0f);
    }
    // The cube less the eight small corners that the sphere cuts off.
    EXPECT_GT(report.volume, 7.5);
    EXPECT_LT(report.volume, 8.0);
}

TEST_F(VolumeToMesh, AGyroidOfDensityOneHalfFillsHalfTheBody) {
    volume->set_bounds({0, 0, 0, 20, 20, 20});
    auto* density = add(graph(), "ConstantScalar", {{"value", 0.5}});
    auto* mapping = add(graph(), "TransformCoords", {{"scaling", oru::Vec3d{5, 5, 5}}});
    // The sum of products changes sign when the point is mirrored through the origin, so over
    // whole periods it is positive in as much space as it is negative. Scaling by a third and
    // adding 0.5 moves its zero to 0.5, the density asked for, which is why half the space should
    // be filled.
    auto* gyroid = add(cells(), "FunctionVectorToScalar",
                       {{"function", std::string("(sin(x*pi2)*cos(y*pi2) + sin(y*pi2)*cos(z*pi2) + "
                                                 "sin(z*pi2)*cos(x*pi2))*0.333333333+0.5")}});
    feed(graph(), ChannelDescriptor::lattice_density(), density);
    feed(graph(), ChannelDescriptor::lattice_cellmapping(), mapping);
    feed(cells(), ChannelDescriptor::lattice_cellshape(), gyroid);
    const auto [outcome, field] = volume->get_field();
    ASSERT_TRUE(outcome.ok()) << outcome.reason();
    const TriMeshData result = mesh(field, volume->get_bounds(), 100);
    const auto report = checkMesh(result);
    ASSERT_TRUE(isWatertight(report));
    // The bounds hold 20^3 = 8000, so the tolerance allows 80 units of volume either way.
    EXPECT_NEAR(report.volume / 8000, 0.5, 0.01);
}

TEST_F(VolumeToMesh, OneThreadAndEightGiveTheSameBytes) {
    const auto field = formulaField("sin(x*5)*cos(y*4) + sin(z*6) - 0.2");
    const auto run = [&](int threads) {
        // Released when run returns, so the first run's limit of one thread does not hold back the
        // second.
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
        return mesh(field, {-2, -2, -2, 2, 2, 2}, 70);
    };
    const TriMeshData one = run(1);
    const TriMeshData eight = run(8);
    // Two empty meshes would compare equal and prove nothing.
    ASSERT_FALSE(one.indices.empty());
    EXPECT_EQ(one.vertices, eight.vertices);
    EXPECT_EQ(one.indices, eight.indices);
    EXPECT_EQ(one.normals, eight.normals);
}

TEST_F(VolumeToMesh, ADistanceThatTakesEveryLibertyItIsAllowedGivesTheSameSurface) {
    // A gyroid within a sphere, whose distance is costly, and far above the level over much of the box.
    const auto field = [](const Testing::SphereDistance& sphere) {
        using orusdk::Op;
        orusdk::TapeBuilder tape;
        const orusdk::Value p = tape.point();
        const auto term = [&](orusdk::Slot a, orusdk::Slot b) {
            const orusdk::Slot three = tape.constant(3);
            return tape.mul(tape.op(Op::Sin, tape.mul(three, a)), tape.op(Op::Cos, tape.mul(three, b)));
        };
        const orusdk::Slot gyroid = tape.add(tape.add(term(p[0], p[1]), term(p[1], p[2])), term(p[2], p[0]));
        // Taking 0.1 off the distance moves its zero outward, from radius 1.2 to 1.3, still clear
        // of the box at 1.5.
        const orusdk::Slot distance = tape.sub(tape.native(sphere.op(p))[0], tape.constant(0.1));
        // Negative is inside, so the greater of the two values is negative only where both are:
        // the part of the gyroid within the sphere.
        return std::make_shared<orusdk::Evaluator>(tape.finish(orusdk::Value::scalar(tape.max(gyroid, distance))));
    };
    // The radius is the same, so any difference between the meshes comes from the flag. The mesh
    // of `honest` serves as the reference.
    const Testing::SphereDistance honest{.radius = 1.2, .toldItIsADistance = false}, sparing{.radius = 1.2};
    for (const auto normals : {orusdk::VertexNormals::Without, orusdk::VertexNormals::With}) {
        const auto run = [&](const Testing::SphereDistance& sphere) {
            auto [outcome, result] = orusdk::volume_to_mesh(field(sphere), nullptr, {-1.5, -1.5, -1.5, 1.5, 1.5, 1.5},
                                                            {40, 40, 40}, 0.0, nullptr, normals);
            EXPECT_TRUE(outcome.ok()) << outcome.reason();
            return result;
        };
        const TriMeshData expected = run(honest), spared = run(sparing);
        ASSERT_FALSE(expected.indices.empty());
        EXPECT_EQ(spared.vertices, expected.vertices);
        EXPECT_EQ(spared.indices, expected.indices);
        EXPECT_EQ(spared.normals, expected.normals);
    }
    // Read after both rounds: had nothing been spared, the equal meshes above would say nothing
    // about the shortcuts.
    EXPECT_GT(*sparing.spared, 0);
}

TEST_F(VolumeToMesh, NormalsPointOutwardAndColoursComeFromTheColourField) {
    const auto field = formulaField("norm(x, y, z) - 1");
    auto* colour = add(graph(), "ConstantColor", {{"value", oru::Vec4d{0.25, 0.5, 0.75, 1}}});
    feed(graph(), ChannelDescriptor::color(), colour);
    const auto colours = volume->get_color_field().value;
    const TriMeshData result = mesh(field, {-1.5, -1.5, -1.5, 1.5, 1.5, 1.5}, 24, colours);
    ASSERT_EQ(result.normals.size(), result.vertices.size());
    ASSERT_EQ(result.colors.size(), result.vertices.size() / 3 * 4);
    for (std::size_t v = 0; v < result.vertices.size() / 3; ++v) {
        const oru::Vec3d p{result.vertices[3 * v], result.vertices[3 * v + 1], result.vertices[3 * v + 2]};
        const oru::Vec3d n{result.normals[3 * v], result.normals[3 * v + 1], result.normals[3 * v + 2]};
        EXPECT_NEAR(oru::length(n), 1, 1e-5);
        // On a sphere about the origin the outward normal is the direction of the point itself;
        // 0.95 allows about 18 degrees between them.
        EXPECT_GT(dot(n, normalized(p)), 0.95);
        // Colours take four floats per vertex where positions take three. 0.75 is exact in float,
        // so no tolerance is needed.
        EXPECT_EQ(result.colors[4 * v + 2], 0.75f);
    }
}

TEST_F(VolumeToMesh, RefusesGridsThatCannotBeMadeAndFieldsThatAreNone) {
    const auto field = formulaField("norm(x, y, z) - 1");
    const auto inf = std::numeric_limits<double>::infinity();
    struct Case {
        orusdk::FieldRef field;
        OruBBox<double> box;
        std::array<int, 3> resolution;
        double iso;
    };
    // Each case spoils one argument and leaves the others usable, so the refusal can be put down
    // to that one. In the case at 1e6, neighbouring floats are 0.0625 apart while the cells are
    // only 1e-3 / 512, about 2e-6, wide, so many grid planes would round to one position.
    const Case cases[] = {
        {nullptr, {-1, -1, -1, 1, 1, 1}, {8, 8, 8}, 0},         // no field
        {field, {}, {8, 8, 8}, 0},                              // no box
        {field, {-1, -1, -1, inf, 1, 1}, {8, 8, 8}, 0},         // a box that is not finite
        {field, {-1, -1, -1, -1, 1, 1}, {8, 8, 8}, 0},          // a flat box
        {field, {-1, -1, -1, 1, 1, 1}, {0, 8, 8}, 0},           // no cells
        {field, {-1, -1, -1, 1, 1, 1}, {8, 1 << 20, 8}, 0},     // too many cells
        {field, {1e6, 0, 0, 1e6 + 1e-3, 1, 1}, {512, 8, 8}, 0}, // finer than float positions
        {field, {-1, -1, -1, 1, 1, 1}, {8, 8, 8}, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        const auto [outcome, result] = orusdk::volume_to_mesh(c.field, nullptr, c.box, c.resolution, c.iso, nullptr);
        EXPECT_FALSE(outcome.ok());
        EXPECT_FALSE(outcome.reason().empty());
        EXPECT_TRUE(result.vertices.empty());
    }
}

TEST_F(VolumeToMesh, ProgressIsToldOnTheCallingThreadAndCanCancel) {
    const auto field = formulaField("norm(x, y, z) - 1");
    const auto caller = std::this_thread::get_id();
    int calls = 0;
    // Neither this flag nor the counter is atomic: both rely on the callback staying on the
    // calling thread, which is the very thing under test.
    bool elsewhere = false;
    const auto [outcome, result] =
        orusdk::volume_to_mesh(field, nullptr, {-1.5, -1.5, -1.5, 1.5, 1.5, 1.5}, {64, 64, 64}, 0.0, [&](double share) {
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            EXPECT_GE(share, 0);
            EXPECT_LE(share, 1);
            // Goes on after the first and second call and cancels at the third. The count of
            // exactly 3 below then shows that nothing is reported once the callback has said stop.
            return ++calls < 3;
        });
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(calls, 3);
}

} // namespace
