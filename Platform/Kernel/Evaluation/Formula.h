/// A formula of a node's property, parsed into terms. Internal to the kernel: the tape compiles it.
#pragma once

#include "Platform/Kernel/Values/Outcome.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orusdk {

enum class FormulaFunction : std::uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Negate,
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Atan2,
    Sqrt,
    Abs,
    Exp,
    Log,
    Floor,
    Ceil,
    Min,
    Max,
    Norm,
    Select,
};

struct Formula {
    struct Term {
        enum class Kind : std::uint8_t { Number, Variable, Call } kind = Kind::Number;
        double number = 0;
        int variable = 0; ///< The position of its letter among the formula's variables.
        FormulaFunction function = FormulaFunction::Add;
        std::vector<std::uint32_t> arguments; ///< Indices of earlier terms.
    };

    /// Each argument comes before the call that uses it; the last term is the value.
    std::vector<Term> terms;

    /// `variables` holds a letter for each variable, "xyz" for example. Refuses what does not parse, unknown
    /// names, a wrong number of arguments and nesting deeper than a person would write.
    static Result<Formula> parse(std::string_view text, std::string_view variables);
};

} // namespace orusdk
