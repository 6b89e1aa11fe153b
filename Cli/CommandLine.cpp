/*
 * Splits the argument list into steps by giving it to one parser after another. Each round looks
 * up the first word among the step kinds, lets a new step declare its options, parses and checks
 * them, and leaves the remaining words to the next round. No step runs here, and the first problem
 * throws, so the caller gets either the whole list or none of it.
 */
#include "Cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <sstream>

namespace Cli {
namespace {

const StepKind* findKind(const std::string& name) {
    const auto& kinds = stepKinds();
    // The pointer leads into the static table of kinds, so it stays valid for the whole run.
    const auto found = std::ranges::find(kinds, name, &StepKind::name);
    return found == kinds.end() ? nullptr : &*found;
}

std::string overview() {
    std::ostringstream text;
    text << "Usage: volfield STEP [OPTIONS] [STEP [OPTIONS] ...]\n\n"
         << "Runs the steps in order on one design. Each step takes the options after it; 'volfield STEP --help'\n"
         << "shows them.\n\nSteps:\n";
    // Summaries start in one column: "open" gets six spaces after it and "selfcheck" one, and a
    // longer name would still get one.
    for (const StepKind& kind : stepKinds())
        text << "  " << kind.name << std::string(10 - std::min<std::size_t>(9, kind.name.size()), ' ') << kind.summary
             << "\n";
    text << "\nExit status: 0 done, 1 a step failed, 2 bad usage, 130 interrupted.\n";
    return text.str();
}

} // namespace

ParsedLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedLine line;
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        line.help = overview();
        return line;
    }
    std::vector<std::string> rest = arguments;
    while (!rest.empty()) {
        const StepKind* kind = findKind(rest.front());
        if (!kind)
            throw UsageError("'" + rest.front() + "' is not a step. Run 'volfield --help' for the steps.");
        // A fresh parser for each step, which stops at the first word that is none of its own: the next step.
        CLI::App app(kind->summary, "volfield " + kind->name);
        app.prefix_command();
        std::unique_ptr<Step> step = kind->make();
        step->configure(app);
        std::vector<std::string> words(rest.begin() + 1, rest.end());
        // CLI11 takes a vector of words last word first, since it pops them from the back.
        std::reverse(words.begin(), words.end());
        try {
            app.parse(words);
        } catch (const CLI::CallForHelp&) {
            line.help = app.help();
            return line;
        } catch (const CLI::ParseError& error) {
            throw UsageError("volfield " + kind->name + ": " + error.what() + ". Run 'volfield " + kind->name +
                             " --help' for its options.");
        }
        if (const std::string problem = step->check(app); !problem.empty())
            throw UsageError("volfield " + kind->name + ": " + problem);
        // For "open a.stl save b.stl" the first round leaves "save b.stl". The step's own name is
        // always dropped, so the list shrinks and the loop ends.
        rest = app.remaining();
        line.steps.push_back(std::move(step));
    }
    return line;
}

} // namespace Cli
