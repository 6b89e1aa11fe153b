/*
 * Checks Base64 in both directions on short texts, and how decoding ends on irregular input.
 */
#include "Platform/Host/Base/Base64.h"

#include <gtest/gtest.h>

namespace {

// Char values above 0x7f, as in the \xff\xfe vector, become the bytes 255 and 254 here.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe", "//4="},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Zo::Base64::encodeBase64(bytesOf(plain)), encoded);
        EXPECT_EQ(Zo::Base64::decodeBase64(encoded), bytesOf(plain)) << encoded;
    }
}

TEST(Base64, DecodesUpToTheFirstForeignCharacterAndSkipsWhiteSpace) {
    EXPECT_EQ(Zo::Base64::decodeBase64("Zm9v\nYmFy"), bytesOf("foobar"));
    // Bad input is not reported as an error: the caller gets the bytes decoded so far, so damage
    // shows only as a shorter result.
    EXPECT_EQ(Zo::Base64::decodeBase64("Zm9v!YmFy"), bytesOf("foo"));
    EXPECT_EQ(Zo::Base64::decodeBase64("Zm9vY"), bytesOf("foo")) << "a single character carries no byte";
    EXPECT_EQ(Zo::Base64::decodeBase64("Zg==Zm8="), bytesOf("f")) << "padding ends the text";
}

} // namespace
