/// Internal to the kernel: gradient and cellular noise. Both are pure functions of the point and the seed, so a
/// seed gives the same noise everywhere and on every thread.
#pragma once

#include "Platform/Kernel/Values/Tensor.h"

#include <array>
#include <cstdint>

namespace orusdk {

struct NoiseSettings {
    double amplitude = 1;
    int octaves = 1;
    double persistence = 0.5;
    std::uint32_t seed = 0;
    /// Lattice cells along each axis after which the noise repeats; 0 for none. Each octave doubles it.
    std::array<int, 3> period{};
};

/// Centred on zero; at most `amplitude` times the sum of the octaves' weights in size.
double perlinNoise(const oru::Vec3d& point, const NoiseSettings& settings);

/// The distance to the `rank`-th nearest feature point (1 to 8), in lattice cells; never negative.
double voronoiNoise(const oru::Vec3d& point, const NoiseSettings& settings, int rank, bool manhattan);

/// The sum of the octaves' weights, which bounds the noise.
double octaveWeight(const NoiseSettings& settings);

} // namespace orusdk
