// The edits of a model's boundary on a cube body: a custom model's start, following the body's transform, and the
// outward push before meshing with its term along textured faces.
#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Tests/VolField/FieldGraph/ModelGraphFixture.h"
#include "VolField/Description/BaseModelDesc.h"

#include <gtest/gtest.h>

#include <clocale>
#include <set>
#include <string>

namespace {

using namespace ZaVF;
using Channel = orusdk::ChannelDescriptor;
namespace Kind = FieldNodeCatalogue;
using Test::feederOf;
using Test::nodesOfKind;
// Edge of the cube, which sits with one corner at the origin, so each axis runs from 0 to 20. The
// expected distances below are worked out from these faces.
constexpr double side = 20;

// The graph starts with no boundary, lattice or texture. Each test adds what it needs through the
// helpers or a mutator, and some tests depend on that empty start.
class BoundaryOfCube : public Test::ModelGraph {
protected:
    BoundaryOfCube() : m_cube(makeCubeModel(side)) {}

    // A failed ASSERT ends this helper only, not the test that called it. ASSERT also needs a
    // function that returns void.
    void fillWithLattice() {
        // Density 0.4 in cells of 5, so four cells fit along each edge of the cube.
        BaseModelDesc lattice(GeomRefDesc(m_cube, "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), 0.4,
                              {5, 5, 5}, {}, {}, BaseModelDesc::CellDimensions);
        ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, lattice));
    }

    /// Perlin noise a millimetre deep on the top face, at z = 20.
    void textureTheTop() {
        // The face is picked by a point on it: {10, 10, 20} is the middle of the top. The texture
        // therefore refers to that face, while the boundary refers to the whole body.
        TextureDesc texture(GeomRefDesc(m_cube, "", ""), {GeomRefDesc(faceThrough(m_cube, {10, 10, side}), "", "")},
                            TextureDesc::TexturePattern(0), 1.0, {5, 5, 5}, {}, {});
        ASSERT_TRUE(GraphMutators::createTexture(m_context, texture));
    }

    /// A distance to the mesh body feeding a falloff from `peak` at the geometry to `base` away from it, combined
    /// into the texture density by `op`: what a clearance or another texture adds.
    const orusdk::Node* addDensityNear(double peak, double base, const std::string& op) {
        // Geometry other than the cube, so that its distance node can be told apart from the one
        // of the textured face. The function returns a pointer, so its checks are EXPECT: ASSERT
        // would return without a value.
        GeomRefDesc other(view().meshBodyPath(), "", "");
        // Has to come before the uuid is read below: the description starts with an empty one and
        // gets its own when it is registered.
        EXPECT_TRUE(GraphMutators::ensureGeomRef(m_context, other, 0));
        auto distance = orusdk::create_field_node(m_context.context.get(), Kind::ReferencedGeometrySDF);
        auto falloff = orusdk::create_field_node(m_context.context.get(), Kind::FalloffMapping);
        EXPECT_TRUE(distance->node_properties().set("geometry", orusdk::OruUuid::from_string(other.getUuid())));
        EXPECT_TRUE(falloff->node_properties().set("peak density", peak));
        EXPECT_TRUE(falloff->node_properties().set("base density", base));
        EXPECT_TRUE(volumeGraph().add_node(distance).ok());
        EXPECT_TRUE(volumeGraph().add_node(falloff).ok());
        EXPECT_TRUE(GraphMutators::addConnector(volumeGraph(), *distance, *falloff).ok());
        // The operator goes in front of the density channel and joins the falloff with what
        // already feeds it. Call this after the texture is there, and look up the texture's nodes
        // before it, because the channel's direct feeder changes.
        EXPECT_TRUE(GraphMutators::insertBinaryOperator(m_context, m_context.volume->get_graph(), op, falloff,
                                                        &channel(Channel::voltex_density())));
        // The distance node, not the falloff, since the texture term reads distances. Callers
        // compare it by address with the feeders that they find in the graph.
        return distance.get();
    }

    /// The texture term's function node; null when there is not exactly one.
    const orusdk::Node* textureTerm() {
        // The term is recognised by its kind alone, which works as long as nothing else in these
        // graphs is a scalar function node.
        const auto functions = nodesOfKind(volumeGraph(), Kind::FunctionScalarToScalar);
        return functions.size() == 1 ? functions.front() : nullptr;
    }

    Zo::ObjectPath m_cube;
};

// Both switches are turned on first; otherwise finding them off afterwards would prove nothing
// about the call.
TEST_F(BoundaryOfCube, ACustomModelStartsFromTheBodyAlone) {
    m_context.volume->set_lattice_enabled(true);
    m_context.volume->set_voltex_enabled(true);
    ASSERT_TRUE(GraphMutators::createCustomBase(m_context, m_cube));
    EXPECT_FALSE(m_context.volume->lattice_enabled());
    EXPECT_FALSE(m_context.volume->voltex_enabled());
    EXPECT_EQ(m_context.volume->get_bounds().maxP(), (oru::Vec3d{side, side, side}));
    // One unit below the top face at z = 20. Distances are negative inside the body, hence -1.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {10, 10, 19}), -1, 1e-5);
    EXPECT_EQ(m_context.refStore->getRefKeyFromUuid(std::get<orusdk::OruUuid>(
                  nodesOfKind(volumeGraph(), Kind::ReferencedGeometrySDF).at(0)->node_properties().get("geometry"))),
              GraphMutators::boundaryBodyRefKey);

    // Something that is not a body makes no boundary and leaves the switches and the bounds as they were.
    OruModelContext other = m_context.clone();
    // The clone gets a switch and bounds that differ from those the first call left behind, so a
    // partial change by the refused call would show. Bounds are given as minimum then maximum: {1,
    // 2, 3} to {4, 5, 6}.
    other.volume->set_lattice_enabled(true);
    other.volume->set_bounds({1, 2, 3, 4, 5, 6});
    Zo::ObjectPath component = m_cube;
    // Cuts the path back to the component, so that it no longer leads to a body.
    component.pop_to(view().bracket);
    EXPECT_FALSE(GraphMutators::createCustomBase(other, component));
    EXPECT_TRUE(other.volume->lattice_enabled());
    EXPECT_EQ(other.volume->get_bounds().maxP(), (oru::Vec3d{4, 5, 6}));
    // A default-constructed context has to be refused with false.
    OruModelContext none;
    EXPECT_FALSE(GraphMutators::createCustomBase(none, m_cube));
}

TEST_F(BoundaryOfCube, TheBoundaryFollowsTheBodysTransformWithEveryNodeThatReadsIt) {
    fillWithLattice();
    // A second node of the volume graph and one of the cell graph read the body; a density offset reads other geometry.
    const auto* boundary = feederOf(volumeGraph(), channel(Channel::boundary_sdf()));
    // The uuid of the body's reference is what the readers have in common. Nodes that carry it are
    // expected to follow the transform, and nodes with another uuid are not.
    const orusdk::OruUuid body = std::get<orusdk::OruUuid>(boundary->node_properties().get("geometry"));
    // Connected to nothing on purpose: a node is to be updated because it refers to the body, not
    // because it feeds the boundary channel.
    auto reader = orusdk::create_field_node(m_context.context.get(), Kind::ReferencedGeometrySDF);
    ASSERT_TRUE(reader->node_properties().set("geometry", body));
    ASSERT_TRUE(volumeGraph().add_node(reader).ok());
    auto cellReader = orusdk::create_field_node(m_context.context.get(), Kind::ReferencedGeometrySDF);
    ASSERT_TRUE(cellReader->node_properties().set("geometry", body));
    ASSERT_TRUE(m_context.volume->get_cellgraph()->add_node(cellReader).ok());
    textureTheTop();
    // The texture is created last, so its distance node is the last of this kind. This breaks if
    // another such node is added after textureTheTop().
    const auto* faces = nodesOfKind(volumeGraph(), Kind::ReferencedGeometrySDF).back();
    // Counted once the lattice and the texture have registered their references, so any growth
    // from here comes from the transform.
    const std::size_t refs = m_context.refStore->refMap().size();

    // Moves the cube from 0..20 to 10..30 along x; y and z keep their range.
    ASSERT_TRUE(GraphMutators::updateBoundaryTransform(m_context, m_cube, RkGeMatrix3d::translation({10, 0, 0})));
    EXPECT_EQ(m_context.volume->get_bounds().minP(), (oru::Vec3d{10, 0, 0}));
    EXPECT_EQ(m_context.volume->get_bounds().maxP(), (oru::Vec3d{30, side, side}));
    EXPECT_EQ(m_context.refStore->refMap().size(), refs + 1) << "the transform is registered";
    const orusdk::OruUuid moved = std::get<orusdk::OruUuid>(boundary->node_properties().get("source tfm ref"));
    EXPECT_FALSE(moved.is_nil());
    EXPECT_EQ(std::get<orusdk::OruUuid>(reader->node_properties().get("source tfm ref")), moved);
    EXPECT_TRUE(std::get<orusdk::OruUuid>(cellReader->node_properties().get("source tfm ref")).is_nil())
        << "the cell graph is over the unit cell, not the body";
    EXPECT_TRUE(std::get<orusdk::OruUuid>(faces->node_properties().get("source tfm ref")).is_nil());
    // x = 29 is one unit inside the moved face at x = 30. Had the body stayed in place, the value
    // would be +9.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {29, 10, 10}), -1, 1e-5) << "the body is read where it moved to";
    // One unit outside the moved face at x = 10; on the unmoved body this point would read -9.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {9, 10, 10}), 1, 1e-5);

    // Back to the identity: the untransformed box, nil on every node that reads the body, nothing registered.
    ASSERT_TRUE(GraphMutators::updateBoundaryTransform(m_context, m_cube, RkGeMatrix3d::kIdentity));
    EXPECT_EQ(m_context.volume->get_bounds().minP(), (oru::Vec3d{0, 0, 0}));
    // The entry made for the translation stays in the store, and the identity adds none of its
    // own.
    EXPECT_EQ(m_context.refStore->refMap().size(), refs + 1);
    EXPECT_TRUE(std::get<orusdk::OruUuid>(boundary->node_properties().get("source tfm ref")).is_nil());
    EXPECT_TRUE(std::get<orusdk::OruUuid>(reader->node_properties().get("source tfm ref")).is_nil());
    // Inside the original cube again: with the translation still applied this point would read +9.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {1, 10, 10}), -1, 1e-5);
}

TEST_F(BoundaryOfCube, ABoundaryThatNoNodeReadsStillMovesTheBounds) {
    // Nothing has been built, so no node refers to the body. False means here that no node was
    // updated, not that nothing happened: the bounds still move along z from 0..20 to -5..15.
    EXPECT_FALSE(GraphMutators::updateBoundaryTransform(m_context, m_cube, RkGeMatrix3d::translation({0, 0, -5})));
    EXPECT_EQ(m_context.volume->get_bounds().minP(), (oru::Vec3d{0, 0, -5}));
    EXPECT_EQ(m_context.volume->get_bounds().maxP(), (oru::Vec3d{side, side, 15}));
    OruModelContext none;
    EXPECT_FALSE(GraphMutators::updateBoundaryTransform(none, m_cube, RkGeMatrix3d::kIdentity));
}

TEST_F(BoundaryOfCube, TheOffsetGrowsTheBoundsAndPushesALatticesBoundaryOutward) {
    fillWithLattice();
    // Bounds unlike the cube's own, to show that the offset widens the stored bounds and does not
    // recompute them from the body.
    m_context.volume->set_bounds({0, 0, 0, 10, 20, 30});
    ASSERT_TRUE(GraphMutators::offsetBoundarySDF(m_context, 0.5));
    EXPECT_EQ(m_context.volume->get_bounds().minP(), (oru::Vec3d{-0.5, -0.5, -0.5}));
    EXPECT_EQ(m_context.volume->get_bounds().maxP(), (oru::Vec3d{10.5, 20.5, 30.5}));
    EXPECT_FALSE(textureTerm()) << "no texture, no term";
    // The body's distance less the offset: inside, just outside a face, and beyond the offset.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {10, 10, 19}), -1.5, 1e-5);
    // 0.25 outside the face, less 0.5, is -0.25: the point now counts as inside.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {side + 0.25, 10, 10}), -0.25, 1e-5);
    // 1 outside the face, less 0.5, is still 0.5 outside.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {10, -1, 10}), 0.5, 1e-5);
}

TEST_F(BoundaryOfCube, AlongTexturedFacesTheOffsetIsTakenBackWhateverTheLocale) {
    textureTheTop();
    // Two steps back from the density channel: first the node that feeds it, then the distance to
    // the textured faces that feeds that node.
    const orusdk::Node* faces = feederOf(volumeGraph(), *feederOf(volumeGraph(), channel(Channel::voltex_density())));
    ASSERT_TRUE(faces);
    // Under a locale with a decimal comma (packages.txt installs it), the offset is still printed with a point.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The previous name was copied into a string because a later setlocale may overwrite the
    // buffer it returns. If the German locale is missing, setlocale returns null and changes
    // nothing, so leaving the test here needs no restore.
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8")) << "the German locale is not installed";
    // The result is kept and asserted only after the locale is restored. The locale belongs to the
    // whole process, so an ASSERT on the call itself could leave it German for later tests.
    const bool offset = GraphMutators::offsetBoundarySDF(m_context, 0.01);
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(offset);

    const orusdk::Node* term = textureTerm();
    ASSERT_TRUE(term);
    // With x the distance to the textured faces, the term is 0.01 - x nearer than 0.01 and 0 from
    // there on. A decimal comma would split each number into two arguments.
    EXPECT_EQ(std::get<std::string>(term->node_properties().get("function")), "select(x,0.010000,0.010000-x,0)");
    EXPECT_EQ(feederOf(volumeGraph(), *term), faces) << "the texture's own distance to its faces";
    // The boundary channel reads ((body + term) - offset).
    const orusdk::Node* subtract = feederOf(volumeGraph(), channel(Channel::boundary_sdf()));
    // Walks back from the channel: input 0 of the subtract is the add, whose input 1 is the term.
    const orusdk::Node* add = feederOf(volumeGraph(), *subtract);
    EXPECT_EQ(std::get<std::string>(subtract->node_properties().get("op")), "subtract");
    EXPECT_EQ(std::get<std::string>(add->node_properties().get("op")), "add");
    EXPECT_EQ(feederOf(volumeGraph(), *add, 1), term);

    // Evaluation is in single precision.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {10, 10, side + 0.005}), 0.0, 1e-5) << "the top face stays";
    // Past the offset the term is 0, so only the offset counts: 0.02 - 0.01 = 0.01.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {10, 10, side + 0.02}), 0.01, 1e-5);
    // The top face is about 10 away from here, so the term is 0 and 0.005 - 0.01 = -0.005.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {side + 0.005, 10, 10}), -0.005, 1e-5) << "a side face is pushed";
    // The top face is 1 away, which is more than 0.01, so the term stays 0 inside the body too.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {10, 10, 19}), -1 - 0.01, 1e-5) << "inside, beyond the offset";
}

TEST_F(BoundaryOfCube, TheTextureTermLeavesOutAClearanceAndJoinsOtherTextures) {
    textureTheTop();
    // Looked up before the clearance is added: afterwards the multiply feeds the channel, and two
    // steps back would no longer reach the distance node.
    const orusdk::Node* faces = feederOf(volumeGraph(), *feederOf(volumeGraph(), channel(Channel::voltex_density())));
    addDensityNear(0.0, 0.4, "multiply"); // a clearance: 0 at its geometry, rising to its base away from it
    ASSERT_TRUE(GraphMutators::offsetBoundarySDF(m_context, 0.01));
    ASSERT_TRUE(textureTerm());
    // The term reads the texture's distance directly; had the clearance been counted as a texture,
    // a join would stand between them.
    EXPECT_EQ(feederOf(volumeGraph(), *textureTerm()), faces);
    EXPECT_EQ(nodesOfKind(volumeGraph(), Kind::BinaryOperatorScalar).size(), 3u)
        << "the clearance's multiply, the term's add and the offset's subtract: no join";
}

TEST_F(BoundaryOfCube, TwoTextureDistancesAreJoinedByTheirMaximum) {
    textureTheTop();
    const orusdk::Node* faces = feederOf(volumeGraph(), *feederOf(volumeGraph(), channel(Channel::voltex_density())));
    const orusdk::Node* other = addDensityNear(1.0, 0.0, "maximum");
    // Calls the step on its own, without the subtraction and the growth of the bounds that
    // offsetBoundarySDF adds.
    ASSERT_TRUE(GraphMutators::addTextureTermToBoundarySDF(m_context, m_context.volume->get_graph(), 0.01));
    const orusdk::Node* join = feederOf(volumeGraph(), *textureTerm());
    ASSERT_TRUE(join);
    EXPECT_EQ(std::get<std::string>(join->node_properties().get("op")), "maximum");
    // Compared as a set because the order of the join's two inputs does not matter.
    const std::set<const orusdk::Node*> joined{feederOf(volumeGraph(), *join, 0), feederOf(volumeGraph(), *join, 1)};
    EXPECT_EQ(joined, (std::set<const orusdk::Node*>{faces, other}));
}

TEST_F(BoundaryOfCube, ATextureDensityWithoutFacesIsOffsetLikeAnyBoundary) {
    fillWithLattice();
    // A constant feeds the density channel, so there is a texture density but no distance to any
    // face behind it.
    ASSERT_TRUE(GraphMutators::addConnector(volumeGraph(), *constant(0.5), channel(Channel::voltex_density())).ok());
    const std::size_t nodes = volumeGraph().get_nodes().size();
    // Returns true although it adds nothing: having no textured faces is not a failure, and the
    // offset can go on.
    EXPECT_TRUE(GraphMutators::addTextureTermToBoundarySDF(m_context, m_context.volume->get_graph(), 0.01));
    EXPECT_EQ(volumeGraph().get_nodes().size(), nodes) << "nothing to keep in place";
    ASSERT_TRUE(GraphMutators::offsetBoundarySDF(m_context, 0.01));
    // 0.005 - 0.01 = -0.005: the top face is pushed outward here, where a textured one would read
    // 0.
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {10, 10, side + 0.005}), -0.005, 1e-5);
    // Without a graph the step does fail.
    EXPECT_FALSE(GraphMutators::addTextureTermToBoundarySDF(m_context, nullptr, 0.01));
}

} // namespace
