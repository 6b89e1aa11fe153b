/*
 * Turns the text of a formula into a flat list of terms by recursive descent. Sums read products,
 * products read signed operands, and those read powers, numbers, names and brackets, so the order
 * of the calls sets the precedence. Operands are pushed before the call that uses them and are
 * passed around as indices into the list, which leaves the value of the whole formula in the last
 * term. A failure is thrown from any depth with its position and becomes a failed outcome in
 * `parse`.
 */
#include "Platform/Kernel/Evaluation/Formula.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

namespace orusdk {
namespace {

/// Deep enough for any formula a person writes; shallow enough that the recursive parser cannot exhaust the stack.
constexpr int kMaxDepth = 200;

// The argument count is checked while a call is parsed, so code that walks the terms can index the
// arguments without counting them again.
struct NamedFunction {
    std::string_view name;
    FormulaFunction function;
    int arguments; ///< -1 for one or more.
};

// Names match exactly, case included. `pow` gives the same kind of term as the operator `^`.
constexpr std::array kFunctions{
    NamedFunction{"sin", FormulaFunction::Sin, 1},     NamedFunction{"cos", FormulaFunction::Cos, 1},
    NamedFunction{"tan", FormulaFunction::Tan, 1},     NamedFunction{"asin", FormulaFunction::Asin, 1},
    NamedFunction{"acos", FormulaFunction::Acos, 1},   NamedFunction{"atan", FormulaFunction::Atan, 1},
    NamedFunction{"atan2", FormulaFunction::Atan2, 2}, NamedFunction{"sqrt", FormulaFunction::Sqrt, 1},
    NamedFunction{"abs", FormulaFunction::Abs, 1},     NamedFunction{"exp", FormulaFunction::Exp, 1},
    NamedFunction{"log", FormulaFunction::Log, 1},     NamedFunction{"floor", FormulaFunction::Floor, 1},
    NamedFunction{"ceil", FormulaFunction::Ceil, 1},   NamedFunction{"pow", FormulaFunction::Power, 2},
    NamedFunction{"min", FormulaFunction::Min, -1},    NamedFunction{"max", FormulaFunction::Max, -1},
    NamedFunction{"norm", FormulaFunction::Norm, -1},  NamedFunction{"select", FormulaFunction::Select, 4},
};

// Serves a single parse: it holds views of both strings, which must outlive it, and `run` moves
// its terms out.
class Parser {
public:
    struct Error {
        std::string reason;
    };

    Parser(std::string_view text, std::string_view variables) : m_text(text), m_variables(variables) {}

    Formula run() {
        expression(0);
        skipBlanks();
        // An expression stops at the first character it cannot use, so leftovers show up here:
        // "2x" reads the 2 and then fails on the x.
        if (m_position != m_text.size())
            fail("unexpected text");
        return std::move(m_formula);
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw Error{"The formula \"" + std::string(m_text) + "\" does not parse: " + what + " at character " +
                    std::to_string(m_position + 1) + "."};
    }

    void skipBlanks() {
        // `isspace` is undefined for a negative char, which a byte outside ASCII can be, hence the
        // cast.
        while (m_position < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_position])))
            ++m_position;
    }

    // Blanks are skipped even when the character does not match, so callers can try several
    // operators in turn.
    bool accept(char character) {
        skipBlanks();
        if (m_position < m_text.size() && m_text[m_position] == character) {
            ++m_position;
            return true;
        }
        return false;
    }

    std::uint32_t push(Formula::Term term) {
        m_formula.terms.push_back(std::move(term));
        return std::uint32_t(m_formula.terms.size() - 1);
    }

    std::uint32_t call(FormulaFunction function, std::vector<std::uint32_t> arguments) {
        Formula::Term term{.kind = Formula::Term::Kind::Call, .function = function};
        term.arguments = std::move(arguments);
        return push(std::move(term));
    }

    std::uint32_t number(double value) { return push({.kind = Formula::Term::Kind::Number, .number = value}); }

    // A pair of brackets costs four levels, through `expression`, `product`, `unary` and
    // `primary`, so 49 nested pairs pass and 50 fail.
    void enter(int depth) const {
        if (depth > kMaxDepth)
            fail("nested too deeply");
    }

    std::uint32_t expression(int depth) {
        enter(depth);
        std::uint32_t left = product(depth + 1);
        // Folding into `left` groups from the left, so 8-3-2 is (8-3)-2 = 3. A long sum stays at
        // one depth, however many operands it has.
        for (;;) {
            if (accept('+'))
                left = call(FormulaFunction::Add, {left, product(depth + 1)});
            else if (accept('-'))
                left = call(FormulaFunction::Subtract, {left, product(depth + 1)});
            else
                return left;
        }
    }

    std::uint32_t product(int depth) {
        enter(depth);
        std::uint32_t left = unary(depth + 1);
        for (;;) {
            if (accept('*'))
                left = call(FormulaFunction::Multiply, {left, unary(depth + 1)});
            else if (accept('/'))
                left = call(FormulaFunction::Divide, {left, unary(depth + 1)});
            else
                return left;
        }
    }

    /// A sign binds less tightly than a power: -2^2 is -4.
    std::uint32_t unary(int depth) {
        enter(depth);
        if (accept('-'))
            return call(FormulaFunction::Negate, {unary(depth + 1)});
        if (accept('+'))
            return unary(depth + 1);
        const std::uint32_t base = primary(depth + 1);
        // The exponent is read by `unary`, so it may carry a sign, as in 2^-1, and powers group
        // from the right: 2^3^2 is 2^9 = 512.
        if (accept('^'))
            return call(FormulaFunction::Power, {base, unary(depth + 1)});
        return base;
    }

    std::uint32_t primary(int depth) {
        enter(depth);
        skipBlanks();
        if (accept('(')) {
            const std::uint32_t inner = expression(depth + 1);
            if (!accept(')'))
                fail("a missing ')'");
            return inner;
        }
        if (m_position >= m_text.size())
            fail("a missing operand");
        const char first = m_text[m_position];
        if (std::isdigit(static_cast<unsigned char>(first)) || first == '.')
            return parseNumber();
        if (std::isalpha(static_cast<unsigned char>(first)) || first == '_')
            return name(depth);
        fail("an unexpected character");
    }

    /// `from_chars` reads the same text the same way under every locale.
    std::uint32_t parseNumber() {
        double value = 0;
        const char* begin = m_text.data() + m_position;
        const auto [end, error] = std::from_chars(begin, m_text.data() + m_text.size(), value);
        // A lone "." is refused, and so is 1e400, which a double cannot hold. The position has not
        // moved yet, so the message points at the start of the number.
        if (error != std::errc() || !std::isfinite(value))
            fail("a bad number");
        m_position += end - begin;
        return number(value);
    }

    std::uint32_t name(int depth) {
        const std::size_t start = m_position;
        while (m_position < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_position])) || m_text[m_position] == '_'))
            ++m_position;
        const std::string_view word = m_text.substr(start, m_position - start);
        // A word before a bracket is taken as a function, even with blanks between, ahead of
        // constants and variables. So "x(2)" fails as an unknown function and is not read as a
        // product.
        if (accept('('))
            return function(word, depth);
        if (word == "pi")
            return number(std::numbers::pi);
        if (word == "pi2")
            return number(2 * std::numbers::pi);
        if (word.size() == 1) {
            // The index follows the order of the letters: with "xyz", y is variable 1.
            if (const std::size_t index = m_variables.find(word[0]); index != std::string_view::npos)
                return push({.kind = Formula::Term::Kind::Variable, .variable = int(index)});
        }
        fail("the unknown name \"" + std::string(word) + "\"");
    }

    std::uint32_t function(std::string_view word, int depth) {
        const auto* named = std::find_if(kFunctions.begin(), kFunctions.end(),
                                         [&](const NamedFunction& candidate) { return candidate.name == word; });
        if (named == kFunctions.end())
            fail("the unknown function \"" + std::string(word) + "\"");
        std::vector<std::uint32_t> arguments;
        // A bracket that closes at once leaves no arguments, which the count below refuses for
        // every function in the table.
        if (!accept(')')) {
            do
                arguments.push_back(expression(depth + 1));
            while (accept(','));
            if (!accept(')'))
                fail("a missing ')'");
        }
        const bool counted = named->arguments < 0 ? !arguments.empty() : int(arguments.size()) == named->arguments;
        if (!counted)
            fail("a wrong number of arguments to \"" + std::string(word) + "\"");
        return call(named->function, std::move(arguments));
    }

    std::string_view m_text;
    std::string_view m_variables;
    std::size_t m_position = 0;
    Formula m_formula;
};

} // namespace

// The parser's exceptions end here, so the caller only has to look at the outcome.
Result<Formula> Formula::parse(std::string_view text, std::string_view variables) {
    try {
        return {Outcome(), Parser(text, variables).run()};
    } catch (const std::bad_alloc&) {
        return {Outcome::failure("There is not enough memory to parse a formula.")};
    } catch (const Parser::Error& error) {
        return {Outcome::failure(error.reason)};
    }
}

} // namespace orusdk
