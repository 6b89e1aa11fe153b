// A lattice whose density follows a profile along a curve: where its mesh is fuller and where it is not, and the nodes
// and map that carry the profile.
#include "Tests/VolField/FieldGraph/GyroidOnCubeFixture.h"
#include "VolField/Description/DensityAlongCurveDesc.h"

#include <gtest/gtest.h>

namespace {

using namespace ZaVF;
using Test::Box;
using Test::meshedFill;
using Test::slab;
using Channel = orusdk::ChannelDescriptor;
using Mode = orusdk::InterpolationMode;

// One point of a profile: the position is a fraction of the curve's length from 0 to 1, and the
// default method 0 is linear.
struct ProfilePoint {
    double position;
    double density;
    std::int32_t method = 0;
};

// Passes the points on in the order given, unsorted and with duplicates, so that tests can see
// what the mutator makes of them.
DensityAlongCurveDesc along(const std::vector<GeomRefDesc>& curves, const std::vector<ProfilePoint>& profile) {
    std::vector<CurvePoint> points;
    for (const ProfilePoint& point : profile)
        points.push_back({.interpolationMethod = point.method, .position = point.position, .value = point.density});
    return DensityAlongCurveDesc(curves, points);
}

class GradientOnCube : public Test::GyroidOnCube {
protected:
    /// The straight curve through the middle of the cube along x, from x = 0 to x = 20.
    GeomRefDesc axis() { return curve({{0, 10, 10}, {side, 10, 10}}); }

    // Compares type names, the same key the catalogue's descriptions carry, and keeps the order of
    // the graph's own list.
    std::vector<orusdk::Node*> nodesOf(const orusdk::NodeDescription& kind) {
        std::vector<orusdk::Node*> nodes;
        for (orusdk::Node* node : volumeGraph().get_nodes())
            if (node->get_type_info().name == kind.type_info.name)
                nodes.push_back(node);
        return nodes;
    }
    /// The profile that the lattice density channel reads.
    orusdk::ControlPointMap<double> profileOnTheChannel() {
        // A channel is found by its uuid, and 0 is its input. The connector names the node it
        // comes from, which is the profile's map.
        const auto connector = volumeGraph().get_connector_to(channel(Channel::lattice_density()).get_uuid(), 0);
        EXPECT_TRUE(connector);
        const orusdk::Node* map = connector ? volumeGraph().get_node(connector->from_node) : nullptr;
        EXPECT_TRUE(map && map->get_type_info().name == "ControlPointMapScalarToScalar");
        // EXPECT does not stop the function, so a missing node has to be handled here: the caller
        // gets an empty map and fails on its own checks instead of on a null pointer.
        return map ? std::get<orusdk::ControlPointMap<double>>(map->node_properties().get("control point map"))
                   : orusdk::ControlPointMap<double>();
    }
};

/// Denser at the start, the lattice's own 0.3 in the middle, sparser at the end; straight between.
const std::vector<ProfilePoint> kProfile{{0.0, 0.6}, {0.2, 0.6}, {0.4, 0.3}, {0.6, 0.3}, {0.8, 0.1}, {1.0, 0.1}};

// The expected density, worked out apart from the graph by linear interpolation. At t = 0.3,
// between {0.2, 0.6} and {0.4, 0.3}, it is 0.6 - 0.3 * 0.1 / 0.2 = 0.45.
double profileAt(double t) {
    // Handles everything up to the first point, so the loop can start at 1 and always has a point
    // before it.
    if (t <= kProfile.front().position)
        return kProfile.front().density;
    // The first point at or beyond t ends the segment. This needs positions that rise strictly:
    // two equal ones could divide by zero.
    for (std::size_t i = 1; i < kProfile.size(); ++i)
        if (t <= kProfile[i].position) {
            const ProfilePoint &a = kProfile[i - 1], &b = kProfile[i];
            return a.density + (b.density - a.density) * (t - a.position) / (b.position - a.position);
        }
    return kProfile.back().density;
}

TEST_F(GradientOnCube, FillsEachStretchOfTheCurveAsTheProfileSaysAndLeavesTheRestAsItWas) {
    constexpr double base = 0.3;
    // The lattice comes first, because the profile takes the place of its constant density.
    build(base);
    DensityAlongCurveDesc desc = along({axis()}, kProfile);
    ASSERT_TRUE(GraphMutators::addDensityAlongCurve(m_context, desc));

    struct Stretch {
        const char* name;
        Box box;
        double flatAt; ///< the profile's density throughout the box, or 0 where it slopes
    };
    // Each slab is 4 of the cube's 20 units, a fifth of the curve, so its borders fall on the
    // profile's points at 0.2, 0.4, 0.6 and 0.8 and no box mixes a flat part with a slope.
    const Stretch stretches[] = {
        {"start, at 0.6", slab(0, 4), 0.6},
        {"first slope", slab(4, 8), 0},
        {"middle, at the lattice's own 0.3", slab(8, 12), base},
        {"second slope", slab(12, 16), 0},
        {"end, at 0.1", slab(16, 20), 0.1},
    };
    // Above any expected fill, so the first stretch passes the comparison with its predecessor.
    double previous = 1;
    for (const Stretch& stretch : stretches) {
        SCOPED_TRACE(stretch.name);
        const double meshed = meshedFill(*m_context.volume, stretch.box);
        // The curve runs along x from 0 to 20, so x / side is the position on the profile,
        // whatever y and z are.
        const double sampled = sampledFill(stretch.box, [](const oru::Vec3d& p) { return profileAt(p.x / side); });
        EXPECT_NEAR(meshed, sampled, 0.03 * sampled) << "the mesh follows the profile";
        // Where the profile is flat the mesh is that of a lattice of its density everywhere, but for the rounding of
        // the density.
        if (stretch.flatAt > 0) {
            // A much closer check than the 3 % above: the reference is meshed the same way, so the
            // two may differ by one part in ten thousand only.
            const double uniform = uniformFill(stretch.flatAt, stretch.box);
            EXPECT_NEAR(meshed, uniform, 1e-4 * uniform);
        }
        EXPECT_LT(meshed, previous) << "sparser from start to end";
        previous = meshed;
        RecordProperty(std::string("fill of the mesh, ") + stretch.name, std::to_string(meshed));
        RecordProperty(std::string("fill by definition, ") + stretch.name, std::to_string(sampled));
    }
    // Off the curve's line the density is that of the nearest point on it.
    EXPECT_NEAR(valueAt(Channel::lattice_density(), {2, 1, 19}), 0.6, 1e-6);
    // x = 6 is position 0.3, on the first slope: 0.45.
    EXPECT_NEAR(valueAt(Channel::lattice_density(), {6, 10, 10}), profileAt(0.3), 1e-5);
    // x = 14 is position 0.7, halfway down the second slope from 0.3 to 0.1: 0.2. The point lies
    // off the axis, which makes no difference.
    EXPECT_NEAR(valueAt(Channel::lattice_density(), {14, 3, 18}), profileAt(0.7), 1e-5);
}

TEST_F(GradientOnCube, ReplacesTheConstantDensityByTheProfileThroughTheCurve) {
    BaseModelDesc lattice = gyroid(0.3);
    lattice.setCellShape(UnitCellShape::objectById("UnitCellShapeBNCross"));
    ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, lattice));
    DensityAlongCurveDesc desc = along({axis()}, kProfile);
    ASSERT_TRUE(GraphMutators::addDensityAlongCurve(m_context, desc));

    EXPECT_TRUE(nodesOf(FieldNodeCatalogue::ConstantScalar).empty()) << "the constant is gone";
    double density = -1;
    // The getter reads a constant, and the channel is now fed by a map, so there is no single
    // value to return.
    EXPECT_FALSE(GraphMutators::getLatticeDensityValue(m_context, density));
    double size[3];
    EXPECT_TRUE(GraphMutators::getLatticeCellSize(m_context, size));
    EXPECT_EQ(size[0], cellSize);
    std::pair<double, double> range;
    EXPECT_TRUE(GraphMutators::getCellShapeValueRange(m_context, range)) << "the cell is untouched";

    const std::vector<orusdk::Node*> curves = nodesOf(FieldNodeCatalogue::ReferencedCurveLength);
    ASSERT_EQ(curves.size(), 1u);
    const orusdk::PropertyMap& properties = curves[0]->node_properties();
    // Read from the description after the call, because registering the curve writes the uuids
    // into it.
    const GeomRefDesc& registered = desc.getGeomRefs().front();
    EXPECT_EQ(std::get<orusdk::OruUuid>(properties.get("curve")).to_string(), registered.getUuid());
    EXPECT_EQ(std::get<orusdk::OruUuid>(properties.get("source tfm ref")).to_string(), registered.getTransformUuid());
    // Asking the store again for the parent component returns the reference it already holds, so
    // this can be compared with what the node was given.
    EXPECT_EQ(std::get<orusdk::OruUuid>(properties.get("target tfm ref")),
              m_context.refStore->ensureRefFromObjectPath(m_context.parentComponentPath, 0));
    // The comparison above would also hold if both uuids were nil; this rules that out.
    EXPECT_FALSE(std::get<orusdk::OruUuid>(properties.get("target tfm ref")).is_nil());
    EXPECT_TRUE(std::get<bool>(properties.get("normalize")));
    EXPECT_TRUE(std::get<bool>(properties.get("use param")));
    const std::vector<orusdk::Node*> maps = nodesOf(FieldNodeCatalogue::ControlPointMapScalarToScalar);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(volumeGraph().get_connector_to(channel(Channel::lattice_density()).get_uuid(), 0)->from_node,
              maps[0]->get_uuid());
    // One step further back: input 0 of the map has to come from the curve node.
    const auto connector = volumeGraph().get_connector_to(maps[0]->get_uuid(), 0);
    ASSERT_TRUE(connector);
    EXPECT_EQ(connector->from_node, curves[0]->get_uuid()) << "curve, then profile, then the channel";
}

TEST_F(GradientOnCube, KeepsThePointsInOrderOfPositionUnderTheirOwnIdentifiers) {
    build(0.3);
    // Neither sorted nor unique: the order of entry is 0, 1, 0.5 and 0.5 again with another
    // density.
    DensityAlongCurveDesc desc = along({axis()}, {{0.0, 0.2}, {1.0, 0.8}, {0.5, 0.4}, {0.5, 0.9}});
    ASSERT_TRUE(GraphMutators::addDensityAlongCurve(m_context, desc));
    const orusdk::ControlPointMap<double> profile = profileOnTheChannel();
    ASSERT_EQ(profile.points.size(), 3u) << "a second point at 0.5 is dropped";
    EXPECT_EQ(profile.points[0].parameter, 0.0);
    EXPECT_EQ(profile.points[1].parameter, 0.5);
    EXPECT_EQ(profile.points[2].parameter, 1.0);
    EXPECT_EQ(profile.points[0].id, 0u);
    // The identifier is the point's place in the input, not its place after sorting, so the sorted
    // points carry 0, 2 and 1.
    EXPECT_EQ(profile.points[1].id, 2u);
    EXPECT_EQ(profile.points[2].id, 1u);
    EXPECT_EQ(profile.points[1].value, 0.4) << "the first point at a position keeps it";
    // One past the highest identifier kept; the dropped fourth point uses none up.
    EXPECT_EQ(profile.next_id, 3u);
}

TEST_F(GradientOnCube, TurnsEachInterpolationMethodIntoTheKernelsMode) {
    build(0.3);
    // One point for each method from 0 to 3 and one with the unknown 7. The positions already
    // rise, so sorting leaves the modes in the order of entry.
    DensityAlongCurveDesc desc =
        along({axis()}, {{0.0, 0.1, 0}, {0.25, 0.2, 1}, {0.5, 0.3, 2}, {0.75, 0.4, 3}, {1.0, 0.5, 7}});
    ASSERT_TRUE(GraphMutators::addDensityAlongCurve(m_context, desc));
    std::vector<Mode> modes;
    // Looping over a member of the returned temporary is sound because binding to a data member
    // keeps the whole object alive for the loop.
    for (const auto& point : profileOnTheChannel().points)
        modes.push_back(point.mode);
    EXPECT_EQ(modes,
              (std::vector<Mode>{Mode::Linear, Mode::Nearest, Mode::Smoothstep, Mode::Smootherstep, Mode::Linear}))
        << "2 and 3 change places; an unknown method is linear";
}

TEST_F(GradientOnCube, FollowsTheFirstCurveOnly) {
    build(0.3);
    // The first curve runs along y and the second along x, so the density shows which one is
    // followed.
    DensityAlongCurveDesc desc = along({curve({{10, 0, 10}, {10, side, 10}}), axis()}, {{0.0, 0.1}, {1.0, 0.7}});
    ASSERT_TRUE(GraphMutators::addDensityAlongCurve(m_context, desc));
    EXPECT_TRUE(desc.getGeomRefs()[1].getUuid().empty()) << "the second curve is never registered";
    // y = 2 is position 0.1, which gives 0.16; along the x axis the same point would be at 0.05
    // and read 0.13.
    EXPECT_NEAR(valueAt(Channel::lattice_density(), {1, 2, 10}), 0.1 + 0.6 * 0.1, 1e-5) << "along y, not x";
    // y = 15 is position 0.75, which gives 0.55; along x it would be 0.95 and read 0.67.
    EXPECT_NEAR(valueAt(Channel::lattice_density(), {19, 15, 10}), 0.1 + 0.6 * 0.75, 1e-5);
}

TEST_F(GradientOnCube, RefusesWithoutACurveOrAConstantToReplaceAndAddsNothing) {
    // Comes before build() on purpose: the curve is valid, so the refusal can only come from the
    // missing density.
    DensityAlongCurveDesc unfed = along({axis()}, kProfile);
    const std::size_t nodes = volumeGraph().get_nodes().size();
    EXPECT_FALSE(GraphMutators::addDensityAlongCurve(m_context, unfed)) << "no density to replace";
    EXPECT_EQ(volumeGraph().get_nodes().size(), nodes);

    // From here a constant density exists, so the next two refusals are due to the curves alone.
    build(0.3);
    const std::size_t built = volumeGraph().get_nodes().size();
    DensityAlongCurveDesc none = along({}, kProfile);
    EXPECT_FALSE(GraphMutators::addDensityAlongCurve(m_context, none));
    // A freshly generated uuid with an empty path: the store has no entry under it, and there is
    // no path to register one from.
    DensityAlongCurveDesc unknown = along({GeomRefDesc({}, orusdk::OruUuid::generate().to_string(), "")}, kProfile);
    EXPECT_FALSE(GraphMutators::addDensityAlongCurve(m_context, unknown)) << "a curve that the store cannot find";
    EXPECT_EQ(volumeGraph().get_nodes().size(), built);
    double density = 0;
    // Equal node counts would not show a swapped node; reading 0.3 back proves that the constant
    // still feeds the channel.
    EXPECT_TRUE(GraphMutators::getLatticeDensityValue(m_context, density));
    EXPECT_EQ(density, 0.3);
}

} // namespace
