// The graph primitives on a model's volume: operators put in front of a channel, channel tests, the walk to the
// sources, reference registration and grouping, boxes and control points.
#include "Platform/Host/Base/Alert.h"
#include "Tests/VolField/FieldGraph/ModelGraphFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ZaVF;
using Density = orusdk::ChannelDescriptor;
using Test::ModelGraph;

// Subtraction is used because its inputs cannot be swapped unnoticed, as those of a sum or a
// maximum could.
TEST_F(ModelGraph, AnOperatorInFrontOfAChannelTakesItsFeederAsAAndTheOperandAsB) {
    const auto fed = constant(0.7);
    ASSERT_TRUE(GraphMutators::addConnector(volumeGraph(), *fed, channel(Density::lattice_density())).ok());
    std::shared_ptr<orusdk::Node> op;
    ASSERT_TRUE(GraphMutators::insertBinaryOperator(m_context, m_context.volume->get_graph(), "subtract", constant(0.2),
                                                    &channel(Density::lattice_density()), &op));
    ASSERT_TRUE(op);
    EXPECT_NEAR(valueAt(Density::lattice_density(), {1, 2, 3}), 0.5, 1e-6) << "0.7 - 0.2, not 0.2 - 0.7";
    // The operator now stands between the two: it feeds the channel, and the former feeder has
    // moved to its input 0.
    EXPECT_EQ(volumeGraph().get_connector_to(channel(Density::lattice_density()).get_uuid(), 0)->from_node,
              op->get_uuid());
    EXPECT_EQ(volumeGraph().get_connector_to(op->get_uuid(), 0)->from_node, fed->get_uuid());
    EXPECT_TRUE(GraphMutators::hasLatticeDensityInput(m_context));
}

TEST_F(ModelGraph, AnOperatorInFrontOfAnUnfedChannelIsRefusedAndStaysOnItsOperand) {
    const auto operand = constant(0.2);
    // Counted after the operand was added, so the one extra node is the operator.
    const std::size_t nodes = volumeGraph().get_nodes().size();
    EXPECT_FALSE(GraphMutators::insertBinaryOperator(m_context, m_context.volume->get_graph(), "maximum", operand,
                                                     &channel(Density::voltex_density())));
    EXPECT_EQ(volumeGraph().get_nodes().size(), nodes + 1) << "what was added before the refusal stays";
    // The operand's single connector is the one to the refused operator. A caller that tries again
    // adds another operator beside it.
    EXPECT_EQ(volumeGraph().get_connectors_for_node(operand->get_uuid()).value.size(), 1u);
    EXPECT_FALSE(GraphMutators::hasVoltexDensityInput(m_context));

    const auto unknown = constant(0.1);
    EXPECT_FALSE(GraphMutators::insertBinaryOperator(m_context, m_context.volume->get_graph(), "no such operator",
                                                     unknown, &channel(Density::lattice_density())));
}

TEST_F(ModelGraph, ChannelTestsAreFalseWithoutAVolumeGraph) {
    OruModelContext broken = m_context;
    // Only the copied record is given the volume without graphs; the fixture's own context keeps
    // its volume.
    broken.volume = std::make_shared<orusdk::TexturedLatticeVolume>(m_context.context.get(),
                                                                    orusdk::OruVolume::Graphs{}, orusdk::OruUuid());
    EXPECT_FALSE(GraphMutators::hasLatticeDensityInput(broken));
    EXPECT_FALSE(GraphMutators::hasColorInput(OruModelContext()));
    EXPECT_EQ(GraphMutators::volumeDiagonal(OruModelContext()), 0.0);
}

// One constant feeds both inputs of an operator, so two ways lead to it and it is listed twice.
// Callers that change each source once have to remove the duplicates themselves.
TEST_F(ModelGraph, TheWalkToTheSourcesListsASourceOnceForEachWayToIt) {
    const auto source = constant(0.3);
    auto op = orusdk::create_field_node(m_context.context.get(), FieldNodeCatalogue::BinaryOperatorScalar);
    ASSERT_TRUE(volumeGraph().add_node(op).ok());
    ASSERT_TRUE(GraphMutators::addConnector(volumeGraph(), *source, *op, 0, 0).ok());
    ASSERT_TRUE(GraphMutators::addConnector(volumeGraph(), *source, *op, 0, 1).ok());
    ASSERT_TRUE(GraphMutators::addConnector(volumeGraph(), *op, channel(Density::lattice_density())).ok());

    const auto sources = GraphMutators::collectSourceNodes(m_context, m_context.volume->get_graph(),
                                                           &channel(Density::lattice_density()));
    EXPECT_EQ(sources, (std::vector<orusdk::Node*>{source.get(), source.get()}));
    // Without a graph the walk returns an empty list instead of failing.
    EXPECT_TRUE(GraphMutators::collectSourceNodes(m_context, nullptr, op.get()).empty());
}

TEST_F(ModelGraph, AReferenceKeepsAStoredUuidOnlyWhileTheStoreHoldsIt) {
    GeomRefDesc body(view().bodyPath(), "", "");
    // The call writes the uuids of the geometry and of its transform back into the description,
    // where the lines below read them.
    ASSERT_TRUE(GraphMutators::ensureGeomRef(m_context, body, 0));
    const auto transform = std::dynamic_pointer_cast<orusdk::ObservableReferenceTransform>(
        m_context.refStore->getRef(orusdk::OruUuid::from_string(body.getTransformUuid())));
    ASSERT_TRUE(transform) << "the occurrence of the body's component places it";
    // The same point is placed once by the host's placement and once by the registered matrix,
    // which shows that the reference carries the whole transform.
    const RkGePoint3d world = placement() * RkGePoint3d{1, 2, 3};
    const oru::Vec3d placed = oru::transformPoint(transform->getTransformMatrix(), {1, 2, 3});
    EXPECT_NEAR(placed[0], world.x, 1e-9);
    EXPECT_NEAR(placed[1], world.y, 1e-9);
    EXPECT_NEAR(placed[2], world.z, 1e-9);

    // Only the uuid is given here, with no path to register from. It is accepted because the store
    // already holds it, and with no path there is no occurrence to take a transform from.
    GeomRefDesc known(Zo::ObjectPath(), body.getUuid(), "");
    ASSERT_TRUE(GraphMutators::ensureGeomRef(m_context, known, 0));
    EXPECT_EQ(known.getUuid(), body.getUuid());
    EXPECT_EQ(known.getTransformUuid(), orusdk::OruUuid().to_string()) << "the nil uuid's text is stored";

    // A uuid generated on the spot is in no store, and the empty path offers nothing to register
    // in its place.
    GeomRefDesc forgotten(Zo::ObjectPath(), orusdk::OruUuid::generate().to_string(), "");
    EXPECT_FALSE(GraphMutators::ensureGeomRef(m_context, forgotten, 0));
}

TEST_F(ModelGraph, AGroupHoldsTheReferencesOfOneKindPlacedByTheirOccurrences) {
    std::vector<GeomRefDesc> refs{GeomRefDesc(view().bodyPath(), "", ""), GeomRefDesc(view().meshBodyPath(), "", "")};
    std::shared_ptr<orusdk::ConcreteSDFGroup> group;
    // Success with a null group means that no reference was of the kind asked for. Callers must
    // test the group as well as the result.
    EXPECT_TRUE(GraphMutators::addGeomRefsToSDFGroup(m_context, refs, group, GraphMutators::PartialGeometry));
    EXPECT_FALSE(group) << "whole bodies are not of the partial kind";

    ASSERT_TRUE(GraphMutators::addGeomRefsToSDFGroup(m_context, refs, group, GraphMutators::AllRefKinds));
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->get_uuid().is_nil());
    EXPECT_EQ(group->members().size(), 2u);
    const auto distance = group->geom()->getSDF(std::nullopt);
    // The probe points are written in the bracket's coordinates, but the group measures in world
    // space, so each is placed first.
    auto world = [&](const RkGePoint3d& local) {
        const RkGePoint3d point = placement() * local;
        return oru::Vec3d{point.x, point.y, point.z};
    };
    // The group's distance is that to its nearest member, negative inside. The block's nearest
    // side is 5 away from the first point. The last point, at z = 45, is 5 below the cube's bottom
    // at 50 and 25 above the peg's top at 20, so the cube decides.
    EXPECT_NEAR(distance(world({5, 5, 5})), -5, 1e-4) << "inside the block";
    EXPECT_NEAR(distance(world({2, 2, 52})), -2, 1e-4) << "inside the mesh cube";
    EXPECT_NEAR(distance(world({5, 5, 30})), 10, 1e-4) << "above the peg";
    EXPECT_NEAR(distance(world({2, 2, 45})), 5, 1e-4) << "below the cube";
}

TEST_F(ModelGraph, TheBoxOfABodyIsItsOwnAndOfAnythingElseEmpty) {
    const Zo::BBox solid = GraphMutators::boundaryBodyBBox(m_context, view().bodyPath());
    // The corners are in the body's own coordinates; the placement of its component is not
    // applied.
    EXPECT_EQ(solid.min(), RkGePoint3d(0, 0, 0));
    EXPECT_EQ(solid.max(), RkGePoint3d(10, 10, 20)) << "the block and its peg";
    const Zo::BBox mesh = GraphMutators::boundaryBodyBBox(m_context, view().meshBodyPath());
    EXPECT_EQ(mesh.min(), RkGePoint3d(0, 0, 50));
    EXPECT_EQ(mesh.max(), RkGePoint3d(4, 4, 54));
    Zo::ObjectPath component = view().bodyPath();
    // Cuts the path back to the component, so that its leaf is no longer a body.
    component.pop_to(view().bracket);
    EXPECT_TRUE(GraphMutators::boundaryBodyBBox(m_context, component).isEmpty());
    EXPECT_TRUE(GraphMutators::boundaryBodyBBox(OruModelContext(), view().bodyPath()).isEmpty());
}

TEST_F(ModelGraph, TheVolumeDiagonalIsThatOfItsBounds) {
    // The extents are 3, 4 and 12, and the root of 9 + 16 + 144 is 13.
    m_context.volume->set_bounds({1, 1, 1, 4, 5, 13});
    EXPECT_DOUBLE_EQ(GraphMutators::volumeDiagonal(m_context), 13.0);
}

TEST_F(ModelGraph, ACloneSharesOnlyTheStore) {
    const auto fed = constant(0.7);
    ASSERT_TRUE(GraphMutators::addConnector(volumeGraph(), *fed, channel(Density::lattice_density())).ok());
    const OruModelContext clone = m_context.clone();
    ASSERT_TRUE(clone.isValid());
    EXPECT_EQ(clone.refStore, m_context.refStore);
    // The clone does not take over the component path. Code that goes on to register geometry with
    // a clone has to set it again.
    EXPECT_TRUE(clone.parentComponentPath.empty());
    EXPECT_FALSE(m_context.parentComponentPath.empty());
    EXPECT_NE(clone.context, m_context.context);

    orusdk::FieldGraph& copied = *clone.volume->get_graph();
    // The copied constant is reached through the clone's own channel. Setting it to 0.1 must leave
    // 0.7 in the original, or the two graphs would share their nodes.
    auto* copiedConstant =
        copied.get_inputs_to_node(copied.get_channel(Density::lattice_density())->get_uuid()).value.at(0);
    ASSERT_TRUE(copiedConstant->node_properties().set("value", 0.1));
    EXPECT_NEAR(valueAt(Density::lattice_density(), {0, 0, 0}), 0.7, 1e-6);
}

TEST_F(ModelGraph, AStateOfTwoVolumesOrNoneClonesToTheEmptyRecord) {
    EXPECT_FALSE(OruModelContext().clone().isValid());
    // Registering a second volume in the context is enough to make the clone invalid, although the
    // record still points at the first.
    auto second = std::make_shared<orusdk::TexturedLatticeVolume>(m_context.context.get());
    ASSERT_TRUE(orusdk::OruSdkObjectFactory::register_instance(m_context.context.get(), second).ok());
    EXPECT_FALSE(m_context.clone().isValid());
}

TEST(GraphMutators, MakesKernelObjectsOnlyForAContext) {
    EXPECT_FALSE(GraphMutators::makeConcreteSDFGroup(nullptr));
    EXPECT_FALSE(GraphMutators::makeConcreteBeamNetworkSDF(nullptr));
    // Declared before the network, so it is destroyed after it.
    orusdk::Context context;
    const auto network = GraphMutators::makeConcreteBeamNetworkSDF(&context);
    ASSERT_TRUE(network);
    EXPECT_FALSE(network->get_uuid().is_nil());
}

// Ids count insertions, while the points are sorted by parameter: 0.5 is inserted first and gets
// id 0, then 0.2 gets id 1 but stands in front. An id is therefore not an index into the points.
TEST(GraphMutators, ControlPointsStayInOrderAndOnePerParameter) {
    orusdk::ControlPointMap<double> map;
    const auto mode = orusdk::InterpolationMode::Linear;
    EXPECT_EQ(GraphMutators::insertControlPoint(map, 0.5, 1.0, mode), 0u);
    EXPECT_EQ(GraphMutators::insertControlPoint(map, 0.2, 0.0, mode), 1u);
    // A parameter that is already taken is refused, not overwritten, and uses up no id: the next
    // one stays 2.
    EXPECT_EQ(GraphMutators::insertControlPoint(map, 0.5, 3.0, mode), GraphMutators::noControlPoint);
    EXPECT_EQ(map.next_id, 2u);
    ASSERT_EQ(map.points.size(), 2u);
    EXPECT_EQ(map.points[0].id, 1u);
    EXPECT_EQ(map.points[0].parameter, 0.2);
    EXPECT_EQ(map.points[1].id, 0u);
    EXPECT_EQ(map.points[1].value, 1.0) << "the refused point changed nothing";
}

} // namespace
