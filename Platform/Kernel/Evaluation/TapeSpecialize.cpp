// A tape for one box: where intervals show which side of a minimum, maximum or choice wins throughout the box,
// the other side is left out, and so is everything that only it needed.
#include "Platform/Kernel/Evaluation/Tape.h"

#include <optional>

namespace orusdk {

std::optional<Tape> specializeTape(const Tape& tape, const std::vector<Interval>& ranges) {
    const std::size_t size = tape.size();
    std::vector<Slot> alias(size);
    bool changed = false;
    for (Slot i = 0; i < size; ++i) {
        alias[i] = i;
        const Instruction& instruction = tape.instructions[i];
        const auto arg = [&](int k) { return alias[instruction.args[k]]; };
        const auto& a = ranges[instruction.args[0]];
        const auto& b = ranges[instruction.args[1]];
        switch (instruction.op) {
        case Op::Min:
            if (a.upper < b.lower)
                alias[i] = arg(0);
            else if (b.upper < a.lower)
                alias[i] = arg(1);
            break;
        case Op::Max:
            if (a.lower > b.upper)
                alias[i] = arg(0);
            else if (b.lower > a.upper)
                alias[i] = arg(1);
            break;
        case Op::Select:
            if (a.upper < b.lower)
                alias[i] = arg(2);
            else if (a.lower >= b.upper)
                alias[i] = arg(3);
            break;
        default: break;
        }
        changed = changed || alias[i] != i;
    }
    if (!changed)
        return std::nullopt;

    // What the outputs still need, from the last instruction back.
    std::vector<bool> live(size, false);
    for (Slot output : tape.outputs)
        live[alias[output]] = true;
    for (std::size_t i = size; i-- > 0;) {
        if (!live[i])
            continue;
        // Only minima, maxima and choices are aliased, never the native that an output slot reads.
        forEachRead(tape, tape.instructions[i], [&](Slot slot) { live[alias[slot]] = true; });
    }
    // A native's outputs stay together behind it.
    for (std::size_t i = 0; i < size; ++i)
        if (tape.instructions[i].op == Op::Native && live[i])
            for (std::size_t k = i + 1; k < size && tape.instructions[k].op == Op::Output; ++k)
                live[k] = true;

    Tape result;
    std::vector<Slot> renamed(size, 0);
    for (Slot i = 0; i < size; ++i) {
        if (!live[i] || alias[i] != i)
            continue;
        Instruction instruction = tape.instructions[i];
        const auto rename = [&](Slot slot) { return renamed[alias[slot]]; };
        if (instruction.op == Op::Native) {
            NativeOp native = tape.natives[instruction.native];
            for (Slot& input : native.inputs)
                input = rename(input);
            instruction.native = std::uint32_t(result.natives.size());
            result.natives.push_back(std::move(native));
        } else if (instruction.op != Op::Constant && !(instruction.op >= Op::X && instruction.op <= Op::Z)) {
            for (Slot& arg : instruction.args)
                arg = rename(arg);
        }
        renamed[i] = Slot(result.instructions.size());
        result.instructions.push_back(instruction);
    }
    for (Slot output : tape.outputs)
        result.outputs.push_back(renamed[alias[output]]);
    return result;
}

} // namespace orusdk
