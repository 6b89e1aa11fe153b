// Density raised, lowered or cleared near referenced geometry: the mesh changes near the geometry and nowhere else,
// and the falloffs, joins and operators that do it.
#include "Tests/VolField/FieldGraph/GyroidOnCubeFixture.h"
#include "VolField/Description/DensityOffsetDesc.h"

#include <gtest/gtest.h>

namespace {

using namespace ZaVF;
using Test::Box;
using Test::meshedFill;
using Test::slab;
using Channel = orusdk::ChannelDescriptor;
using Operand = DensityOffsetDesc::Operand;

// All descriptions here share the cosine falloff and the same two flags, so a test varies only
// what it is about. The peak comes before the two distances here but after them in the
// constructor; all three are doubles, so swapped arguments would still compile.
DensityOffsetDesc offset(Operand operand, double peak, double baseOffset, double blend,
                         const std::vector<GeomRefDesc>& geometry) {
    return DensityOffsetDesc(baseOffset, blend, DensityOffsetDesc::Cosine, peak, operand, false, true, geometry);
}

class OffsetOnCube : public Test::GyroidOnCube {
protected:
    // Kinds are matched by type name, and the result keeps the graph's own order. A test that
    // needs a particular node among several finds it by its connections, not by its index.
    std::vector<orusdk::Node*> nodesOf(const orusdk::NodeDescription& kind) {
        std::vector<orusdk::Node*> nodes;
        for (orusdk::Node* node : volumeGraph().get_nodes())
            if (node->get_type_info().name == kind.type_info.name)
                nodes.push_back(node);
        return nodes;
    }
    // Value must be exactly the type that the property holds: std::get throws on any other, so
    // reading an int property as a double ends the test instead of converting.
    template <class Value>
    static Value property(const orusdk::Node* node, std::string_view key) {
        return std::get<Value>(node->node_properties().get(key));
    }
    /// The node that feeds the input of the node.
    orusdk::Node* feederOf(const orusdk::Node& node, int input = 0) {
        // Null when nothing is connected to that input, which callers must check before they
        // follow the chain further.
        const auto connector = volumeGraph().get_connector_to(node.get_uuid(), input);
        return connector ? volumeGraph().get_node(connector->from_node) : nullptr;
    }
    /// The falloff that a distance node feeds.
    orusdk::Node* falloffOf(const orusdk::Node& distance) {
        for (orusdk::Node* falloff : nodesOf(FieldNodeCatalogue::FalloffMapping))
            if (feederOf(*falloff) == &distance)
                return falloff;
        return nullptr;
    }
};

/// The cosine falloff of the kernel's description: the peak within `offset` of the geometry, the base `range` beyond.
double falloff(double distance, double peak, double base, double offset, double range) {
    // The clamp keeps the curve flat on both sides of the blend. With offset 2, range 2, peak 0.7
    // and base 0, a distance of 3 gives t = 0.5 and a density of 0.35. The range must not be 0, as
    // it divides.
    const double t = std::clamp((distance - offset) / range, 0.0, 1.0);
    return base + (peak - base) * 0.5 * (1 + std::cos(std::numbers::pi * t));
}

struct Neighbourhood {
    const char* name;
    Box box;
    double uniformAt; ///< the density that the whole box has, or 0 where it blends
};

// One lattice and one offset from its face: `base` is the density that the lattice is built with,
// `peak` the density wanted at the face.
struct FaceOffset {
    const char* name;
    Operand operand;
    double base;
    double peak;
};

TEST_F(OffsetOnCube, AnOffsetFromAFaceChangesTheDensityNearItAndNowhereElse) {
    constexpr double within = 2, blend = 2;
    const FaceOffset cases[] = {
        {"a skin, raising 0.2 to 0.7", DensityOffsetDesc::Maximum, 0.2, 0.7},
        {"a void, lowering 0.5 to 0.1", DensityOffsetDesc::Minimum, 0.5, 0.1},
    };
    // The state before any lattice, kept so that each case builds its own and no offset is applied
    // on top of the one before.
    const OruModelContext empty = m_context;
    for (const FaceOffset& face : cases) {
        SCOPED_TRACE(face.name);
        m_context = empty.clone();
        // A clone comes back with an empty component path, so the path has to be copied over by
        // hand.
        m_context.parentComponentPath = empty.parentComponentPath;
        build(face.base);
        DensityOffsetDesc desc = offset(face.operand, face.peak, within, blend, {faceAtXZero()});
        ASSERT_TRUE(GraphMutators::addDensityOffset(m_context, desc));
        // The distance to the face is x throughout the cube.
        const bool raises = face.operand == DensityOffsetDesc::Maximum;
        // The falloff's far end is 0 for a raise and 1 for a lowering, so that the lattice's own
        // density wins beyond the blend. At x = 3 the raise gives max(0.2, 0.35) = 0.35, while the
        // lowering gives min(0.5, 0.55) = 0.5: its falloff takes over only nearer the face, for
        // example 0.23 at x = 2.5.
        auto density = [&](const oru::Vec3d& p) {
            return raises ? std::max(face.base, falloff(p.x, face.peak, 0, within, blend))
                          : std::min(face.base, falloff(p.x, face.peak, 1, within, blend));
        };
        // Offset and blend end at x = 4, so the last box, from 8 on, lies well clear of them.
        const Neighbourhood boxes[] = {
            {"within the offset of the face", slab(0, 2), face.peak},
            {"where it blends back", slab(2, 4), 0},
            {"beyond the blend", slab(8, 14), face.base},
        };
        for (const Neighbourhood& near : boxes) {
            SCOPED_TRACE(near.name);
            const double meshed = meshedFill(*m_context.volume, near.box);
            const double sampled = sampledFill(near.box, density);
            // A mesh is compared with a count of sample points, two different approximations,
            // hence the wide tolerance of 3 %.
            EXPECT_NEAR(meshed, sampled, 0.03 * sampled) << "the mesh follows the falloff";
            // Boxes of one density are also compared with a second mesh cut into the same cells.
            // The meshing error is then the same on both sides, which allows a far tighter
            // tolerance.
            if (near.uniformAt > 0) {
                const double uniform = uniformFill(near.uniformAt, near.box);
                EXPECT_NEAR(meshed, uniform, 1e-4 * uniform) << "the same as a lattice of that density everywhere";
            }
            RecordProperty(std::string(face.name) + ", fill of the mesh " + near.name, std::to_string(meshed));
            RecordProperty(std::string(face.name) + ", fill by definition " + near.name, std::to_string(sampled));
        }
        // The comparison with the sampled fill alone does not say that the blend did anything.
        // This asks for a change of at least 0.05 in the right direction against the lattice as it
        // was.
        const double blended = meshedFill(*m_context.volume, slab(2, 4)), before = uniformFill(face.base, slab(2, 4));
        EXPECT_TRUE(raises ? blended > before + 0.05 : blended < before - 0.05) << blended << " from " << before;
    }
}

TEST_F(OffsetOnCube, AVoidAroundABodyAndACurveLowersTheDensityNearEachOfThem) {
    constexpr double base = 0.6, peak = 0.2, within = 1.5, blend = 1;
    build(base);
    const Zo::ObjectPath block = addBlock({14, 14, 14}, {20, 20, 20});
    DensityOffsetDesc voided = offset(DensityOffsetDesc::Minimum, peak, within, blend,
                                      {GeomRefDesc(block, "", ""), curve({{0, 4, 4}, {side, 4, 4}})});
    ASSERT_TRUE(GraphMutators::addDensityOffset(m_context, voided));
    // The first two boxes must lie wholly within the offset of 1.5 to have one density. A corner
    // of the box about the curve is 1.41 from it, as it reaches 1 to each side in y and z. The
    // third box stays more than 4 away from both, beyond offset and blend, which end at 2.5.
    const Neighbourhood boxes[] = {
        {"in the body", Box(15, 15, 15, 19, 19, 19), peak},
        {"about the curve", Box(2, 3, 3, 10, 5, 5), peak},
        {"away from both", Box(2, 8, 8, 10, 12, 12), base},
    };
    // Filled in the order of the boxes, so that the loop below can compare by the same index.
    std::vector<double> fills;
    for (const Neighbourhood& near : boxes) {
        SCOPED_TRACE(near.name);
        const double meshed = meshedFill(*m_context.volume, near.box);
        EXPECT_NEAR(meshed, uniformFill(near.uniformAt, near.box), 1e-4 * meshed);
        RecordProperty(std::string("fill of the mesh, ") + near.name, std::to_string(meshed));
        fills.push_back(meshed);
    }

    // Joined by "maximum", as a raise is, the falloff that is high away from the body would hide the curve's, and
    // the other way round: neither would lower anything.
    const std::vector<orusdk::Node*> operators = nodesOf(FieldNodeCatalogue::BinaryOperatorScalar);
    ASSERT_EQ(operators.size(), 2u) << "the join and the final operator";
    // The final operator is the one that feeds the channel, so the other one is the join,
    // whichever order the graph lists them in.
    orusdk::Node* join = feederOf(channel(Channel::lattice_density())) == operators[0] ? operators[1] : operators[0];
    ASSERT_EQ(property<std::string>(join, "op"), "minimum");
    // The property is changed in the finished graph. Each later call of meshedFill asks the volume
    // for its field again and so meshes the changed graph.
    ASSERT_TRUE(join->node_properties().set("op", std::string("maximum")));
    // Only the two boxes that were lowered are meshed again. In the body the curve's falloff is at
    // its far end, 1, so the join gives max(0.2, 1) = 1 and the final operator min(0.6, 1) = 0.6,
    // the base.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(boxes[i].name);
        const double cancelled = meshedFill(*m_context.volume, boxes[i].box);
        EXPECT_NEAR(cancelled, uniformFill(base, boxes[i].box), 1e-4 * cancelled) << "unchanged, as without the mend";
        EXPECT_GT(cancelled, fills[i] + 0.05);
        RecordProperty(std::string("fill of the mesh joined by maximum, ") + boxes[i].name, std::to_string(cancelled));
    }
}

// Follows the nodes back from the channel: the operator, the falloff on its second input, then the
// distance, checking the properties of each.
TEST_F(OffsetOnCube, TakesTheFalloffsEndsAndTheFinalOperatorFromTheOperand) {
    struct Case {
        const char* name;
        Operand operand;
        double peakDensity;
        Channel channel;
        double peak, base;
        const char* apply;
    };
    // `peakDensity` goes into the description; `peak` and `base` are expected on the falloff node.
    // A raise takes the magnitude of a negative peak. A clearance puts its density at the far end
    // and 0 at the geometry, so the multiplied texture vanishes near the face and is 0.8 * 0.4 =
    // 0.32 away from it.
    const Case cases[] = {
        {"a raise, of a negative peak", DensityOffsetDesc::Maximum, -0.7, Channel::lattice_density(), 0.7, 0.0,
         "maximum"},
        {"a lowering", DensityOffsetDesc::Minimum, 0.3, Channel::lattice_density(), 0.3, 1.0, "minimum"},
        {"a texture clearance", DensityOffsetDesc::TextureClearance, 0.4, Channel::voltex_density(), 0.0, 0.4,
         "multiply"},
    };
    const OruModelContext empty = m_context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_context = empty.clone();
        m_context.parentComponentPath = empty.parentComponentPath;
        build(0.5);
        // A clearance is refused on a texture channel that nothing feeds, so a constant feeds it
        // first.
        const auto texture = constant(0.8);
        ASSERT_TRUE(GraphMutators::addConnector(volumeGraph(), *texture, channel(Channel::voltex_density())).ok());
        // Must be read before the offset is added: afterwards the channel's feeder is the new
        // operator, and this node has moved to the operator's first input.
        orusdk::Node* former = feederOf(channel(c.channel));

        DensityOffsetDesc desc = offset(c.operand, c.peakDensity, 1.5, 0.5, {faceAtXZero()});
        ASSERT_TRUE(GraphMutators::addDensityOffset(m_context, desc));
        orusdk::Node* apply = feederOf(channel(c.channel));
        ASSERT_TRUE(apply);
        EXPECT_EQ(property<std::string>(apply, "op"), c.apply);
        EXPECT_EQ(feederOf(*apply, 0), former) << "the former density on a";
        orusdk::Node* mapping = feederOf(*apply, 1);
        ASSERT_TRUE(mapping);
        ASSERT_EQ(mapping->get_type_info().name, "FalloffMapping") << "one kind of geometry: no join";
        EXPECT_EQ(property<double>(mapping, "peak density"), c.peak);
        EXPECT_EQ(property<double>(mapping, "base density"), c.base);
        EXPECT_EQ(property<double>(mapping, "offset"), 1.5);
        EXPECT_EQ(property<double>(mapping, "range"), 0.5);

        orusdk::Node* distance = feederOf(*mapping);
        ASSERT_TRUE(distance);
        EXPECT_EQ(property<int>(distance, "distance type"), 1) << "a face is part of a body: unsigned";
        // Offset plus range, 1.5 + 0.5: the distance at which the falloff has reached its base.
        EXPECT_EQ(property<double>(distance, "thin band limit"), 2.0);
        // Asking the store for the same path again has to yield the uuid that the mutator put on
        // the node, so this also relies on the store not registering a path twice.
        EXPECT_EQ(property<orusdk::OruUuid>(distance, "target tfm ref"),
                  m_context.refStore->ensureRefFromObjectPath(m_context.parentComponentPath, 0));
        const auto group = std::dynamic_pointer_cast<orusdk::ConcreteSDFGroup>(
            m_context.context->find_reference(property<orusdk::OruUuid>(distance, "geometry")));
        // The cast also gives null for a reference of another type, so this checks the kind of the
        // geometry as well as its presence.
        ASSERT_TRUE(group);
        EXPECT_EQ(group->members().size(), 1u);
    }
}

TEST_F(OffsetOnCube, BlendsOverAMillionthWhereTheBlendIsNone) {
    build(0.3);
    DensityOffsetDesc desc = offset(DensityOffsetDesc::Maximum, 0.9, 1.25, 0, {faceAtXZero()});
    ASSERT_TRUE(GraphMutators::addDensityOffset(m_context, desc));
    const std::vector<orusdk::Node*> falloffs = nodesOf(FieldNodeCatalogue::FalloffMapping);
    ASSERT_EQ(falloffs.size(), 1u);
    // A range of 0 would divide by zero in the falloff, so the smallest range stands in for it.
    EXPECT_EQ(property<double>(falloffs[0], "range"), 1e-6);
    EXPECT_EQ(property<double>(feederOf(*falloffs[0]), "thin band limit"), 1.25 + 1e-6);
    // The two points lie on either side of the step at 1.25. At 1.2 the falloff is at its peak,
    // 0.9; at 1.3 it has dropped to 0 and the maximum leaves the lattice's 0.3.
    EXPECT_NEAR(valueAt(Channel::lattice_density(), {1.2, 10, 10}), 0.9, 1e-6);
    EXPECT_NEAR(valueAt(Channel::lattice_density(), {1.3, 10, 10}), 0.3, 1e-6) << "the step is taken";
}

TEST_F(OffsetOnCube, JoinsABodysFalloffAndACurvesByTheOperandsJoin) {
    const Zo::ObjectPath block = addBlock({14, 14, 14}, {20, 20, 20});
    // A clearance joins by the minimum because its low end, 0, is the one at the geometry. Near
    // the curve the body's falloff is 0.4 and the curve's 0: a maximum would give 0.4 and clear
    // nothing.
    const std::pair<Operand, const char*> joins[] = {
        {DensityOffsetDesc::Maximum, "maximum"},
        {DensityOffsetDesc::Minimum, "minimum"},
        {DensityOffsetDesc::TextureClearance, "minimum"},
    };
    const OruModelContext empty = m_context;
    for (const auto& [operand, join] : joins) {
        SCOPED_TRACE(join);
        m_context = empty.clone();
        m_context.parentComponentPath = empty.parentComponentPath;
        build(0.5);
        ASSERT_TRUE(
            GraphMutators::addConnector(volumeGraph(), *constant(0.8), channel(Channel::voltex_density())).ok());
        // The curve first: the order of the list does not decide the inputs, the kind does.
        DensityOffsetDesc desc =
            offset(operand, 0.4, 1, 1, {curve({{0, 4, 4}, {side, 4, 4}}), GeomRefDesc(block, "", "")});
        ASSERT_TRUE(GraphMutators::addDensityOffset(m_context, desc));

        const std::vector<orusdk::Node*> distances = nodesOf(FieldNodeCatalogue::ReferencedGeometrySDF);
        const std::vector<orusdk::Node*> falloffs = nodesOf(FieldNodeCatalogue::FalloffMapping);
        ASSERT_EQ(distances.size(), 3u) << "the boundary and one for each kind";
        ASSERT_EQ(falloffs.size(), 2u);
        orusdk::Node* joined = nullptr;
        // The join is told from the final operator by its first input: a falloff feeds the join,
        // the former density feeds the final operator.
        for (orusdk::Node* op : nodesOf(FieldNodeCatalogue::BinaryOperatorScalar))
            if (feederOf(*op, 0) && feederOf(*op, 0)->get_type_info().name == "FalloffMapping")
                joined = op;
        ASSERT_TRUE(joined);
        EXPECT_EQ(property<std::string>(joined, "op"), join);
        EXPECT_EQ(property<int>(feederOf(*feederOf(*joined, 0)), "distance type"), 0) << "the body on a, signed";
        EXPECT_EQ(property<int>(feederOf(*feederOf(*joined, 1)), "distance type"), 1) << "the curve on b, unsigned";
    }
}

TEST_F(OffsetOnCube, OnlyCurvesMakeOnePairWithoutAJoin) {
    build(0.5);
    DensityOffsetDesc desc = offset(DensityOffsetDesc::Minimum, 0.1, 1, 1,
                                    {curve({{0, 4, 4}, {side, 4, 4}}), curve({{0, 16, 4}, {side, 16, 4}})});
    ASSERT_TRUE(GraphMutators::addDensityOffset(m_context, desc));
    const std::vector<orusdk::Node*> falloffs = nodesOf(FieldNodeCatalogue::FalloffMapping);
    ASSERT_EQ(falloffs.size(), 1u);
    EXPECT_EQ(property<int>(feederOf(*falloffs[0]), "distance type"), 1);
    EXPECT_EQ(nodesOf(FieldNodeCatalogue::BinaryOperatorScalar).size(), 1u) << "the final operator alone";
    // Each of the two points is 0.5 from one curve and about 12 from the other, so a group that
    // lacked either curve would leave 0.5 at one of them. The third point is about 8.5 from both,
    // past the end of the blend at 2.
    EXPECT_NEAR(valueAt(Channel::lattice_density(), {10, 16, 4.5}), 0.1, 1e-6) << "both curves are in the group";
    EXPECT_NEAR(valueAt(Channel::lattice_density(), {10, 4.5, 4}), 0.1, 1e-6);
    EXPECT_NEAR(valueAt(Channel::lattice_density(), {10, 10, 10}), 0.5, 1e-6);
}

TEST_F(OffsetOnCube, FailsForAnUnknownOperandLeavingItsFalloffsUnconnected) {
    build(0.5);
    const std::size_t nodes = volumeGraph().get_nodes().size();
    // A value that is none of the named operands, reached only by the cast.
    DensityOffsetDesc desc = offset(Operand(5), 0.4, 1, 1, {faceAtXZero()});
    EXPECT_FALSE(GraphMutators::addDensityOffset(m_context, desc));
    // The failure comes after the distance and falloff are made and nothing takes them out again,
    // so a caller cannot take a false result to mean an untouched graph.
    EXPECT_EQ(volumeGraph().get_nodes().size(), nodes + 2) << "a distance and its falloff";
    ASSERT_EQ(nodesOf(FieldNodeCatalogue::FalloffMapping).size(), 1u);
    EXPECT_EQ(property<double>(nodesOf(FieldNodeCatalogue::FalloffMapping)[0], "peak density"), 0.4) << "as a raise";
    double density = 0;
    EXPECT_TRUE(GraphMutators::getLatticeDensityValue(m_context, density)) << "the density is fed as before";
    EXPECT_EQ(density, 0.5);
}

TEST_F(OffsetOnCube, FailsWithoutGeometryOrAFedChannel) {
    build(0.5);
    DensityOffsetDesc none = offset(DensityOffsetDesc::Maximum, 0.4, 1, 1, {});
    EXPECT_FALSE(GraphMutators::addDensityOffset(m_context, none));
    // An empty path and a fresh uuid: there is nothing to register from, and the store does not
    // hold the uuid.
    DensityOffsetDesc unknown =
        offset(DensityOffsetDesc::Maximum, 0.4, 1, 1, {GeomRefDesc({}, orusdk::OruUuid::generate().to_string(), "")});
    EXPECT_FALSE(GraphMutators::addDensityOffset(m_context, unknown)) << "geometry that the store cannot find";

    // Counted only now, so that the difference below is due to the clearance alone: a distance, a
    // falloff and an operator.
    const std::size_t nodes = volumeGraph().get_nodes().size();
    DensityOffsetDesc clearance = offset(DensityOffsetDesc::TextureClearance, 0.4, 1, 1, {faceAtXZero()});
    EXPECT_FALSE(GraphMutators::addDensityOffset(m_context, clearance)) << "a lattice without a texture";
    EXPECT_EQ(volumeGraph().get_nodes().size(), nodes + 3) << "the operator stays, on its operand";
    EXPECT_FALSE(volumeGraph().is_channel_fed(Channel::voltex_density()));
    OruModelContext invalid;
    EXPECT_FALSE(GraphMutators::addDensityOffset(invalid, clearance));
}

} // namespace
