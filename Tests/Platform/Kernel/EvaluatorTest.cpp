#include "Platform/Kernel/Evaluation/Evaluator.h"

#include "Platform/Kernel/Evaluation/TapeBuilder.h"
#include "Tests/Platform/Kernel/SphereDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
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
        native.code = std::make_shared<NativeOp::Code>(NativeOp::Code{
            .batch =
                [square, plain = plain](auto in, auto out, std::size_t count) {
                    ++*plain;
                    square(in, out, count, nullptr);
                },
            .bounds =
                [](auto, std::span<orusdk::Interval> out) {
                    out[0] = {0, 1e9};
                },
            .hinted =
                [square, floored = floored](auto in, auto out, std::size_t count, const NativeOp::Hints& hints) {
                    ++*floored;
                    square(in, out, count, hints.floors);
                },
            .hintedBounds =
                [](auto, std::span<orusdk::Interval> out, const NativeOp::BoundsHints& hints) {
                    out[0] = {0, std::max(1e9, hints.floor ? hints.floor->lower : 0.0)};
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

    // Less a constant on its way to the maximum, as a body's distance pushed out is: the floor moves by as much, and
    // the maximum keeps every bit.
    for (const bool less : {true, false}) {
        SquareOfX square;
        TapeBuilder tape;
        const orusdk::Value point = tape.point();
        const Slot costly = tape.native(square.op(point))[0];
        // The floor after the native, and the constant after the floor: both have to be waited for.
        const Slot side = other(tape, point);
        const Slot shifted = less ? tape.sub(costly, tape.constant(0.3)) : tape.add(tape.constant(0.3), costly);
        const Field field{Evaluator(tape.finish(orusdk::Value::scalar(tape.max(shifted, side))))};
        const std::vector<float> values = field.at(points);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const oru::Vec3f& p = points[i];
            const float value = less ? p.x * p.x - 0.3f : 0.3f + p.x * p.x;
            EXPECT_EQ(values[i], std::max(value, p.y + 0.4f * p.x + 0.5f)) << i;
        }
        EXPECT_GT(*square.floored, 0);
        EXPECT_EQ(*square.plain, 0);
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

TEST(Evaluator, GivesADistanceThatTheOutputCanOnlyExceedACeilingBeyondWhichItDoesNotMatter) {
    std::vector<oru::Vec3f> points;
    for (int i = -12; i <= 12; ++i)
        for (int j = -12; j <= 12; ++j)
            points.push_back({0.2f * float(i), 0.2f * float(j), 0.1f});
    const orusdk::LevelReach read{.level = 0.1, .reach = 0.2};
    using Build = std::function<Slot(TapeBuilder&, Slot distance, const orusdk::Value& point)>;
    const auto other = [](TapeBuilder& tape, const orusdk::Value& point) {
        return tape.add(point[1], tape.mul(tape.constant(0.4), point[0]));
    };
    struct Case {
        const char* name;
        Build build;
        std::optional<double> belowOutput; ///< none where no ceiling may be given
    };
    const std::vector<Case> cases{
        {"alone", [](TapeBuilder&, Slot d, const orusdk::Value&) { return d; }, 0.0},
        {"less a constant, in a maximum",
         [&](TapeBuilder& t, Slot d, const orusdk::Value& p) { return t.max(t.sub(d, t.constant(0.5)), other(t, p)); },
         -0.5},
        {"plus a constant, in two maxima",
         [&](TapeBuilder& t, Slot d, const orusdk::Value& p) {
             return t.max(t.add(t.max(d, other(t, p)), t.constant(0.25)), p[2]);
         },
         0.25},
        {"in a minimum", [&](TapeBuilder& t, Slot d, const orusdk::Value& p) { return t.min(d, other(t, p)); }, {}},
        {"used twice",
         [&](TapeBuilder& t, Slot d, const orusdk::Value& p) { return t.add(t.max(d, other(t, p)), d); },
         {}},
        {"subtracted", [](TapeBuilder& t, Slot d, const orusdk::Value&) { return t.sub(t.constant(0.5), d); }, {}},
        {"scaled", [](TapeBuilder& t, Slot d, const orusdk::Value&) { return t.mul(t.constant(2), d); }, {}},
    };
    for (const Case& c : cases) {
        const auto field = [&](bool told) {
            TapeBuilder tape;
            const orusdk::Value point = tape.point();
            const Testing::SphereDistance sphere{.toldItIsADistance = told};
            const Slot d = tape.native(sphere.op(point))[0];
            return std::pair(Evaluator(tape.finish(orusdk::Value::scalar(c.build(tape, d, point)))), sphere);
        };
        const auto [honest, plain] = field(false);
        const auto [sparing, sphere] = field(true);
        std::vector<float> expected(points.size()), values(points.size()), unread(points.size());
        honest.evaluate(points, expected, read);
        sparing.evaluate(points, unread);
        EXPECT_EQ(unread, expected) << c.name;
        EXPECT_EQ(*sphere.leastCeiling, std::numeric_limits<float>::infinity()) << c.name;

        sparing.evaluate(points, values, read);
        if (!c.belowOutput) {
            EXPECT_EQ(values, expected) << c.name;
            EXPECT_EQ(*sphere.spared, 0) << c.name;
            continue;
        }
        // The level, less what the output adds to the distance, plus the reach, and a margin for rounding.
        const double ceiling = read.level - *c.belowOutput + read.reach;
        EXPECT_GE(*sphere.leastCeiling, ceiling) << c.name;
        EXPECT_LT(*sphere.leastCeiling, ceiling + 1e-3) << c.name;
        EXPECT_GT(*sphere.spared, 0) << c.name;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double distance = oru::length(points[i].as<double>()) - 1;
            if (distance <= ceiling)
                ASSERT_EQ(values[i], expected[i]) << c.name << ", point " << i;
            else // the output lies above the level throughout the reach either way
                ASSERT_GE(values[i], read.level + read.reach) << c.name << ", point " << i;
        }
    }
}

} // namespace
