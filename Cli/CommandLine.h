/// The command line as a list of steps, each parsed by a parser of its own.
#pragma once

#include "Cli/Step.h"

#include <optional>

namespace Cli {

struct ParsedLine {
    std::vector<std::unique_ptr<Step>> steps;
    /// Set when the line asked for help, which is then all there is to print.
    std::optional<std::string> help;
};

/// Throws `UsageError` with a message for the user when the line is not a list of steps with sound options.
ParsedLine parseCommandLine(const std::vector<std::string>& arguments);

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace Cli
