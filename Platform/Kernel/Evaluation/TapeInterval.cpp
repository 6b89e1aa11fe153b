// Interval arithmetic over the tape, in double precision. Each rule gives a range that holds every value of the
// operation over its arguments' ranges; the batches, in float, may stray from it by their rounding only.
#include "Platform/Kernel/Evaluation/Tape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orusdk {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The answer where a rule can give no bound. It stays correct but costs precision: in
// specializeTape an unbounded range never lets a minimum or maximum drop a side, as both
// comparisons there are strict.
constexpr Interval kEverything{-kInfinity, kInfinity};

// Takes the ends in either order, so a falling function needs no special case. A not-a-number end
// gives the unbounded range, because std::min and std::max would keep or lose it depending on
// argument order.
Interval hull(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return kEverything;
    return {std::min(a, b), std::max(a, b)};
}

Interval hull(std::initializer_list<double> values) {
    // Starts as the empty interval, upper below lower, so the first value sets both ends.
    Interval result{kInfinity, -kInfinity};
    for (double value : values) {
        if (std::isnan(value))
            return kEverything;
        result = {std::min(result.lower, value), std::max(result.upper, value)};
    }
    return result;
}

// Both ends count as inside. If an end is not a number the comparison fails and the answer is
// false; callers then reach hull, which turns such ends into kEverything.
bool contains(const Interval& range, double value) {
    return range.lower <= value && value <= range.upper;
}

Interval multiply(const Interval& a, const Interval& b) {
    // Zero times infinity is taken as zero: an unbounded range of a factor that is surely zero stays zero.
    const auto times = [](double x, double y) { return x == 0 || y == 0 ? 0.0 : x * y; };
    // A product over two ranges takes its extremes at the corners, but the signs decide which
    // ones: {-1, 2} times {3, 4} has the corners -3, -4, 6 and 8, giving {-4, 8}.
    return hull({times(a.lower, b.lower), times(a.lower, b.upper), times(a.upper, b.lower), times(a.upper, b.upper)});
}

Interval divide(const Interval& a, const Interval& b) {
    // A divisor range that touches zero, even at one end, has quotients without limit. Past this
    // test both ends share a sign, so the reciprocal swaps them: {1, 2} / {4, 8} becomes {1, 2}
    // times {0.125, 0.25}, which is {0.125, 0.5}.
    if (contains(b, 0))
        return kEverything;
    return multiply(a, {1 / b.upper, 1 / b.lower});
}

// Tighter than multiply(a, a), which treats its factors as independent: {-3, 2} gives {0, 9} here
// but {-6, 9} there.
Interval square(const Interval& a) {
    if (contains(a, 0))
        return {0, std::max(a.lower * a.lower, a.upper * a.upper)};
    return hull(a.lower * a.lower, a.upper * a.upper);
}

/// Sine over a range: the ends, and every peak and trough that falls inside.
Interval sine(const Interval& a) {
    // The test is negated so that infinite and not-a-number widths also land here, as do ranges of
    // a full period or more. The loop below therefore runs over a few values of k at most.
    if (!(a.upper - a.lower < 2 * std::numbers::pi))
        return {-1, 1};
    Interval result = hull(std::sin(a.lower), std::sin(a.upper));
    // Peaks and troughs lie at pi / 2 + k pi: peaks for even k, troughs for odd k.
    const double first = std::ceil((a.lower - std::numbers::pi / 2) / std::numbers::pi);
    // For {1, 2}, first is 0 and the peak at 1.571 lies inside, so upper becomes 1 while lower
    // stays sin(1), about 0.841.
    for (double k = first; std::numbers::pi / 2 + k * std::numbers::pi <= a.upper; ++k) {
        if (std::fmod(std::abs(k), 2) == 0)
            result.upper = 1;
        else
            result.lower = -1;
    }
    return {std::max(-1.0, result.lower), std::min(1.0, result.upper)};
}

// Holds for functions that only rise or only fall over the range, since just the two ends are
// computed.
Interval monotone(const Interval& a, double (*function)(double)) {
    return hull(function(a.lower), function(a.upper));
}

Interval power(const Interval& base, const Interval& exponent) {
    const double n = exponent.lower;
    // Only a constant, whole, non-negative exponent is handled here, where negative bases are
    // allowed too. Even powers fold the base about zero: {-3, 2} squared runs from 0 to 3 in size,
    // giving {0, 9}. Odd powers keep rising, so {-2, 3} cubed gives {-8, 27}.
    if (n == exponent.upper && n == std::round(n) && n >= 0) {
        if (std::fmod(n, 2) == 0) {
            const double low = contains(base, 0) ? 0 : std::min(std::abs(base.lower), std::abs(base.upper));
            const double high = std::max(std::abs(base.lower), std::abs(base.upper));
            return {std::pow(low, n), std::pow(high, n)};
        }
        return hull(std::pow(base.lower, n), std::pow(base.upper, n));
    }
    // With a positive base the power is monotone in each argument, so the corners hold the
    // extremes: {2, 3} to the {-1, 2} has 0.5, 4, 0.333 and 9, giving {0.333, 9}.
    if (base.lower > 0)
        return hull({std::pow(base.lower, exponent.lower), std::pow(base.lower, exponent.upper),
                     std::pow(base.upper, exponent.lower), std::pow(base.upper, exponent.upper)});
    return kEverything;
}

Interval arithmetic(const Instruction& instruction, const std::vector<Interval>& slots) {
    // Both references are taken before the operation is known, so args[1] must name a valid slot
    // even for operations with one argument.
    const Interval& a = slots[instruction.args[0]];
    const Interval& b = slots[instruction.args[1]];
    switch (instruction.op) {
    case Op::Add: return hull(a.lower + b.lower, a.upper + b.upper);
    case Op::Subtract: return hull(a.lower - b.upper, a.upper - b.lower);
    case Op::Multiply: return multiply(a, b);
    case Op::Divide: return divide(a, b);
    case Op::Negate: return {-a.upper, -a.lower};
    case Op::Min: return {std::min(a.lower, b.lower), std::min(a.upper, b.upper)};
    case Op::Max: return {std::max(a.lower, b.lower), std::max(a.upper, b.upper)};
    case Op::Abs:
        return contains(a, 0) ? Interval{0, std::max(-a.lower, a.upper)} : hull(std::abs(a.lower), std::abs(a.upper));
    // A range partly below zero counts from zero up. That matters for results that cannot be
    // negative, as widened may have moved their lower end slightly below zero.
    case Op::Sqrt: return a.upper < 0 ? kEverything : Interval{std::sqrt(std::max(0.0, a.lower)), std::sqrt(a.upper)};
    case Op::Square: return square(a);
    case Op::Floor: return monotone(a, std::floor);
    case Op::Ceil: return monotone(a, std::ceil);
    case Op::Sin: return sine(a);
    // Uses cos(x) = sin(x + pi / 2), so the search for peaks lives in one place.
    case Op::Cos: return sine({a.lower + std::numbers::pi / 2, a.upper + std::numbers::pi / 2});
    case Op::Atan: return monotone(a, std::atan);
    case Op::Asin: return {std::asin(std::clamp(a.lower, -1.0, 1.0)), std::asin(std::clamp(a.upper, -1.0, 1.0))};
    // The arc cosine falls, so the upper end of the argument gives the lower end of the result.
    case Op::Acos: return {std::acos(std::clamp(a.upper, -1.0, 1.0)), std::acos(std::clamp(a.lower, -1.0, 1.0))};
    case Op::Atan2: return {-std::numbers::pi, std::numbers::pi};
    case Op::Exp: return monotone(a, std::exp);
    case Op::Log: return a.lower > 0 ? monotone(a, std::log) : kEverything;
    case Op::Power: return power(a, b);
    case Op::Select: {
        const Interval& threshold = slots[instruction.args[1]];
        const Interval& below = slots[instruction.args[2]];
        const Interval& above = slots[instruction.args[3]];
        // The batch takes the third argument where a < threshold and the fourth otherwise,
        // equality included. Hence this test is strict and the next is not: {2, 3} against {1, 2}
        // is surely above.
        if (a.upper < threshold.lower)
            return below;
        if (a.lower >= threshold.upper)
            return above;
        return {std::min(below.lower, above.lower), std::max(below.upper, above.upper)};
    }
    default: return kEverything;
    }
}

/// A rounded float may stray by a few units in the last place from the exact value; widen to hold it. An end that is
/// unbounded widens nothing at the other end.
Interval widened(const Interval& range) {
    if (std::isnan(range.lower) || std::isnan(range.upper))
        return kEverything;
    const auto size = [](double end) { return std::isfinite(end) ? std::abs(end) : 0.0; };
    // The larger finite end sets the slack for both: {-2, 5} widens by about 5e-6. The constant
    // term still widens {0, 0}, where the relative part is zero.
    const double slack = 1e-6 * std::max(size(range.lower), size(range.upper)) + 1e-30;
    return {range.lower - slack, range.upper + slack};
}

} // namespace

// Steps must come in an order that computes arguments before their readers. The result is indexed
// by tape slot, not by step, and slots that no step reaches keep their default interval.
std::vector<Interval> evaluateIntervals(const Tape& tape, std::span<const Step> steps, const Interval& x,
                                        const Interval& y, const Interval& z, std::optional<double> level) {
    std::vector<Interval> slots(tape.size());
    // Each native must fit these buffers: at most eight inputs and eight outputs.
    std::array<Interval, 8> in{};
    std::array<Interval, 8> out{};
    for (const Step& step : steps) {
        const Slot i = step.instruction;
        const Instruction& instruction = tape.instructions[i];
        switch (instruction.op) {
        case Op::Constant: slots[i] = {instruction.constant, instruction.constant}; break;
        case Op::X: slots[i] = x; break;
        case Op::Y: slots[i] = y; break;
        case Op::Z: slots[i] = z; break;
        // Already written: the native ahead of it filled the slots i + k for all its outputs.
        case Op::Output: break;
        case Op::Native: {
            const NativeOp& native = tape.natives[instruction.native];
            for (std::size_t k = 0; k < native.inputs.size(); ++k)
                in[k] = slots[native.inputs[k]];
            // Outputs that the native leaves alone read as unbounded, not as values left by an
            // earlier native.
            std::fill(out.begin(), out.end(), kEverything);
            const std::span<const Interval> inputs{in.data(), native.inputs.size()};
            NativeOp::BoundsHints hints;
            // A floor moved by a constant bounds nothing here: boxes keep to the maximum's own bounds.
            if (step.floor && step.floorShift == 0)
                hints.floor = &slots[*step.floor];
            // Turns the limit on the tape's output into one on this native: level 2 with
            // belowOutput 0.5 gives a ceiling of 1.5.
            if (level && step.belowOutput)
                hints.ceiling = *level - *step.belowOutput;
            if (hints.floor || std::isfinite(hints.ceiling))
                native.code->hintedBounds(inputs, {out.data(), native.outputs}, hints);
            else
                native.code->bounds(inputs, {out.data(), native.outputs});
            for (std::size_t k = 0; k < native.outputs; ++k)
                slots[i + k] = widened(out[k]);
            break;
        }
        default: slots[i] = widened(arithmetic(instruction, slots));
        }
    }
    return slots;
}

} // namespace orusdk
