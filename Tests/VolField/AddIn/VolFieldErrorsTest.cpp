/*
 * Checks how an error code becomes a message: through a table of codes, string keys and English
 * texts, with one general text for a code that the table lacks. The string table outlives a single
 * test, so the test that changes an entry sets it again at its end.
 */
#include "VolField/AddIn/VolFieldErrors.h"

#include "Platform/Host/Base/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(VolFieldErrors, EveryCodeHasItsOwnMessage) {
    std::set<std::wstring> messages;
    for (const ZaVF::ErrorText& text : ZaVF::errorTexts()) {
        const std::wstring message = ZaVF::volFieldCodeToMessage(text.code);
        EXPECT_EQ(message, ZaVF::localizedString("ZaVolField", text.key, text.english)) << text.code;
        // The set merges equal texts: if two codes shared a message, it would end with 25 entries,
        // not 26.
        messages.insert(message);
    }
    EXPECT_EQ(ZaVF::errorTexts().size(), 26u);
    EXPECT_EQ(messages.size(), 26u);
    EXPECT_EQ(ZaVF::volFieldCodeToMessage(ZaVF::ErrorCode::EnvironmentNotSupported),
              L"The environment does not support volumetric models.");
}

TEST(VolFieldErrors, UnknownCodesGetTheGeneralTextReadAnewEachTime) {
    for (const char* code : {"VF_NO_SUCH_CODE", "vf_model_no_scene_node", ""})
        EXPECT_EQ(ZaVF::volFieldCodeToMessage(code), L"Volumetric modeling operation failed.") << code;

    // Changed after the first lookups, so a message kept from them would show here.
    Zo::StringTable::setLocalizedString("ZaVolField", "VolFieldUnknownError", L"Volumenmodellierung fehlgeschlagen.");
    EXPECT_EQ(ZaVF::volFieldCodeToMessage("VF_NO_SUCH_CODE"), L"Volumenmodellierung fehlgeschlagen.");
    Zo::StringTable::setLocalizedString("ZaVolField", "VolFieldUnknownError", L"Volumetric modeling operation failed.");
}

TEST(VolFieldErrors, TheMessageToMeshNotValidIsReadUnderItsMisspelledKey) {
    const auto texts = ZaVF::errorTexts();
    const auto found = std::ranges::find(texts, std::string_view(ZaVF::ErrorCode::VolModelToMeshNotValid),
                                         [](const ZaVF::ErrorText& text) { return std::string_view(text.code); });
    ASSERT_NE(found, texts.end());
    EXPECT_STREQ(found->key, "VolumetricModelToMeshNotVald");
}

} // namespace
