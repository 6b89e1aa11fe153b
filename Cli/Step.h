/// One step of the command line: its options, the check that needs no design, and what it does to the design.
#pragma once

namespace CLI {
class App;
}

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Cli {

class Session;

class Step {
public:
    virtual ~Step() = default;
    /// Declares the step's options and arguments.
    virtual void configure(CLI::App& app) = 0;
    /// What is wrong with the options, for the user; empty when nothing is. Runs before the first step does, while
    /// `parsed`, the parser that `configure` was given, can still say which options the line gave.
    virtual std::string check(const CLI::App& /*parsed*/) const { return {}; }
    /// False when the step failed, having told the user why.
    virtual bool run(Session& session) = 0;
};

/// The number that the whole text writes, finite; none for any other text.
std::optional<double> number(const std::string& text);
/// The number as the user would write it: 0.35, 6, 1e-05.
std::string shortNumber(double value);

/// A kind of step, as the command line names it.
struct StepKind {
    std::string name;
    std::string summary;
    std::function<std::unique_ptr<Step>()> make;
};

/// Every kind of step, in the order that the help lists them.
const std::vector<StepKind>& stepKinds();

} // namespace Cli
