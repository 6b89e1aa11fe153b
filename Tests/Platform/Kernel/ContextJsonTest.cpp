#include "Platform/Kernel/References/ConcreteBeamNetworkSDF.h"
#include "Platform/Kernel/References/ConcreteSDFGroup.h"
#include "Tests/Platform/Kernel/KernelFixture.h"

#include <clocale>
#include <cmath>

namespace {

using orusdk::ChannelDescriptor;
using orusdk::Context;

class ContextJson : public Testing::KernelFixture {
protected:
    /// A state that uses every kind of value that a property or an object can hold.
    void buildRichState() {
        volume->set_bounds({-1, -2, -3, 4, 5, 6.000000000000001});
        auto* shape = add(cells(), "FunctionVectorToScalar", {{"function", std::string("sin(x*pi2)*0.1")}});
        feed(cells(), ChannelDescriptor::lattice_cellshape(), shape);
        auto* sphere =
            add(graph(), "SphereSDF",
                {{"radius", 1.0 / 3}, {"center", oru::Vec3d{0.1, -0.0, 1e-300}}, {"name", std::string("sphere")}});
        auto* map =
            add(graph(), "ControlPointMapScalarToColor",
                {{"control point map",
                  orusdk::ControlPointMap<oru::Vec4d>{7, {{3, 0.25, {1, 0, 0, 1}}, {5, 0.75, {0, 1, 0.5, 1}}}}}});
        add(graph(), "ReferencedGeometrySDF", {{"geometry", orusdk::OruUuid::generate()}, {"distance type", 2}});
        ASSERT_TRUE(connect(graph(), sphere, 0, map, 0).ok());
        feed(graph(), ChannelDescriptor::boundary_sdf(), sphere);
        feed(graph(), ChannelDescriptor::color(), map);

        auto network = std::make_shared<orusdk::ConcreteBeamNetworkSDF>(&context);
        ASSERT_TRUE(network->set({0, 0, 0, 1, 1, 1}, {0, 1}, {0.1, 0.2}).ok());
        ASSERT_TRUE(network->set_scaling({1, 0.5773502691896258, 1}).ok());
        ASSERT_TRUE(orusdk::OruSdkObjectFactory::register_instance(&context, network).ok());
        auto group = std::make_shared<orusdk::ConcreteSDFGroup>(&context);
        group->add_member({network->get_uuid(), {}});
        ASSERT_TRUE(orusdk::OruSdkObjectFactory::register_instance(&context, group).ok());
        groupUuid = group->get_uuid();
    }

    orusdk::OruUuid groupUuid;

    static std::shared_ptr<Context> load(const std::string& json) {
        auto [outcome, loaded] = Context::create_from_json(json, nullptr);
        EXPECT_TRUE(outcome.ok()) << outcome.reason();
        return loaded;
    }
};

TEST_F(ContextJson, AnUnchangedContextGivesTheSameTextAlsoAfterARoundTrip) {
    buildRichState();
    const std::string text = context.serialize_to_json();
    EXPECT_EQ(context.serialize_to_json(), text);
    const auto loaded = load(text);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->serialize_to_json(), text);
    EXPECT_EQ(load(loaded->serialize_to_json())->serialize_to_json(), text);
}

TEST_F(ContextJson, NumbersComeBackExactlyWhateverTheLocale) {
    buildRichState();
    const std::string text = context.serialize_to_json();
    // Under a locale with a decimal comma (packages.txt installs it), writing and reading give the same text.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8")) << "the German locale is not installed";
    const std::string underComma = context.serialize_to_json();
    const auto loaded = load(text);
    const std::string again = loaded ? loaded->serialize_to_json() : "";
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(underComma, text);
    EXPECT_EQ(again, text);

    const auto& sphere = loaded->get_volumes()[0]->get_graph()->get_nodes_by_name("sphere").at(0)->node_properties();
    EXPECT_EQ(std::get<double>(sphere.get("radius")), 1.0 / 3);
    const auto centre = std::get<oru::Vec3d>(sphere.get("center"));
    EXPECT_EQ(centre.z, 1e-300);
    EXPECT_TRUE(std::signbit(centre.y)) << "negative zero stays negative";
    EXPECT_EQ(loaded->get_volumes()[0]->get_bounds().maxP().z, 6.000000000000001);
}

TEST_F(ContextJson, KeepsVolumesGraphsObjectsAndSwitches) {
    buildRichState();
    volume->set_voltex_enabled(false);
    const auto loaded = load(context.serialize_to_json());
    ASSERT_EQ(loaded->get_volumes().size(), 1u);
    const auto restored = std::dynamic_pointer_cast<orusdk::TexturedLatticeVolume>(loaded->get_volumes()[0]);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->get_uuid(), volume->get_uuid());
    EXPECT_TRUE(restored->lattice_enabled());
    EXPECT_FALSE(restored->voltex_enabled());
    EXPECT_TRUE(restored->get_graph()->is_channel_fed(ChannelDescriptor::color()));
    EXPECT_EQ(restored->get_graph()->get_connectors(), graph().get_connectors());
    const auto group = std::dynamic_pointer_cast<orusdk::ConcreteSDFGroup>(loaded->find_reference(groupUuid));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->members().size(), 1u);
    const auto network =
        std::dynamic_pointer_cast<orusdk::ConcreteBeamNetworkSDF>(loaded->find_reference(group->members()[0].geometry));
    ASSERT_TRUE(network);
    EXPECT_EQ(network->scaling().y, 0.5773502691896258);
}

TEST_F(ContextJson, RefusesBadStatesWithAReason) {
    buildRichState();
    const std::string good = context.serialize_to_json();
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string cases[] = {
        good.substr(0, good.size() / 2),                                  // broken
        replaced("\"SphereSDF\"", "\"NoSuchKind\""),                      // unknown kind
        replaced("sin(x*pi2)*0.1", "sin(x*pi2"),                          // bad formula
        replaced("\"radius\":0.3333333333333333", "\"radius\":\"wide\""), // wrong type
        replaced("\"format\":1", "\"format\":99"),                        // unknown format
        replaced("\"lattice_cellshape\"", "\"no_such_channel\""),         // unknown channel
        replaced("[0,1]", "[0,7]"),                                       // beam index out of range
        "[]",
    };
    for (const std::string& text : cases) {
        const auto [outcome, loaded] = Context::create_from_json(text, nullptr);
        EXPECT_FALSE(outcome.ok()) << text.substr(0, 200);
        EXPECT_FALSE(outcome.reason().empty());
        EXPECT_FALSE(loaded);
    }
}

TEST_F(ContextJson, RefusesAStateWhoseConnectorsMakeACycle) {
    auto* a = add(graph(), "TransformCoords");
    auto* b = add(graph(), "TransformCoords");
    ASSERT_TRUE(connect(graph(), a, 0, b, 0).ok());
    std::string text = context.serialize_to_json();
    const std::string forward = "[\"" + a->get_uuid().to_string() + "\",0,\"" + b->get_uuid().to_string() + "\",0]";
    const std::string both =
        forward + ",[\"" + b->get_uuid().to_string() + "\",0,\"" + a->get_uuid().to_string() + "\",0]";
    text.replace(text.find(forward), forward.size(), both);
    EXPECT_FALSE(Context::create_from_json(text, nullptr).ok());
}

TEST_F(ContextJson, ConvertsAnOlderCellPatternVolumeIntoALattice) {
    auto old = std::make_shared<orusdk::CellPatternVolume>(&context);
    old->set_bounds({0, 0, 0, 1, 1, 1});
    auto* shape = add(*old->get_cellgraph(), "FunctionVectorToScalar", {{"function", std::string("x")}});
    feed(*old->get_cellgraph(), ChannelDescriptor::lattice_cellshape(), shape);
    ASSERT_TRUE(orusdk::OruSdkObjectFactory::register_instance(&context, old).ok());

    const auto [outcome, converted] = orusdk::TexturedLatticeVolume::convert_cell_volume(&context, *old);
    ASSERT_TRUE(outcome.ok()) << outcome.reason();
    EXPECT_TRUE(converted->lattice_enabled());
    EXPECT_FALSE(converted->voltex_enabled());
    EXPECT_EQ(converted->get_bounds(), old->get_bounds());
    EXPECT_TRUE(converted->get_cellgraph()->is_channel_fed(ChannelDescriptor::lattice_cellshape()));
    EXPECT_NE(converted->get_cellgraph()->get_uuid(), old->get_cellgraph()->get_uuid());
    EXPECT_EQ(context.get_volumes().size(), 3u) << "the old volume stays until the caller deletes it";
    ASSERT_TRUE(context.delete_object(old->get_uuid()).ok());
    EXPECT_FALSE(context.delete_object(old->get_uuid()).ok());
}

} // namespace
