/*
 * Checks that JSON text survives parsing and writing, and that bad text is refused.
 */
#include "Platform/Host/Base/JSONNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JSONNode, RoundTripGivesTheSameTextAndExactNumbers) {
    const std::string text = R"({"b": true, "d": 0.1, "i": -3, "list": [1, "two", null], "u": 18446744073709551615})";
    const auto node = Zo::JSONNode::parse(text);
    ASSERT_TRUE(node);
    EXPECT_EQ((*node)["d"].asDouble(), 0.1);
    // This is 2^64 - 1, which a double cannot hold exactly.
    EXPECT_EQ((*node)["u"].asUnsigned(), 18446744073709551615u);
    EXPECT_EQ((*node)["list"][1].asString(), "two");
    EXPECT_TRUE((*node)["missing"].isNull());
    // A value of another type is not converted to a string.
    EXPECT_FALSE((*node)["b"].asString());

    const std::string once = node->toText();
    const auto again = Zo::JSONNode::parse(once);
    ASSERT_TRUE(again);
    // Compares two written texts, so the input's spacing need not survive.
    EXPECT_EQ(again->toText(), once);
}

TEST(JSONNode, RefusesMalformedAndAbsurdlyNestedText) {
    for (const std::string text : {"{", "[1,]", "{\"a\" 1}", ""})
        EXPECT_FALSE(Zo::JSONNode::parse(text)) << text;
    // Well-formed brackets, refused for their depth alone.
    EXPECT_FALSE(Zo::JSONNode::parse(std::string(100000, '[') + std::string(100000, ']')));
}

} // namespace
