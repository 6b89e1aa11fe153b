#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

/// Tolerant comparisons, and the hashes that designs store.
namespace Zo::Utility {

inline constexpr double kTolerance = 1e-10;

inline bool essentiallyZero(double value) {
    return std::abs(value) <= kTolerance;
}
inline bool essentiallyEqual(double a, double b) {
    return std::abs(a - b) <= kTolerance;
}
inline bool essentiallyLessThan(double a, double b) {
    return a < b - kTolerance;
}
inline bool essentiallyGreaterThan(double a, double b) {
    return a > b + kTolerance;
}

// Stored in designs: changing either function orphans the references of every saved model.
namespace HashUtil {

/// 64-bit FNV-1a.
constexpr std::uint64_t hash(std::string_view bytes) {
    std::uint64_t result = 0xcbf29ce484222325;
    for (const char byte : bytes)
        result = (result ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
    return result;
}

/// Folds a value into a running hash, with the constants of MurmurHash2.
constexpr std::uint64_t combine(std::uint64_t running, std::uint64_t value) {
    constexpr std::uint64_t kMultiplier = 0xc6a4a7935bd1e995;
    value *= kMultiplier;
    value = (value ^ (value >> 47)) * kMultiplier;
    return (running ^ value) * kMultiplier + 0xe6546b64;
}

} // namespace HashUtil
} // namespace Zo::Utility
