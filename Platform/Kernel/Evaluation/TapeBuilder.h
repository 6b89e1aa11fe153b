/// Internal to the kernel: writes a tape, sharing every term that it has written before.
#pragma once

#include "Platform/Kernel/Evaluation/Tape.h"
#include "Platform/Kernel/Values/Tensor.h"

#include <array>
#include <optional>
#include <unordered_map>

namespace orusdk {

/// A value of one, three or four slots.
struct Value {
    std::array<Slot, 4> slots{};
    std::size_t size = 1;

    Slot operator[](std::size_t i) const { return slots[i]; }
    static Value scalar(Slot s) { return {{s}, 1}; }
    static Value vector(Slot x, Slot y, Slot z) { return {{x, y, z}, 3}; }
};

class TapeBuilder {
public:
    Slot constant(double value);
    Slot op(Op op, Slot a, Slot b = 0, Slot c = 0, Slot d = 0);
    /// The native's output slots.
    std::vector<Slot> native(NativeOp native);
    /// The point of evaluation.
    Value point();

    Tape finish(const Value& outputs);

    // Shorthands for the arithmetic that the node kinds share.
    Slot add(Slot a, Slot b) { return op(Op::Add, a, b); }
    Slot sub(Slot a, Slot b) { return op(Op::Subtract, a, b); }
    Slot mul(Slot a, Slot b) { return op(Op::Multiply, a, b); }
    Slot min(Slot a, Slot b) { return op(Op::Min, a, b); }
    Slot max(Slot a, Slot b) { return op(Op::Max, a, b); }
    Value add(const Value& a, const Value& b);
    Value sub(const Value& a, const Value& b);
    Value scale(const Value& a, Slot factor);
    Value map(const Value& a, Op unary);
    Slot dot(const Value& a, const Value& b);
    /// Of the whole value, as a vector.
    Slot length(const Value& a);
    Value constants(std::initializer_list<double> values);
    Value constants(const oru::Vec3d& v) { return constants({v.x, v.y, v.z}); }
    /// The fractional part of each component.
    Value fraction(const Value& a);

private:
    bool isConstant(Slot slot, double value) const;
    std::optional<double> fold(Op op, const std::array<Slot, 4>& args) const;

    struct Hash {
        std::size_t operator()(const Instruction& i) const;
    };
    Tape m_tape;
    std::unordered_map<Instruction, Slot, Hash> m_written;
};

} // namespace orusdk
