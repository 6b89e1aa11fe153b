// volfield: runs the steps of its command line, in order, on one design. See docs/command-line.md.
#include "Cli/CommandLine.h"
#include "Cli/Session.h"

#include <iostream>

namespace {

enum ExitStatus { Done = 0, StepFailed = 1, BadUsage = 2, Interrupted = 130 };

} // namespace

int main(int argc, char** argv) {
    // The whole line is checked before the first step runs.
    Cli::ParsedLine line;
    try {
        line = Cli::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Cli::UsageError& error) {
        std::cerr << error.what() << std::endl;
        return BadUsage;
    }
    if (line.help) {
        std::cout << *line.help;
        return Done;
    }
    try {
        Cli::Session session;
        for (const auto& step : line.steps) {
            const bool done = step->run(session);
            // A step that Ctrl-C stopped fails as well: the run ends as interrupted.
            if (Cli::Session::interrupted()) {
                session.message("interrupted; no file is left half written.");
                return Interrupted;
            }
            if (!done)
                return StepFailed;
        }
    } catch (const std::exception& error) {
        std::cerr << "volfield: " << error.what() << std::endl;
        return StepFailed;
    }
    return Done;
}
