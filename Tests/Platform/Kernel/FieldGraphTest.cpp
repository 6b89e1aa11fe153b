#include "Tests/Platform/Kernel/KernelFixture.h"

#include <numbers>

namespace {

using orusdk::ChannelDescriptor;
using orusdk::PropertyValue;
using Testing::KernelFixture;

class FieldGraph : public KernelFixture {};

TEST_F(FieldGraph, RefusesConnectorsOfWrongTypeTakenInputsMissingPinsAndCycles) {
    auto* sphere = add(graph(), "SphereSDF");
    auto* shift = add(graph(), "TransformCoords");
    auto* other = add(graph(), "TransformCoords");
    auto* sum = add(graph(), "BinaryOperatorScalar");

    EXPECT_FALSE(connect(graph(), sphere, 0, shift, 0).ok()) << "a scalar into a vector";
    EXPECT_FALSE(connect(graph(), sphere, 1, sum, 0).ok()) << "an output that does not exist";
    EXPECT_FALSE(connect(graph(), sphere, 0, sum, 2).ok()) << "an input that does not exist";
    ASSERT_TRUE(connect(graph(), sphere, 0, sum, 0).ok());
    EXPECT_FALSE(connect(graph(), sphere, 0, sum, 0).ok()) << "a taken input";

    ASSERT_TRUE(connect(graph(), shift, 0, other, 0).ok());
    EXPECT_FALSE(connect(graph(), other, 0, shift, 0).ok()) << "a cycle";
    EXPECT_FALSE(connect(graph(), shift, 0, shift, 0).ok()) << "a loop";
    EXPECT_EQ(graph().get_connectors().size(), 2u);
}

TEST_F(FieldGraph, RemovingANodeTakesItsConnectorsButAChannelStays) {
    auto* sphere = add(graph(), "SphereSDF");
    feed(graph(), ChannelDescriptor::boundary_sdf(), sphere);
    ASSERT_TRUE(graph().is_channel_fed(ChannelDescriptor::boundary_sdf()));

    const auto channel = graph().get_channel(ChannelDescriptor::boundary_sdf())->get_uuid();
    EXPECT_FALSE(graph().remove_node(channel).ok());
    const auto removed = sphere->get_uuid();
    ASSERT_TRUE(graph().remove_node(removed).ok());
    EXPECT_FALSE(graph().is_channel_fed(ChannelDescriptor::boundary_sdf()));
    EXPECT_TRUE(graph().get_connectors().empty());
    EXPECT_FALSE(graph().get_connectors_for_node(removed).ok());
}

TEST_F(FieldGraph, FindsInputsConnectorsAndNodesByName) {
    auto* a = add(graph(), "ConstantScalar", {{"name", std::string("a")}});
    auto* b = add(graph(), "ConstantScalar", {{"name", std::string("b")}});
    auto* product = add(graph(), "MultiplyScalar");
    ASSERT_TRUE(connect(graph(), b, 0, product, 1).ok());
    ASSERT_TRUE(connect(graph(), a, 0, product, 0).ok());

    const auto [ok, inputs] = graph().get_inputs_to_node(product->get_uuid());
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(inputs, (std::vector<orusdk::Node*>{a, b})) << "in the order of the inputs";
    EXPECT_EQ(graph().get_connectors_for_node(a->get_uuid()).value.size(), 1u);
    EXPECT_EQ(graph().get_nodes_by_name("b"), std::vector<orusdk::Node*>{b});
    EXPECT_EQ(graph().get_connector_to(product->get_uuid(), 1)->from_node, b->get_uuid());
}

TEST_F(FieldGraph, ReportsAChainOfTransformsAsOneMatrixWhoseCellSizeIgnoresRotation) {
    auto* scale =
        add(graph(), "TransformCoords", {{"scaling", oru::Vec3d{5, 5, 5}}, {"rotation", oru::Vec3d{30, 0, 0}}});
    auto* shift = add(graph(), "TransformCoords", {{"translation", oru::Vec3d{1, 2, 3}}});
    ASSERT_TRUE(connect(graph(), scale, 0, shift, 0).ok());
    feed(graph(), ChannelDescriptor::lattice_cellmapping(), shift);

    const auto m = graph().check_if_channel_is_transform(ChannelDescriptor::lattice_cellmapping());
    ASSERT_TRUE(m);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(1 / std::hypot((*m)[c], (*m)[4 + c], (*m)[8 + c]), 5, 1e-12);

    auto* formula = add(graph(), "FunctionVectorToVector");
    ASSERT_TRUE(graph().remove_node(scale->get_uuid()).ok());
    ASSERT_TRUE(connect(graph(), formula, 0, shift, 0).ok());
    EXPECT_FALSE(graph().check_if_channel_is_transform(ChannelDescriptor::lattice_cellmapping()));
}

TEST_F(FieldGraph, PropertiesRefuseWhatTheirKindCannotHold) {
    auto node = orusdk::create_field_node(&context, *orusdk::get_node_description_by_name("FunctionVectorToScalar"));
    auto& properties = node->node_properties();
    EXPECT_FALSE(properties.set("no such key", 1.0));
    EXPECT_FALSE(properties.set("function", 1.0)) << "a number for a text";
    EXPECT_FALSE(properties.set("function", "sin(x")) << "a formula that does not parse";
    EXPECT_FALSE(properties.set("function", "w + 1")) << "an unknown variable";
    EXPECT_FALSE(properties.set("function", "select(x, 1)")) << "too few arguments";
    EXPECT_FALSE(properties.set("function", std::string(5000, '(') + "x" + std::string(5000, ')')))
        << "absurdly nested";
    EXPECT_TRUE(properties.set("function", "norm(x, y, z) - 2^2 * pi2"));
    EXPECT_EQ(std::get<std::string>(properties.get("function")), "norm(x, y, z) - 2^2 * pi2");

    auto sphere = orusdk::create_field_node(&context, *orusdk::get_node_description_by_name("SphereSDF"));
    EXPECT_FALSE(sphere->node_properties().set("radius", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(sphere->node_properties().set("center", oru::Vec3d{0, std::numeric_limits<double>::infinity(), 0}));
    EXPECT_EQ(std::get<double>(sphere->node_properties().get("radius")), 1.0) << "a refused value changes nothing";

    auto map =
        orusdk::create_field_node(&context, *orusdk::get_node_description_by_name("ControlPointMapScalarToScalar"));
    orusdk::ControlPointMap<double> unordered{2, {{0, 1.0, 0.0}, {1, 0.5, 1.0}}};
    EXPECT_FALSE(map->node_properties().set("control point map", unordered));
}

TEST_F(FieldGraph, MakesNodesOnlyOfTheKernelsOwnKindsAndForAContext) {
    const orusdk::NodeDescription copy = *orusdk::get_node_description_by_name("SphereSDF");
    EXPECT_FALSE(orusdk::create_field_node(&context, copy)) << "a copy would dangle in the node";
    EXPECT_FALSE(orusdk::create_field_node(nullptr, *orusdk::get_node_description_by_name("SphereSDF")));
    EXPECT_FALSE(orusdk::get_node_description_by_name("NoSuchKind"));

    orusdk::Context other;
    auto stranger = orusdk::create_field_node(&other, *orusdk::get_node_description_by_name("SphereSDF"));
    EXPECT_FALSE(graph().add_node(stranger).ok()) << "a node of another context";
    auto node = orusdk::create_field_node(&context, *orusdk::get_node_description_by_name("SphereSDF"));
    ASSERT_TRUE(graph().add_node(node).ok());
    EXPECT_FALSE(graph().add_node(node).ok()) << "a node that the graph holds";
}

} // namespace
