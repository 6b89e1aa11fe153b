#include "Platform/Kernel/Evaluation/Evaluator.h"

#include "Platform/Kernel/Evaluation/Tape.h"
#include "Platform/Kernel/Values/Failure.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace orusdk {
namespace {

/// Lanes of a batch: a whole number of the widest vectors, and few enough that a tape's rows stay in the cache.
constexpr std::size_t kLanes = 128;

/// Above this many values a grid is refused rather than attempted.
constexpr std::size_t kMaxGridValues = std::size_t(1) << 31;

/// The value of a native above which it no longer matters to a caller that reads the output as `read` says: the
/// output, at least the value plus `belowOutput`, then lies above the level wherever the reach gets to, as the value
/// changes by at most `lipschitz` times the way. With a margin for the rounding of the arithmetic in between.
float ceilingOf(const LevelReach& read, double belowOutput, double lipschitz) {
    const double spread = lipschitz * read.reach;
    const double ceiling =
        read.level - belowOutput + spread + (1e-3 * spread + 1e-5 * (1 + std::abs(read.level) + std::abs(belowOutput)));
    if (!std::isfinite(ceiling))
        return std::numeric_limits<float>::infinity();
    return std::nextafter(float(ceiling), std::numeric_limits<float>::infinity());
}

/// Runs the tape over up to `kLanes` points, leaving every slot's row in `rows`.
void runBatch(const Tape& tape, std::span<const Step> steps, std::span<const oru::Vec3f> points,
              std::vector<float>& rows, const LevelReach* read) {
    const std::size_t count = points.size();
    // Grows once per thread and tape size, never per sample.
    if (rows.size() < tape.size() * kLanes)
        rows.resize(tape.size() * kLanes);
    const auto row = [&](Slot slot) { return rows.data() + slot * kLanes; };
    std::array<const float*, 8> arguments{};
    std::array<float*, 8> results{};
    for (const Step& step : steps) {
        const Slot i = step.instruction;
        const Instruction& instruction = tape.instructions[i];
        float* out = row(i);
        switch (instruction.op) {
        case Op::Constant: std::fill_n(out, kLanes, float(instruction.constant)); break;
        case Op::X:
        case Op::Y:
        case Op::Z: {
            const int axis = int(instruction.op) - int(Op::X);
            for (std::size_t lane = 0; lane < count; ++lane)
                out[lane] = points[lane][axis];
            std::fill(out + count, out + kLanes, 0.0f);
            break;
        }
        case Op::Output: break;
        case Op::Native: {
            const NativeOp& native = tape.natives[instruction.native];
            // The compiler gives no native more than eight inputs or outputs.
            for (std::size_t k = 0; k < native.inputs.size(); ++k)
                arguments[k] = row(native.inputs[k]);
            for (std::size_t k = 0; k < native.outputs; ++k)
                results[k] = row(Slot(i + k));
            const std::span<const float* const> in{arguments.data(), native.inputs.size()};
            const std::span<float* const> outs{results.data(), native.outputs};
            NativeOp::Hints hints;
            // The maximum's other side less what is added to the native's value, rounded down, so that the addition
            // of the floor itself keeps to the other side.
            std::array<float, kLanes> shifted;
            if (step.floor && step.floorShift == 0) {
                hints.floors = row(*step.floor);
            } else if (step.floor) {
                const float* floors = row(*step.floor);
                for (std::size_t lane = 0; lane < count; ++lane) {
                    const double floor = double(floors[lane]) - step.floorShift;
                    const float narrowed = float(floor);
                    shifted[lane] = double(narrowed) > floor
                                        ? std::nextafter(narrowed, -std::numeric_limits<float>::infinity())
                                        : narrowed;
                }
                hints.floors = shifted.data();
            }
            if (read && step.belowOutput)
                hints.ceiling = ceilingOf(*read, *step.belowOutput, native.code->lipschitz);
            if (hints.floors || hints.ceiling != std::numeric_limits<float>::infinity())
                native.code->hinted(in, outs, count, hints);
            else
                native.code->batch(in, outs, count);
            break;
        }
        default: {
            for (std::size_t k = 0; k < instruction.args.size(); ++k)
                arguments[k] = row(instruction.args[k]);
            runArithmetic(instruction, out, {arguments.data(), instruction.args.size()}, count);
        }
        }
    }
}

/// Where the native's value reaches the tape's one output only through maxima and added constants, each its one
/// use: what the output is at least, less the value.
std::optional<double> belowOutput(const Tape& tape, Slot native, std::span<const std::uint32_t> uses,
                                  std::span<const Slot> user) {
    if (tape.outputs.size() != 1)
        return std::nullopt;
    const auto constant = [&](Slot slot) -> std::optional<double> {
        const Instruction& instruction = tape.instructions[slot];
        return instruction.op == Op::Constant ? std::optional(instruction.constant) : std::nullopt;
    };
    double below = 0;
    for (Slot at = native;; at = user[at]) {
        if (uses[at] != 1)
            return std::nullopt;
        if (user[at] == tape.size())
            return below;
        const Instruction& next = tape.instructions[user[at]];
        const Slot other = next.args[0] == at ? next.args[1] : next.args[0];
        if (next.op == Op::Max)
            continue;
        if (next.op == Op::Add && constant(other))
            below += *constant(other);
        else if (next.op == Op::Subtract && next.args[0] == at && constant(other))
            below -= *constant(other);
        else
            return std::nullopt;
    }
}

} // namespace

// Being the native's only use, the maximum's other side cannot depend on it.
std::vector<Step> scheduleTape(const Tape& tape) {
    const std::size_t size = tape.size();
    std::vector<Step> steps(size);
    for (Slot i = 0; i < size; ++i)
        steps[i].instruction = i;
    // A tape is narrowed for every part of a grid that it is sampled over: most have no native that takes hints.
    if (std::ranges::none_of(tape.natives, [](const NativeOp& native) { return bool(native.code->hinted); }))
        return steps;

    std::vector<std::uint32_t> uses(size, 0);
    std::vector<Slot> user(size, 0);
    for (Slot i = 0; i < size; ++i)
        forEachRead(tape, tape.instructions[i], [&](Slot slot) {
            ++uses[slot];
            user[slot] = i;
        });
    for (const Slot output : tape.outputs) {
        ++uses[output];
        user[output] = Slot(size); // no instruction
    }

    // The natives that wait, with the slots they wait for.
    std::vector<std::pair<Slot, Slot>> waiting;
    for (Slot i = 0; i < size; ++i) {
        const Instruction& instruction = tape.instructions[i];
        if (instruction.op != Op::Native)
            continue;
        const NativeOp& native = tape.natives[instruction.native];
        if (native.outputs != 1 || !native.code->hinted)
            continue;
        steps[i].belowOutput = belowOutput(tape, i, uses, user);
        if (uses[i] != 1 || user[i] == size || !native.code->hintedBounds)
            continue;
        // A constant added on the way, as where a body's distance is pushed out before it bounds a lattice, moves the
        // floor by as much.
        Slot toMaximum = i, addend = i;
        double shift = 0;
        if (const Instruction& added = tape.instructions[user[i]];
            (added.op == Op::Add || (added.op == Op::Subtract && added.args[0] == i)) && uses[user[i]] == 1 &&
            user[user[i]] != size) {
            const Slot other = added.args[0] == i ? added.args[1] : added.args[0];
            if (other != i && tape.instructions[other].op == Op::Constant) {
                // As the tape has the constant: in `float`.
                const double constant = float(tape.instructions[other].constant);
                shift = added.op == Op::Add ? constant : -constant;
                toMaximum = user[i];
                addend = other;
            }
        }
        const Instruction& maximum = tape.instructions[user[toMaximum]];
        if (maximum.op != Op::Max)
            continue;
        const Slot floor = maximum.args[0] == toMaximum ? maximum.args[1] : maximum.args[0];
        steps[i].floor = floor;
        steps[i].floorShift = shift;
        if (floor > i) {
            waiting.emplace_back(floor, i);
            // The addition waits for its constant too, which may come after the floor.
            if (toMaximum != i)
                waiting.emplace_back(std::max(floor, addend), toMaximum);
        }
    }
    if (waiting.empty())
        return steps;
    // Each native, then its addition, runs once what it waits for is filled.
    std::ranges::sort(waiting);
    std::vector<bool> waits(size, false);
    for (const auto& [floor, slot] : waiting)
        waits[slot] = true;
    std::vector<Step> ordered;
    ordered.reserve(size);
    auto next = waiting.begin();
    for (Slot i = 0; i < size; ++i) {
        if (!waits[i])
            ordered.push_back(steps[i]);
        for (; next != waiting.end() && next->first == i; ++next)
            ordered.push_back(steps[next->second]);
    }
    return ordered;
}

struct Evaluator::Program {
    Tape tape;
    std::vector<Step> steps;
};

Evaluator::Evaluator(Tape tape) {
    std::vector<Step> steps = scheduleTape(tape);
    m_program = std::make_shared<const Program>(Program{std::move(tape), std::move(steps)});
}

const Tape& Evaluator::tape() const {
    return m_program->tape;
}

std::size_t Evaluator::components() const {
    return m_program->tape.outputs.size();
}

void Evaluator::evaluate(std::span<const oru::Vec3f> points, std::span<float> values) const {
    evaluate(points, values, nullptr);
}

void Evaluator::evaluate(std::span<const oru::Vec3f> points, std::span<float> values, const LevelReach& read) const {
    evaluate(points, values, &read);
}

void Evaluator::evaluate(std::span<const oru::Vec3f> points, std::span<float> values, const LevelReach* read) const {
    thread_local std::vector<float> rows;
    const std::size_t width = components();
    for (std::size_t start = 0; start < points.size(); start += kLanes) {
        const auto batch = points.subspan(start, std::min(kLanes, points.size() - start));
        runBatch(m_program->tape, m_program->steps, batch, rows, read);
        for (std::size_t c = 0; c < width; ++c) {
            const float* row = rows.data() + m_program->tape.outputs[c] * kLanes;
            for (std::size_t lane = 0; lane < batch.size(); ++lane)
                values[(start + lane) * width + c] = row[lane];
        }
    }
}

oru::Vec4d Evaluator::evaluate_4d(const oru::Vec3d& point) const {
    const oru::Vec3f at = point.as<float>();
    std::array<float, 4> values{};
    evaluate({&at, 1}, {values.data(), components()});
    return {values[0], values[1], values[2], values[3]};
}

Interval Evaluator::evaluate_interval(const OruBBox<double>& box, std::size_t component) const {
    if (!box.isValid() || component >= components())
        return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    return intervals(box)[m_program->tape.outputs[component]];
}

Interval Evaluator::evaluate_interval(const OruBBox<double>& box, const LevelReach& read) const {
    if (!box.isValid() || components() != 1)
        return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    return intervals(box, read)[m_program->tape.outputs[0]];
}

std::vector<Interval> Evaluator::intervals(const OruBBox<double>& box) const {
    return evaluateIntervals(m_program->tape, m_program->steps, {box.minP().x, box.maxP().x},
                             {box.minP().y, box.maxP().y}, {box.minP().z, box.maxP().z});
}

std::vector<Interval> Evaluator::intervals(const OruBBox<double>& box, const LevelReach& read) const {
    return evaluateIntervals(m_program->tape, m_program->steps, {box.minP().x, box.maxP().x},
                             {box.minP().y, box.maxP().y}, {box.minP().z, box.maxP().z}, read.level);
}

Result<std::vector<float>> Evaluator::sample(const BoxWithGrid& grid) const {
    const int nx = grid.counts()[0], ny = grid.counts()[1], nz = grid.counts()[2];
    if (!grid.box().isValid())
        return {Outcome::failure("The grid's box is empty or not finite.")};
    if (nx < 1 || ny < 1 || nz < 1)
        return {Outcome::failure("The grid has no points.")};
    const std::size_t layer = std::size_t(nx) * std::size_t(ny);
    if (double(layer) * nz * components() > double(kMaxGridValues))
        return {Outcome::failure("The grid is too large to sample.")};
    return attempt([&] {
        std::vector<float> values(layer * nz * components());
        tbb::parallel_for(0, nz, [&](int z) {
            std::vector<oru::Vec3f> points;
            points.reserve(layer);
            for (int y = 0; y < ny; ++y)
                for (int x = 0; x < nx; ++x)
                    points.push_back(grid.point({x, y, z}).as<float>());
            evaluate(points, {values.data() + z * layer * components(), layer * components()});
        });
        return values;
    });
}

bool Evaluator::is_same_field(const Evaluator& other) const {
    const Tape& a = m_program->tape;
    const Tape& b = other.m_program->tape;
    if (a.instructions != b.instructions || a.outputs != b.outputs || a.natives.size() != b.natives.size())
        return false;
    for (std::size_t i = 0; i < a.natives.size(); ++i)
        if (a.natives[i].key.empty() || a.natives[i].key != b.natives[i].key)
            return false;
    return true;
}

} // namespace orusdk
