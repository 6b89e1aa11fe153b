// The text-command line finds a command by its area and name, and hands it the words after them.
#include "Platform/Host/Commands/TextCommand.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

// Constructing an Echo is enough for the command line to find it; the tests make no call to
// register it.
class Echo final : public Zo::TextCommand {
public:
    Echo() : TextCommand(L"Test", L"Echo", L"Answers with its words.") {}
    Zo::TextCommandResult execute(const Zo::TextCommandParameters& parameters) override {
        std::wstring text;
        // The bar between words shows where each one ends, so a blank left inside a word would be
        // seen.
        for (std::size_t i = 0; i < parameters.parameters(); ++i)
            text += (i ? L"|" : L"") + parameters[i];
        // Keeps a copy, because the test reads the words after the command has returned.
        last = parameters;
        return {Zo::TextCommandResult::eSuccess, text};
    }
    std::optional<Zo::TextCommandParameters> last;
};

TEST(TextCommandLine, RunsTheCommandOfTheAreaWithItsWords) {
    const Zo::TextCommandSubjectArea area(L"Test", L"Commands of the test");
    Echo echo;
    // Blanks before the command, two in a row, a tab and one at the end must produce no empty
    // words.
    const Zo::TextCommandResult result = Zo::TextCommands::run(L"  Test.Echo  one\ttwo 3 ");
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.text, L"one|two|3");
    ASSERT_TRUE(echo.last);
    EXPECT_EQ(echo.last->parameterAsInt(2), 3);
}

TEST(TextCommandLine, RefusesWhatItDoesNotKnow) {
    // The command exists before its area does, and the area is still what is reported as unknown.
    Echo echo;
    // The area is not known while no object of it lives.
    EXPECT_EQ(Zo::TextCommands::run(L"Test.Echo one").text, L"Unknown command area: Test");
    const Zo::TextCommandSubjectArea area(L"Test", L"Commands of the test");
    EXPECT_EQ(Zo::TextCommands::run(L"Test.Ech one").text, L"Unknown command: Test.Ech");
    EXPECT_FALSE(Zo::TextCommands::run(L"TestEcho").succeeded());
    EXPECT_FALSE(Zo::TextCommands::run(L"   ").succeeded());
}

TEST(TextCommandLine, ReadsNumbersAsTheyBegin) {
    // Reading skips a leading blank and stops at the first character that is no digit, so " 12mm"
    // is 12. A word without a number is 0, and one out of range gives the nearest int.
    const Zo::TextCommandParameters words({L"42", L"-7", L" 12mm", L"many", L"99999999999", L"-99999999999"});
    const int expected[] = {42, -7, 12, 0, INT_MAX, INT_MIN};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(words.parameterAsInt(i), expected[i]) << i;
}

} // namespace
