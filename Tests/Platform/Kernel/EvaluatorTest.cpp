#include "Platform/Kernel/Evaluation/Evaluator.h"

#include "Platform/Kernel/Evaluation/TapeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace {

using orusdk::Evaluator;
using orusdk::NativeOp;
using orusdk::Op;
using orusdk::Slot;
using orusdk::TapeBuilder;

/// A costly value, x squared, that knows how to use a floor, and counts how it was asked.
struct SquareOfX {
    std::shared_ptr<std::atomic<int>> plain = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> floored = std::make_shared<std::atomic<int>>(0);

    NativeOp op(const orusdk::Value& point) const {
        NativeOp native{.inputs = {point[0], point[1], point[2]}};
        auto square = [](std::span<const float* const> in, std::span<float* const> out, std::size_t count,
                         const float* floors) {
            for (std::size_t lane = 0; lane < count; ++lane) {
                const float value = in[0][lane] * in[0][lane];
                // Anything not above the floor will do where the value is not above it either.
                out[0][lane] = floors && value <= floors[lane] ? floors[lane] - 1000 : value;
            }
        };
        native.code = std::make_shared<NativeOp::Code>(
            NativeOp::Code{.batch =
                               [square, plain = plain](auto in, auto out, std::size_t count) {
                                   ++*plain;
                                   square(in, out, count, nullptr);
                               },
                           .bounds =
                               [](auto, std::span<orusdk::Interval> out) {
                                   out[0] = {0, 1e9};
                               },
                           .floored =
                               [square, floored = floored](auto in, auto out, std::size_t count, const float* floors) {
                                   ++*floored;
                                   square(in, out, count, floors);
                               },
                           .flooredBounds =
                               [](auto, std::span<orusdk::Interval> out, const orusdk::Interval& floor) {
                                   out[0] = {0, std::max(1e9, floor.lower)};
                               }});
        return native;
    }
};

struct Field {
    Evaluator evaluator;
    std::vector<float> at(const std::vector<oru::Vec3f>& points) const {
        std::vector<float> values(points.size() * evaluator.components());
        evaluator.evaluate(points, values);
        return values;
    }
};

std::vector<oru::Vec3f> row() {
    std::vector<oru::Vec3f> points;
    for (int i = -40; i <= 40; ++i)
        points.push_back({0.05f * float(i), 0.3f, -0.2f});
    return points;
}

TEST(Evaluator, GivesACostlyValueTheOtherSideOfItsOneMaximumAsAFloorAndKeepsTheMaximum) {
    const std::vector<oru::Vec3f> points = row();
    const auto other = [](TapeBuilder& tape, const orusdk::Value& point) {
        // y + 0.4 x + 0.5, written after the native, so that it has to wait for it.
        return tape.add(tape.add(point[1], tape.mul(tape.constant(0.4), point[0])), tape.constant(0.5));
    };
    const auto expected = [&](const oru::Vec3f& p) { return std::max(p.x * p.x, p.y + 0.4f * p.x + 0.5f); };

    {
        SquareOfX square;
        TapeBuilder tape;
        const orusdk::Value point = tape.point();
        const Slot costly = tape.native(square.op(point))[0];
        const Field field{Evaluator(tape.finish(orusdk::Value::scalar(tape.max(costly, other(tape, point)))))};
        const std::vector<float> values = field.at(points);
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(values[i], expected(points[i])) << i;
        EXPECT_GT(*square.floored, 0);
        EXPECT_EQ(*square.plain, 0);
        // The maximum's bounds take the native's bounds with the floor.
        const orusdk::Interval range = field.evaluator.evaluate_interval({{-2, 0.3, -0.2}, {2, 0.3, -0.2}});
        EXPECT_LE(range.lower, *std::ranges::min_element(values));
        EXPECT_GE(range.upper, 1e9);
    }

    // A second use, or a minimum, would see the value the floor spares: the value is then computed in full.
    for (const bool twice : {true, false}) {
        SquareOfX square;
        TapeBuilder tape;
        const orusdk::Value point = tape.point();
        const Slot costly = tape.native(square.op(point))[0];
        const Slot result =
            twice ? tape.add(tape.max(costly, other(tape, point)), costly) : tape.min(costly, other(tape, point));
        const Field field{Evaluator(tape.finish(orusdk::Value::scalar(result)))};
        const std::vector<float> values = field.at(points);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const oru::Vec3f& p = points[i];
            const float side = p.y + 0.4f * p.x + 0.5f;
            EXPECT_EQ(values[i], twice ? expected(p) + p.x * p.x : std::min(p.x * p.x, side)) << i;
        }
        EXPECT_EQ(*square.floored, 0);
        EXPECT_GT(*square.plain, 0);
    }
}

} // namespace
