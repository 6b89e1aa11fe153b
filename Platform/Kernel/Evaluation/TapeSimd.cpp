// The arithmetic of the tape over a batch of lanes, compiled for each SIMD target; Highway picks the best that the
// machine offers when it first runs.
#include "Platform/Kernel/Evaluation/Tape.h"

// Highway includes this file once for each target; the order of these lines is its protocol.
// clang-format off
#undef HWY_TARGET_INCLUDE
// foreach_target includes the file named here again for each further target, so the path must
// follow this file if it moves.
#define HWY_TARGET_INCLUDE "Platform/Kernel/Evaluation/TapeSimd.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>
// clang-format on

#include <cmath>

// Code from here to HWY_AFTER_NAMESPACE is compiled with the current target's instructions.
// HWY_NAMESPACE has another name in each pass, which keeps the copies of RunArithmetic apart.
HWY_BEFORE_NAMESPACE();
namespace orusdk {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

/// Rows hold a whole number of vectors, so the last vector of a batch may read and write past `count`.
template <class Function>
void lanes(std::size_t count, Function&& function) {
    // The vector length depends on the target, so it is asked for and never assumed. With 8 lanes
    // and a count of 10 the function runs at 0 and 8, and the second run touches elements 8 to 15.
    const hn::ScalableTag<float> d;
    for (std::size_t i = 0; i < count; i += hn::Lanes(d))
        function(d, i);
}

// Calls the function once per element and stays within count. Functions of one argument get 0 as
// their second, so that they and the binary ones share one signature.
template <class Function>
void scalar(float* out, std::span<const float* const> args, std::size_t count, Function&& function) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = function(args[0][i], args.size() > 1 ? args[1][i] : 0.0f);
}

void RunArithmetic(const Instruction& instruction, float* out, std::span<const float* const> args, std::size_t count) {
    const float* a = args.size() > 0 ? args[0] : nullptr;
    const float* b = args.size() > 1 ? args[1] : nullptr;
// The expression is pasted into the lambda, where it can use d and x. The macro ends in a bare
// return that the semicolon at the call completes, so a case using it needs no break.
#define VF_UNARY(expression)                                                                                           \
    lanes(count, [&](auto d, std::size_t i) {                                                                          \
        const auto x = hn::LoadU(d, a + i);                                                                            \
        hn::StoreU(expression, d, out + i);                                                                            \
    });                                                                                                                \
    return
// As VF_UNARY, with the second argument's lanes as y; only operations with two arguments may use
// it, since b is null otherwise.
#define VF_BINARY(expression)                                                                                          \
    lanes(count, [&](auto d, std::size_t i) {                                                                          \
        const auto x = hn::LoadU(d, a + i);                                                                            \
        const auto y = hn::LoadU(d, b + i);                                                                            \
        hn::StoreU(expression, d, out + i);                                                                            \
    });                                                                                                                \
    return
    switch (instruction.op) {
    case Op::Add: VF_BINARY(hn::Add(x, y));
    case Op::Subtract: VF_BINARY(hn::Sub(x, y));
    case Op::Multiply: VF_BINARY(hn::Mul(x, y));
    case Op::Divide: VF_BINARY(hn::Div(x, y));
    // Operand order decides ties and not-a-number lanes: a failed comparison keeps x. So the
    // minimum of not-a-number and 1 is not a number, while that of 1 and not-a-number is 1. The
    // maximum follows the same rule.
    case Op::Min: VF_BINARY(hn::IfThenElse(hn::Lt(y, x), y, x));
    case Op::Max: VF_BINARY(hn::IfThenElse(hn::Lt(x, y), y, x));
    case Op::Negate: VF_UNARY(hn::Neg(x));
    case Op::Abs: VF_UNARY(hn::Abs(x));
    case Op::Sqrt: VF_UNARY(hn::Sqrt(x));
    case Op::Square: VF_UNARY(hn::Mul(x, x));
    case Op::Floor: VF_UNARY(hn::Floor(x));
    case Op::Ceil: VF_UNARY(hn::Ceil(x));
    case Op::Sin: VF_UNARY(hn::Sin(d, x));
    case Op::Cos: VF_UNARY(hn::Cos(d, x));
    case Op::Select:
        lanes(count, [&](auto d, std::size_t i) {
            // Strictly less picks the third argument; equal or not-a-number lanes take the fourth.
            // The interval rule and specializeTape decide by the same comparison, so a change here
            // must be made there too.
            const auto mask = hn::Lt(hn::LoadU(d, args[0] + i), hn::LoadU(d, args[1] + i));
            hn::StoreU(hn::IfThenElse(mask, hn::LoadU(d, args[2] + i), hn::LoadU(d, args[3] + i)), d, out + i);
        });
        return;
    // From here on the standard library computes one element at a time, unlike the sine and cosine
    // above, which use Highway's vector versions.
    case Op::Tan: return scalar(out, args, count, [](float x, float) { return std::tan(x); });
    case Op::Asin: return scalar(out, args, count, [](float x, float) { return std::asin(x); });
    case Op::Acos: return scalar(out, args, count, [](float x, float) { return std::acos(x); });
    case Op::Atan: return scalar(out, args, count, [](float x, float) { return std::atan(x); });
    // The first argument is y and the second x: 1 and 0 give pi / 2.
    case Op::Atan2: return scalar(out, args, count, [](float y, float x) { return std::atan2(y, x); });
    case Op::Exp: return scalar(out, args, count, [](float x, float) { return std::exp(x); });
    case Op::Log: return scalar(out, args, count, [](float x, float) { return std::log(x); });
    case Op::Power: return scalar(out, args, count, [](float x, float y) { return std::pow(x, y); });
    // Leaves out as it was for operations that are not arithmetic, such as constants, coordinates
    // and natives.
    default: return;
    }
#undef VF_UNARY
#undef VF_BINARY
}

} // namespace HWY_NAMESPACE
} // namespace orusdk
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orusdk {

// Builds the table of the per-target copies that HWY_DYNAMIC_DISPATCH indexes. It stands under
// HWY_ONCE because the table and the function below may be defined in one pass only.
HWY_EXPORT(RunArithmetic);

void runArithmetic(const Instruction& instruction, float* out, std::span<const float* const> args, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(RunArithmetic)(instruction, out, args, count);
}

} // namespace orusdk
#endif
