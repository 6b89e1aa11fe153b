#include "VolField/OruInterop/ReferenceKeys.h"

#include <gtest/gtest.h>

namespace {

using namespace ZaVF;

// The keys that saved designs hold: these values may never change.
TEST(ReferenceKeys, AreThoseThatSavedDesignsHold) {
    ReferenceKeys::Guid guid;
    for (std::uint8_t byte = 0; byte < 16; ++byte)
        guid[byte] = byte;
    EXPECT_EQ(ReferenceKeys::guidHash(guid), 0x8295fcbbe1b0e3b1u);
    EXPECT_EQ(ReferenceKeys::ofEntity(guid, 1, 42, 8, 0), 0xa15537781cc0fe25u);
    const std::uint64_t occurrenceThenComponent[] = {7, 9};
    EXPECT_EQ(ReferenceKeys::ofOccurrence(guid, 1, occurrenceThenComponent), 0x63f8d7a13014ae9fu);

    // A face is not its body, and another document is another key.
    EXPECT_NE(ReferenceKeys::ofEntity(guid, 1, 42, 8, 3), ReferenceKeys::ofEntity(guid, 1, 42, 8, 0));
    guid[15] = 0;
    EXPECT_NE(ReferenceKeys::ofEntity(guid, 1, 42, 8, 0), 0xa15537781cc0fe25u);
}

} // namespace
