/*
 * Checks the table of field node kinds against rules that hold across the whole table, then
 * against exact entries that graph-building code depends on, and last through a node created from
 * one of its descriptions. The counts are exact, so adding or removing a kind, or giving another
 * pin a default, means changing the numbers here as well.
 */
#include "VolField/FieldGraph/FieldNodeCatalogue.h"

#include "Platform/Kernel/Graph/Context.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace Catalogue = ZaVF::FieldNodeCatalogue;
using orusdk::PinRole;
using orusdk::PinType;

TEST(FieldNodeCatalogue, HoldsFiftyTwoKindsWithDistinctNamesAndUuidsThatEndInAName) {
    const auto kinds = orusdk::get_node_descriptions();
    ASSERT_EQ(kinds.size(), 52u);
    // Sets drop duplicates, so a size equal to the number of kinds proves that no name or uuid
    // occurs twice.
    std::set<std::string> names;
    std::set<orusdk::OruUuid> uuids;
    int defaults = 0;
    for (const auto& kind : kinds) {
        names.insert(kind.type_info.name);
        uuids.insert(kind.type_info.uuid);
        EXPECT_FALSE(kind.type_info.uuid.is_nil()) << kind.type_info.name;
        // Kinds without outputs are exempt: the channels, for example, have no properties at all,
        // and back() on an empty list would be undefined.
        if (!kind.outputs.empty()) {
            ASSERT_FALSE(kind.properties.empty());
            EXPECT_EQ(kind.properties.back().name, "name");
            EXPECT_EQ(kind.properties.back().type, 7u);
        }
        for (const auto& pin : kind.inputs) {
            defaults += pin.has_default;
            EXPECT_EQ(pin.has_default, pin.role == PinRole::OptionalInput);
            if (pin.role == PinRole::Coordinate) {
                EXPECT_TRUE(pin.type == PinType::Vector && pin.name == "xyz");
            }
        }
        // A property's type number is the index of the alternative that its default value holds in
        // the variant. The two are stored separately and must agree.
        for (const auto& info : kind.properties)
            EXPECT_EQ(info.type, info.default_value.index()) << kind.type_info.name << " " << info.name;
    }
    EXPECT_EQ(names.size(), 52u);
    EXPECT_EQ(uuids.size(), 52u);
    EXPECT_EQ(defaults, 9);
}

TEST(FieldNodeCatalogue, NamesEachKindAsTheKernelDoes) {
    // Addresses are compared, so the lookup by name has to return the catalogue's own description
    // and not an equal copy.
    EXPECT_EQ(&Catalogue::ConstantScalar, orusdk::get_node_description_by_name("ConstantScalar"));
    EXPECT_EQ(Catalogue::ConstantScalar.outputs.at(0).name, "value");
    ASSERT_EQ(Catalogue::ConstantScalar.properties.size(), 2u);
    EXPECT_EQ(Catalogue::ConstantScalar.properties[0].name, "value");
    EXPECT_EQ(Catalogue::ConstantScalar.properties[0].type, 2u);

    // The channels are where a graph ends: one value goes in, nothing comes out and there is
    // nothing to set.
    for (const auto* channel : {&Catalogue::ScalarChannel, &Catalogue::VectorChannel, &Catalogue::ColorChannel}) {
        ASSERT_EQ(channel->inputs.size(), 1u);
        EXPECT_EQ(channel->inputs[0].name, "channel_value");
        EXPECT_TRUE(channel->outputs.empty());
        EXPECT_TRUE(channel->properties.empty());
    }
    EXPECT_EQ(Catalogue::FalloffMapping.properties.size(), 7u);
    EXPECT_EQ(Catalogue::VoronoiNoiseCell.properties.size(), 10u);
    EXPECT_EQ(Catalogue::ReferencedBoundedSurfaceUVW.outputs.at(1).name, "in_dist");
    EXPECT_EQ(Catalogue::MultiplyVector.inputs.at(1).type, PinType::Scalar);
    EXPECT_EQ(Catalogue::ConstantColor.properties[0].type, 5u);
    EXPECT_EQ(Catalogue::FunctionBinaryVectorScalar.inputs.at(0).role, PinRole::Coordinate);
    EXPECT_EQ(Catalogue::FunctionBinaryVectorScalar.outputs.at(0).type, PinType::Vector);
    EXPECT_EQ(Catalogue::CellPatternVolumeType.uuid.to_string(), "77b15fce-683e-4e0d-be6b-062329e6a7a0");
}

TEST(FieldNodeCatalogue, ANodeReportsItsKindsTypeInformation) {
    orusdk::Context context;
    const auto node = orusdk::create_field_node(&context, Catalogue::BinaryOperatorScalar);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->get_type_info().uuid, orusdk::OruUuid::from_string("f6f94586-88d7-43b3-b8f1-7e728e2c6765"));
    EXPECT_NE(node->get_type_info().uuid, Catalogue::BinaryOperatorColor.type_info.uuid);
    EXPECT_EQ(node->get_type_info().name, "BinaryOperatorScalar");
}

} // namespace
