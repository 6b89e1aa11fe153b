/// Internal to the kernel: a compiled field, as a flat list of instructions over single-number slots.
///
/// Slot i holds the value of instruction i, so the list is in order of dependence and needs no registers. A vector
/// is three slots and a colour four. What is not plain arithmetic (noise, mappings, outside geometry) is a native
/// instruction: a function over a whole batch, with a rule for intervals, set up once at compile time.
#pragma once

#include "Platform/Kernel/Values/OruInterval.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orusdk {

enum class Op : std::uint8_t {
    Constant,
    X,
    Y,
    Z,
    Add,
    Subtract,
    Multiply,
    Divide,
    Negate,
    Min,
    Max,
    Abs,
    Sqrt,
    Square,
    Floor,
    Ceil,
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Atan2,
    Exp,
    Log,
    Power,
    Select, ///< args[2] where args[0] < args[1], else args[3]; a NaN test takes the else branch.
    Native, ///< Runs `natives[native]`, whose outputs fill this slot and the `Output` slots after it.
    Output, ///< Filled by the native instruction before it.
};

using Slot = std::uint32_t;

struct Instruction {
    Op op = Op::Constant;
    std::array<Slot, 4> args{};
    double constant = 0;
    std::uint32_t native = 0;

    bool operator==(const Instruction&) const = default;
};

using Interval = OruInterval<1>;

struct NativeOp {
    /// Reads `inputs.size()` rows and writes `outputs` rows of `count` values each. Called from many threads.
    using Batch = std::function<void(std::span<const float* const> in, std::span<float* const> out, std::size_t count)>;
    /// Bounds the outputs over the inputs' intervals.
    using Bounds = std::function<void(std::span<const Interval> in, std::span<Interval> out)>;

    /// What a native may be told of how its value is used, so that it can spare work that would not change what the
    /// caller sees.
    struct Hints {
        /// Where its one use is the larger of its value and another: the other, lane by lane. Wherever its value
        /// would not exceed the floor, it may write any value that does not exceed it, for the maximum is the floor
        /// either way. Null for none.
        const float* floors = nullptr;
        /// Wherever its value would exceed the ceiling, it may write any value not below it: the caller then sees
        /// only that the field lies above its level there. Infinite for none.
        float ceiling = std::numeric_limits<float>::infinity();
    };
    /// The batch given hints; elsewhere it writes its value. What the caller sees comes out the same to the bit, at
    /// the price of far less work where the value is costly and seldom matters.
    using HintedBatch = std::function<void(std::span<const float* const> in, std::span<float* const> out,
                                           std::size_t count, const Hints& hints)>;

    /// Hints for bounds over a box, as the batch above has them.
    struct BoundsHints {
        /// Where the native would not exceed the floor's least value anywhere in the box, its bounds may be any that
        /// do not exceed it either. Null for none.
        const Interval* floor = nullptr;
        /// The caller needs no lower bound above this, nor any upper bound where the lower one lies above it: there
        /// the output lies above its level throughout the box. Infinite for none.
        double ceiling = std::numeric_limits<double>::infinity();
    };
    using HintedBounds =
        std::function<void(std::span<const Interval> in, std::span<Interval> out, const BoundsHints& hints)>;

    /// What the native runs, shared by every tape made from the same compilation, so that copying a tape for a box
    /// never copies a client's callback.
    struct Code {
        Batch batch;
        Bounds bounds;
        std::shared_ptr<const void> keepAlive;
        /// Both or neither: none where the native has no use for hints.
        HintedBatch hinted;
        HintedBounds hintedBounds;
        /// How fast the value can change, at most, as the point moves: between two points it changes by no more
        /// than this times their distance. Infinite where the native promises nothing.
        double lipschitz = std::numeric_limits<double>::infinity();
    };

    std::vector<Slot> inputs;
    std::size_t outputs = 1;
    std::shared_ptr<const Code> code;
    /// Equal keys compute the same function. Empty for a client's callback, which may change at any time.
    std::string key;
};

struct Tape {
    std::vector<Instruction> instructions;
    std::vector<NativeOp> natives;
    std::vector<Slot> outputs; ///< The field's components.

    std::size_t size() const { return instructions.size(); }
};

/// Calls `read` with each slot that the instruction reads.
template <class Read>
void forEachRead(const Tape& tape, const Instruction& instruction, Read read) {
    switch (instruction.op) {
    case Op::Constant:
    case Op::X:
    case Op::Y:
    case Op::Z: break;
    case Op::Output: read(instruction.args[0]); break;
    case Op::Native:
        for (const Slot input : tape.natives[instruction.native].inputs)
            read(input);
        break;
    default:
        for (const Slot arg : instruction.args)
            read(arg);
    }
}

/// Runs the arithmetic of one instruction over `count` lanes, with the widest SIMD that the machine has.
void runArithmetic(const Instruction& instruction, float* out, std::span<const float* const> args, std::size_t count);

/// One instruction of a tape, and for a native that takes hints, where they come from.
struct Step {
    Slot instruction;
    /// The slot that holds its floor.
    std::optional<Slot> floor;
    /// The constant added to the native's value on its way to the maximum, if any: its floor is then the maximum's
    /// other side less this, rounded down.
    double floorShift = 0;
    /// Where the native's value reaches the tape's one output only through maxima and added constants: the output is
    /// at least the value plus this.
    std::optional<double> belowOutput;
};

/// The order in which to run a tape: the order of its slots, except that a native that can use a floor, and whose
/// one use is a maximum, or the addition of a constant whose one use is a maximum, waits until the maximum's other side
/// is filled and is then given it as its floor; the addition waits with it.
std::vector<Step> scheduleTape(const Tape& tape);

/// Bounds every slot over the box that the intervals of x, y and z span, running the tape in the order of `steps`.
/// Given the level that the caller compares the output with, a native that the output can only exceed need not bound
/// itself tightly where it keeps the output above the level.
std::vector<Interval> evaluateIntervals(const Tape& tape, std::span<const Step> steps, const Interval& x,
                                        const Interval& y, const Interval& z,
                                        std::optional<double> level = std::nullopt);

/// The tape over a box whose slots have the given ranges, without the sides of minima, maxima and choices that
/// cannot win there; none if no side can be left out.
std::optional<Tape> specializeTape(const Tape& tape, const std::vector<Interval>& ranges);

} // namespace orusdk
