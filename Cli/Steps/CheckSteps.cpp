/*
 * Three steps that run what the add-in has registered with the host and turn its answers into
 * results, messages and a success flag. None touches the design directly: the self-checks, the
 * validation and the text commands are reached through the host's registries, which are filled
 * once the session has loaded the add-in. A false return ends the run, so each failure is told to
 * the user first.
 */
#include "Cli/Steps/CheckSteps.h"

#include "Cli/Session.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Commands/TextCommand.h"
#include "Platform/Host/Testing/UnitTest.h"
#include "Platform/Host/Testing/Validation.h"

#include <CLI/CLI.hpp>

namespace Cli {
namespace {

class SelfCheckStep final : public Step {
public:
    void configure(CLI::App&) override {}

    // All checks have run before the first line is printed. The ok and FAILED lines go to standard
    // output, and the failed expressions, exceptions and the closing count to standard error.
    bool run(Session& session) override {
        std::size_t failed = 0;
        const auto results = Zo::UnitTest::runAll(L"VolField");
        for (const Zo::UnitTest::Result& result : results) {
            if (result.passed()) {
                session.result("ok      " + result.test->name());
                continue;
            }
            ++failed;
            session.result("FAILED  " + result.test->name());
            for (const Zo::UnitTest::Failure& failure : result.failures)
                session.message("  " + failure.file + ":" + std::to_string(failure.line) + ": " + failure.expression);
            if (!result.exception.empty())
                session.message("  threw: " + result.exception);
        }
        // An empty list counts as a failure. Otherwise a run that checked nothing would end with
        // status 0.
        if (results.empty()) {
            session.message("the add-in registered no self-checks.");
            return false;
        }
        if (failed)
            session.message(std::to_string(failed) + " of " + std::to_string(results.size()) + " self-checks failed.");
        return failed == 0;
    }
};

class ValidateStep final : public Step {
public:
    void configure(CLI::App& app) override {
        app.add_option("name", m_name, "the reference's name: NAME.xml in the folder")->required();
        // The parameters are the words of the form KEY=VALUE that follow the name; the first other word is the next
        // step.
        app.validate_positionals();
        // A CLI11 validator returns the error text, or an empty string to accept the word:
        // "resolution=30" passes, while "save" is refused and so left for the next step.
        const CLI::Validator keyValue(
            [](std::string& word) { return word.find('=') == std::string::npos ? "not KEY=VALUE" : std::string(); },
            "KEY=VALUE");
        app.add_option("parameters", m_parameters, "resolution=N (20) and bins=N (20)")->check(keyValue);
        app.add_option("--dir", m_directory, "the folder of references and results")->capture_default_str();
    }

    std::string check(const CLI::App&) const override {
        // Either kind of slash is refused, so "refs/cube" must be given as "cube --dir refs".
        if (m_name.find_first_of("/\\") != std::string::npos)
            return "the name '" + m_name + "' is a plain file name; give the folder with --dir.";
        // The folder must exist before the first step runs; a relative one is taken from the
        // current folder.
        if (!std::filesystem::is_directory(m_directory))
            return "there is no folder '" + m_directory + "' for the references; make it, or give another with --dir.";
        return {};
    }

    bool run(Session& session) override {
        const auto* validation = Zo::Test::Validation::ValidationDef::find("VolumetricModelSampling");
        if (!validation) {
            session.message("the add-in registered no sampling validation.");
            return false;
        }
        // The validation takes its name and parameters as one list with the name first: "cube
        // resolution=30" becomes those two words in that order.
        std::vector<std::wstring> words{Zo::ToIString(m_name)};
        for (const std::string& parameter : m_parameters)
            words.push_back(Zo::ToIString(parameter));
        // The folder is a setting of the validator, not an argument of the run, so it is set
        // before each run, and a later step with another --dir gets its own.
        Zo::Test::TestValidator::setDirectory(m_directory);
        Zo::Status status;
        validation->run(Zo::TextCommandParameters(words), status);
        if (!status.isOk()) {
            session.message("the validation of '" + m_name + "' failed: " + Session::textOf(status));
            return false;
        }
        // The order of these tests matters. A status that is not ok has returned above; one that
        // is ok but carries entries means that a reference was recorded; one without entries means
        // agreement.
        if (!status.entries().empty()) {
            session.message(Session::textOf(status));
            session.result("validate: recorded " + m_name + ".xml");
            return true;
        }
        session.result("validate: " + m_name + " agrees with its reference");
        return true;
    }

private:
    std::string m_name;
    std::vector<std::string> m_parameters;
    std::string m_directory = ".";
};

/// One line of the add-in's text commands, on the design's first body unless another is selected.
class CommandStep final : public Step {
public:
    void configure(CLI::App& app) override {
        // The whole command is one argument, so one with spaces needs quotes in the shell.
        // Unquoted, its second word would be taken for the next step.
        app.add_option("TEXT", m_line, "the command line, such as \"Volumetric.Query getResolution\"")->required();
    }

    bool run(Session& session) override {
        // The answer's text serves both outcomes: it is the reason when the command failed and the
        // result when it succeeded.
        const Zo::TextCommandResult answer = Zo::TextCommands::run(Zo::ToIString(m_line));
        if (!answer.succeeded()) {
            session.message("the command '" + m_line + "' failed: " + Zo::toUtf8(answer.text));
            return false;
        }
        session.result(Zo::toUtf8(answer.text));
        return true;
    }

private:
    std::string m_line;
};

} // namespace

std::unique_ptr<Step> makeCommandStep() {
    return std::make_unique<CommandStep>();
}
std::unique_ptr<Step> makeSelfCheckStep() {
    return std::make_unique<SelfCheckStep>();
}
std::unique_ptr<Step> makeValidateStep() {
    return std::make_unique<ValidateStep>();
}

} // namespace Cli
