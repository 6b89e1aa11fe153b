/// The distance to a sphere as a native value, for the kernel's tests of what its hints let a native spare.
#pragma once

#include "Platform/Kernel/Evaluation/TapeBuilder.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

namespace Testing {

/// The signed distance to the sphere of `radius` about the origin, which changes no faster than the point moves. Told
/// of it, it takes every liberty that its hints allow: below a floor it writes far below it, above a ceiling the
/// ceiling itself. Not told, it has no hints and always writes the distance.
struct SphereDistance {
    double radius = 1;
    bool toldItIsADistance = true;
    /// The least ceiling it was given, and how many values it wrote in its place.
    std::shared_ptr<std::atomic<float>> leastCeiling =
        std::make_shared<std::atomic<float>>(std::numeric_limits<float>::infinity());
    std::shared_ptr<std::atomic<int>> spared = std::make_shared<std::atomic<int>>(0);

    orusdk::NativeOp op(const orusdk::Value& point) const {
        orusdk::NativeOp native{.inputs = {point[0], point[1], point[2]}};
        const auto distance = [r = radius](std::span<const float* const> in, std::size_t lane) {
            return float(std::sqrt(double(in[0][lane]) * in[0][lane] + double(in[1][lane]) * in[1][lane] +
                                   double(in[2][lane]) * in[2][lane]) -
                         r);
        };
        const auto code = std::make_shared<orusdk::NativeOp::Code>(
            orusdk::NativeOp::Code{.batch =
                                       [distance](auto in, auto out, std::size_t count) {
                                           for (std::size_t lane = 0; lane < count; ++lane)
                                               out[0][lane] = distance(in, lane);
                                       },
                                   .bounds =
                                       [](auto, std::span<orusdk::Interval> out) {
                                           out[0] = {-1e9, 1e9};
                                       }});
        native.code = code;
        if (!toldItIsADistance)
            return native;
        code->lipschitz = 1;
        code->hintedBounds = [](auto, std::span<orusdk::Interval> out, const orusdk::NativeOp::BoundsHints&) {
            out[0] = {-1e9, 1e9};
        };
        code->hinted = [distance, least = leastCeiling, spared = spared](auto in, auto out, std::size_t count,
                                                                         const orusdk::NativeOp::Hints& hints) {
            float seen = least->load();
            while (hints.ceiling < seen && !least->compare_exchange_weak(seen, hints.ceiling)) {
            }
            for (std::size_t lane = 0; lane < count; ++lane) {
                const float value = distance(in, lane);
                if (value > hints.ceiling) {
                    out[0][lane] = hints.ceiling;
                    ++*spared;
                } else if (hints.floors && value <= hints.floors[lane]) {
                    out[0][lane] = hints.floors[lane] - 1000;
                } else {
                    out[0][lane] = value;
                }
            }
        };
        return native;
    }
};

} // namespace Testing
