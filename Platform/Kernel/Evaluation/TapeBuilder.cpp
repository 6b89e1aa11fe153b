/*
 * Builds a tape by appending instructions and handing back their positions as slots. An arithmetic
 * term passes through identities, then constant folding, then a lookup among terms already
 * written, and only a new one is appended; natives skip all three. The lookup table holds indices
 * into the tape under construction, so both are given up together when the tape is finished.
 * Operands must be slots from the same builder, because folding reads the instructions behind
 * them.
 */
#include "Platform/Kernel/Evaluation/TapeBuilder.h"

#include "Platform/Kernel/Values/Failure.h"

#include <bit>
#include <cmath>

namespace orusdk {

// Leaves out the native index, which equality does compare: the keys entered in the table here all
// have it at zero.
std::size_t TapeBuilder::Hash::operator()(const Instruction& i) const {
    std::size_t hash = std::size_t(i.op) * 0x9e3779b97f4a7c15ull ^ std::bit_cast<std::uint64_t>(i.constant);
    for (Slot slot : i.args)
        hash = (hash ^ slot) * 0x100000001b3ull;
    return hash;
}

Slot TapeBuilder::constant(double value) {
    // Every slot is single precision: a constant is what its float is.
    Instruction instruction{.op = Op::Constant, .constant = double(float(value))};
    if (const auto found = m_written.find(instruction); found != m_written.end())
        return found->second;
    m_tape.instructions.push_back(instruction);
    // The instruction is already appended, so its slot is the size less one. A NaN constant never
    // equals itself, so each one gets a slot of its own.
    return m_written[instruction] = Slot(m_tape.size() - 1);
}

// The stored constant was rounded to float, so only a value that float holds exactly can match: 0
// and 1 do, 0.1 does not.
bool TapeBuilder::isConstant(Slot slot, double value) const {
    const Instruction& instruction = m_tape.instructions[slot];
    return instruction.op == Op::Constant && instruction.constant == value;
}

std::optional<double> TapeBuilder::fold(Op op, const std::array<Slot, 4>& args) const {
    const auto value = [&](int k) -> std::optional<double> {
        // The op must be tested before the constant is used, since an Output instruction keeps its
        // output index in that field.
        const Instruction& instruction = m_tape.instructions[args[k]];
        return instruction.op == Op::Constant ? std::optional(instruction.constant) : std::nullopt;
    };
    const auto a = value(0);
    const auto b = value(1);
    if (!a)
        return std::nullopt;
    // In float, as the batches would compute it.
    const float x = float(*a);
    // One-operand ops are settled before b is looked at, because their unused b is slot 0, which
    // may or may not be a constant.
    switch (op) {
    case Op::Negate: return -x;
    case Op::Abs: return std::abs(x);
    case Op::Sqrt: return std::sqrt(x);
    case Op::Square: return x * x;
    case Op::Floor: return std::floor(x);
    default: break;
    }
    if (!b)
        return std::nullopt;
    const float y = float(*b);
    switch (op) {
    case Op::Add: return x + y;
    case Op::Subtract: return x - y;
    case Op::Multiply: return x * y;
    case Op::Divide: return x / y;
    default: return std::nullopt;
    }
}

Slot TapeBuilder::op(Op op, Slot a, Slot b, Slot c, Slot d) {
    // Identities that leave the value as it is; they keep a transform of unit scale from costing anything.
    if ((op == Op::Multiply || op == Op::Divide) && isConstant(b, 1))
        return a;
    if (op == Op::Multiply && isConstant(a, 1))
        return b;
    if ((op == Op::Add || op == Op::Subtract) && isConstant(b, 0))
        return a;
    if (op == Op::Add && isConstant(a, 0))
        return b;
    // Sums and products do not depend on the order of their terms, even in float.
    if ((op == Op::Add || op == Op::Multiply) && b < a)
        std::swap(a, b);
    const std::array<Slot, 4> args{a, b, c, d};
    // A result that is infinite or NaN is not folded: 1 / 0 stays a Divide instruction, computed
    // when the tape runs.
    if (const auto folded = fold(op, args); folded && std::isfinite(*folded))
        return constant(*folded);
    const Instruction instruction{.op = op, .args = args};
    if (const auto found = m_written.find(instruction); found != m_written.end())
        return found->second;
    m_tape.instructions.push_back(instruction);
    return m_written[instruction] = Slot(m_tape.size() - 1);
}

std::vector<Slot> TapeBuilder::native(NativeOp native) {
    // Checked before anything is appended, so a refusal leaves the tape as it was. Zero outputs
    // cannot be laid out, as the native's own slot is its first output.
    if (native.inputs.size() > 8 || native.outputs > 8 || native.outputs == 0)
        throw Failure("A node has more pins than the kernel evaluates.");
    const auto first = Slot(m_tape.size());
    m_tape.instructions.push_back({.op = Op::Native, .native = std::uint32_t(m_tape.natives.size())});
    // The outputs must be consecutive: a native at slot 10 with three outputs fills 10, 11 and 12,
    // and the latter two name 10 as their argument.
    for (std::size_t k = 1; k < native.outputs; ++k)
        m_tape.instructions.push_back({.op = Op::Output, .args = {first}, .constant = double(k)});
    std::vector<Slot> outputs;
    for (std::size_t k = 0; k < native.outputs; ++k)
        outputs.push_back(first + Slot(k));
    m_tape.natives.push_back(std::move(native));
    return outputs;
}

Value TapeBuilder::point() {
    const auto axis = [&](Op op) {
        const Instruction instruction{.op = op};
        if (const auto found = m_written.find(instruction); found != m_written.end())
            return found->second;
        m_tape.instructions.push_back(instruction);
        return m_written[instruction] = Slot(m_tape.size() - 1);
    };
    // C++ leaves the order of these three calls open, so use the returned slots and do not assume
    // that x comes first on the tape.
    return Value::vector(axis(Op::X), axis(Op::Y), axis(Op::Z));
}

Tape TapeBuilder::finish(const Value& outputs) {
    m_tape.outputs.assign(outputs.slots.begin(), outputs.slots.begin() + outputs.size);
    // These slots refer to the tape that is about to be moved out, so none may be found again.
    m_written.clear();
    return std::move(m_tape);
}

// Goes by the size of a, so b needs at least as many components; a scalar b would have its unset
// slots read as slot 0.
Value TapeBuilder::add(const Value& a, const Value& b) {
    Value result = a;
    for (std::size_t i = 0; i < a.size; ++i)
        result.slots[i] = add(a[i], b[i]);
    return result;
}

Value TapeBuilder::sub(const Value& a, const Value& b) {
    Value result = a;
    for (std::size_t i = 0; i < a.size; ++i)
        result.slots[i] = sub(a[i], b[i]);
    return result;
}

Value TapeBuilder::scale(const Value& a, Slot factor) {
    Value result = a;
    for (std::size_t i = 0; i < a.size; ++i)
        result.slots[i] = mul(a[i], factor);
    return result;
}

Value TapeBuilder::map(const Value& a, Op unary) {
    Value result = a;
    for (std::size_t i = 0; i < a.size; ++i)
        result.slots[i] = op(unary, a[i]);
    return result;
}

Slot TapeBuilder::dot(const Value& a, const Value& b) {
    Slot sum = mul(a[0], b[0]);
    for (std::size_t i = 1; i < a.size; ++i)
        sum = add(sum, mul(a[i], b[i]));
    return sum;
}

// Constant components fold all the way: (3, 0, 4) gives 9 + 0 + 16 = 25, then the constant 5.
Slot TapeBuilder::length(const Value& a) {
    Slot sum = op(Op::Square, a[0]);
    for (std::size_t i = 1; i < a.size; ++i)
        sum = add(sum, op(Op::Square, a[i]));
    return op(Op::Sqrt, sum);
}

// Takes at most four values, the room in a Value; equal ones share a slot.
Value TapeBuilder::constants(std::initializer_list<double> values) {
    Value result{{}, values.size()};
    std::size_t i = 0;
    for (double value : values)
        result.slots[i++] = constant(value);
    return result;
}

// Rounding down keeps negatives in step: -0.25 gives -0.25 - (-1) = 0.75.
Value TapeBuilder::fraction(const Value& a) {
    return sub(a, map(a, Op::Floor));
}

} // namespace orusdk
