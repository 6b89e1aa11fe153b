/*
 * Checks a path of entities from a root down to a leaf: searching it, comparing it, and cutting it
 * back. The tests build one path of three entities and shorten it step by step, since each cut
 * also affects the qualifier and client type kept for the leaf.
 */
#include "Platform/Host/DataModel/ObjectPath.h"

#include "Tests/Support/TestPart.h"

namespace Test {
namespace {

TEST_F(DesignTest, AnObjectPathCutsBackToAnEntityOnItAndForgetsTheLeafsQualifier) {
    auto body = addPart();
    auto face = Part::make(body.get());
    Zo::ObjectPath path{&root(), body.get(), face.get()};
    path.setLeafClientType(0x8000000);
    path.setLeafQualifier(7);
    EXPECT_TRUE(path.isQualifiedAndPoppable());
    // The search starts at the leaf. Neither part is a group, so the second search passes both and
    // ends at the root.
    EXPECT_EQ(path.nearest<Part>(), face.get());
    EXPECT_EQ(path.nearest<Zo::Managed::ManagedGroupEntity>(), &root());

    Zo::ObjectPath same{&root(), body.get(), face.get()};
    EXPECT_TRUE(path.compareOnlyStack(same));
    EXPECT_NE(path, same);

    // An entity that is not on the path changes nothing, whereas null, further down, empties the
    // path.
    EXPECT_FALSE(path.pop_to(Part::make(nullptr).get()));
    EXPECT_EQ(path.size(), 3u);
    EXPECT_TRUE(path.pop_to(body.get()));
    EXPECT_EQ(path.leaf(), body.get());
    EXPECT_FALSE(path.isQualifiedAndPoppable());
    EXPECT_EQ(path.leafClientType(), 0u);
    EXPECT_TRUE(path.pop_to(nullptr));
    EXPECT_TRUE(path.empty());

    Zo::ObjectPath dangling{face.get()};
    face.reset();
    EXPECT_EQ(dangling.leaf(), nullptr) << "a path does not keep its objects alive";
}

} // namespace
} // namespace Test
