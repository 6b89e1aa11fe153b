/*
 * Computes gradient and cellular noise on an integer lattice as a sum of octaves. Both public
 * noise functions go through `fractal`, which gives each octave a scaled point, a matching period
 * and its own seed; the octave then hashes the wrapped indices of the cells around the point. No
 * state is kept between calls. `octaveWeight` steps through the same weights as `fractal` to bound
 * its sum, so the two loops must change together.
 */
#include "Platform/Kernel/Evaluation/Noise.h"

#include <algorithm>
#include <cmath>

namespace orusdk {
namespace {

// Folds the coordinates in one after another, so their order matters. The arithmetic is unsigned,
// where overflow and negative indices wrap by definition. Changing a constant or shift changes the
// noise of existing seeds.
std::uint32_t hash(std::int64_t x, std::int64_t y, std::int64_t z, std::uint32_t seed) {
    std::uint64_t h = seed * 0x9e3779b97f4a7c15ull;
    for (std::int64_t v : {x, y, z}) {
        h ^= std::uint64_t(v) + 0x7f4a7c159e3779b9ull + (h << 6) + (h >> 2);
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    return std::uint32_t(h >> 32);
}

/// A lattice index, wrapped into the period where there is one.
std::int64_t wrap(std::int64_t index, int period) {
    if (period <= 0)
        return index;
    // The remainder takes the sign of the index, so -1 with period 4 gives -1 and is moved up to
    // 3.
    const std::int64_t r = index % period;
    return r < 0 ? r + period : r;
}

// Its first and second derivatives vanish at 0 and 1, so neighbouring cells join smoothly.
double fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double gradientDot(std::uint32_t h, double x, double y, double z) {
    // Twelve directions to the edges' midpoints of a cube.
    switch (h % 12) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return -y + z;
    case 10: return y - z;
    default: return -y - z;
    }
}

double perlinOctave(const oru::Vec3d& p, const std::array<int, 3>& period, std::uint32_t seed) {
    // Floor, not truncation, keeps the fraction in range for negative points: -0.25 lies in cell
    // -1 with fraction 0.75.
    const std::array<double, 3> floors{std::floor(p.x), std::floor(p.y), std::floor(p.z)};
    const std::array<double, 3> f{p.x - floors[0], p.y - floors[1], p.z - floors[2]};
    double corners[8];
    for (int c = 0; c < 8; ++c) {
        // The bits of c select the corner: 5 means dx = 1, dy = 0, dz = 1. The interpolation below
        // depends on this order, pairing corners that differ in x first.
        const int dx = c & 1, dy = (c >> 1) & 1, dz = (c >> 2) & 1;
        const std::uint32_t h =
            hash(wrap(std::int64_t(floors[0]) + dx, period[0]), wrap(std::int64_t(floors[1]) + dy, period[1]),
                 wrap(std::int64_t(floors[2]) + dz, period[2]), seed);
        corners[c] = gradientDot(h, f[0] - dx, f[1] - dy, f[2] - dz);
    }
    const double u = fade(f[0]), v = fade(f[1]), w = fade(f[2]);
    const auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    const double x00 = lerp(corners[0], corners[1], u), x10 = lerp(corners[2], corners[3], u);
    const double x01 = lerp(corners[4], corners[5], u), x11 = lerp(corners[6], corners[7], u);
    // Gradient noise of this kind stays within one in size; the clamp makes that a promise for the intervals.
    return std::clamp(lerp(lerp(x00, x10, v), lerp(x01, x11, v), w), -1.0, 1.0);
}

double voronoiOctave(const oru::Vec3d& p, const std::array<int, 3>& period, std::uint32_t seed, int rank,
                     bool manhattan) {
    const std::array<double, 3> floors{std::floor(p.x), std::floor(p.y), std::floor(p.z)};
    std::array<double, 27> distances;
    int count = 0;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::int64_t cx = std::int64_t(floors[0]) + dx, cy = std::int64_t(floors[1]) + dy,
                                   cz = std::int64_t(floors[2]) + dz;
                // Wrapping affects only the hash. The position below uses the unwrapped index, so
                // a repeated cell keeps its layout but stays next to the point.
                const std::uint32_t h = hash(wrap(cx, period[0]), wrap(cy, period[1]), wrap(cz, period[2]), seed);
                // Each axis takes its own ten bits, giving an offset in [0, 1) in steps of 1/1024;
                // bits of 512 give 0.5.
                const double fx = double(h & 1023) / 1024, fy = double((h >> 10) & 1023) / 1024,
                             fz = double((h >> 20) & 1023) / 1024;
                const double ox = double(cx) + fx - p.x, oy = double(cy) + fy - p.y, oz = double(cz) + fz - p.z;
                distances[count++] =
                    manhattan ? std::abs(ox) + std::abs(oy) + std::abs(oz) : std::sqrt(ox * ox + oy * oy + oz * oz);
            }
    // A partial sort is enough to put the wanted distance in place. The rank must be at least 1,
    // which voronoiNoise ensures.
    std::nth_element(distances.begin(), distances.begin() + (rank - 1), distances.end());
    return distances[rank - 1];
}

template <class Octave>
double fractal(const oru::Vec3d& point, const NoiseSettings& settings, Octave&& octave) {
    // Lattice indices must fit 64 bits through every octave; farther out the noise is flat.
    for (int axis = 0; axis < 3; ++axis) {
        if (std::isnan(point[axis]))
            return point[axis];
        if (!(std::abs(point[axis]) < 1e12))
            return 0;
    }
    double sum = 0;
    double weight = 1;
    double frequency = 1;
    std::array<int, 3> period = settings.period;
    for (int i = 0; i < std::max(1, settings.octaves); ++i) {
        // The seed moves on with each octave, so the layers do not repeat one pattern at different
        // scales.
        sum += weight * octave(point * frequency, period, settings.seed + std::uint32_t(i));
        weight *= settings.persistence;
        frequency *= 2;
        // The period doubles with the frequency to keep the tile's size: with period 4, the
        // coordinate 4 becomes 8 in the second octave and wraps at 8. A zero period stays zero.
        for (int& p : period)
            p *= 2;
    }
    return settings.amplitude * sum;
}

} // namespace

// Takes absolute weights, so the bound holds for negative persistence too. Three octaves with
// persistence 0.5 and amplitude 2 give (1 + 0.5 + 0.25) · 2 = 3.5.
double octaveWeight(const NoiseSettings& settings) {
    double sum = 0;
    double weight = 1;
    for (int i = 0; i < std::max(1, settings.octaves); ++i, weight *= settings.persistence)
        sum += std::abs(weight);
    return sum * std::abs(settings.amplitude);
}

double perlinNoise(const oru::Vec3d& point, const NoiseSettings& settings) {
    return fractal(point, settings, perlinOctave);
}

double voronoiNoise(const oru::Vec3d& point, const NoiseSettings& settings, int rank, bool manhattan) {
    rank = std::clamp(rank, 1, 8);
    return fractal(point, settings, [&](const oru::Vec3d& p, const std::array<int, 3>& period, std::uint32_t seed) {
        return voronoiOctave(p, period, seed, rank, manhattan);
    });
}

} // namespace orusdk
