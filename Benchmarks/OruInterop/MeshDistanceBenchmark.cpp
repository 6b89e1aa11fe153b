// Building the winding-number structure of a mesh reference, and answering distances near and far from the surface:
// for a finely tessellated sphere, and for a cylinder made of long thin triangles, whose boxes overlap badly.
#include "VolField/OruInterop/MeshWindingNumber.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

using oru::Vec3d;
using Winding = oru::MeshWindingNumber<double>;

struct Soup {
    std::vector<double> vertices;
    std::vector<std::uint32_t> triangles;

    std::uint32_t add(double x, double y, double z) {
        vertices.insert(vertices.end(), {x, y, z});
        return std::uint32_t(vertices.size() / 3 - 1);
    }
};

/// A sphere of radius 20 as a latitude-longitude grid: 2 x rings x segments triangles.
Soup sphere(int rings, int segments) {
    Soup soup;
    for (int ring = 0; ring <= rings; ++ring)
        for (int segment = 0; segment < segments; ++segment) {
            const double polar = std::numbers::pi * ring / rings, azimuth = 2 * std::numbers::pi * segment / segments;
            // The poles exactly, so that their copies are one point and the sphere is closed.
            const double across = ring == 0 || ring == rings ? 0 : 20 * std::sin(polar);
            soup.add(across * std::cos(azimuth), across * std::sin(azimuth),
                     ring == rings ? -20 : 20 * std::cos(polar));
        }
    const auto at = [&](int ring, int segment) { return std::uint32_t(ring * segments + segment % segments); };
    for (int ring = 0; ring < rings; ++ring)
        for (int segment = 0; segment < segments; ++segment) {
            soup.triangles.insert(soup.triangles.end(),
                                  {at(ring, segment), at(ring + 1, segment), at(ring + 1, segment + 1)});
            soup.triangles.insert(soup.triangles.end(),
                                  {at(ring, segment), at(ring + 1, segment + 1), at(ring, segment + 1)});
        }
    return soup;
}

/// A cylinder of radius 20 and height 40 whose sides are single triangles from bottom to top, with fans for caps.
Soup thinCylinder(int segments) {
    Soup soup;
    const std::uint32_t bottom = soup.add(0, 0, 0), top = soup.add(0, 0, 40);
    for (int segment = 0; segment < segments; ++segment) {
        const double angle = 2 * std::numbers::pi * segment / segments;
        soup.add(20 * std::cos(angle), 20 * std::sin(angle), 0);
        soup.add(20 * std::cos(angle), 20 * std::sin(angle), 40);
    }
    for (int segment = 0; segment < segments; ++segment) {
        const std::uint32_t a = 2 + 2 * segment, b = 2 + 2 * ((segment + 1) % segments);
        soup.triangles.insert(soup.triangles.end(), {a, b, b + 1, a, b + 1, a + 1, bottom, b, a, top, a + 1, b + 1});
    }
    return soup;
}

const Soup& mesh(int kind) {
    static const Soup sphereMesh = sphere(224, 224); // 100,352 triangles
    static const Soup cylinderMesh = thinCylinder(25000);
    return kind == 0 ? sphereMesh : cylinderMesh;
}

void BuildStructure(benchmark::State& state) {
    const Soup& soup = mesh(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Winding::create(soup.vertices, soup.triangles));
    state.counters["triangles"] = double(soup.triangles.size() / 3);
}

/// Points in a shell about the surface of the sphere or the cylinder's side, at `reach` from it.
std::vector<Vec3d> pointsAt(int kind, double reach, std::size_t count) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Vec3d> points(count);
    for (Vec3d& p : points) {
        const double angle = 2 * std::numbers::pi * unit(random), radius = 20 + reach * (2 * unit(random) - 1);
        if (kind == 0) {
            const double polar = std::acos(2 * unit(random) - 1);
            p = {radius * std::sin(polar) * std::cos(angle), radius * std::sin(polar) * std::sin(angle),
                 radius * std::cos(polar)};
        } else {
            p = {radius * std::cos(angle), radius * std::sin(angle), 40 * unit(random)};
        }
    }
    return points;
}

/// Near: within half a millimetre of the surface, the whole distance wanted. Far: 2 to 15 mm away, with a band of
/// 1 mm, as the mesher asks deep inside a body.
void Query(benchmark::State& state) {
    const int kind = int(state.range(0));
    const bool near = state.range(1) == 0;
    const Soup& soup = mesh(kind);
    const auto winding = Winding::create(soup.vertices, soup.triangles);
    std::vector<Vec3d> points = pointsAt(kind, near ? 0.5 : 15, 4096);
    if (!near)
        std::erase_if(points, [&](const Vec3d& p) {
            return std::abs(kind == 0 ? oru::length(p) - 20 : std::hypot(p.x, p.y) - 20) < 2;
        });
    const double band = near ? std::numeric_limits<double>::infinity() : 1.0;
    for (auto _ : state)
        for (const Vec3d& p : points)
            benchmark::DoNotOptimize(winding->signedDistance(p, band));
    state.SetItemsProcessed(std::int64_t(state.iterations() * points.size()));
}

/// The samples of a 256-a-side grid over the body's box that lie within 1 mm of its surface, row by row, as the
/// mesher asks for them near a boundary: with a band of 1 mm, one at a time or as runs along a row.
void GridRows(benchmark::State& state) {
    const int kind = int(state.range(0));
    const bool asRuns = state.range(1) == 1;
    const Soup& soup = mesh(kind);
    const auto winding = Winding::create(soup.vertices, soup.triangles);
    const double spacing = 40.0 / 256;
    std::vector<std::vector<oru::Vec3f>> rows;
    std::size_t count = 0;
    for (int k = 0; k < 256; k += 16) // every 16th plane keeps the set small
        for (int j = 0; j < 270; ++j) {
            std::vector<oru::Vec3f> row;
            for (int i = 0; i < 270; ++i) {
                const Vec3d p{-21 + spacing * i, -21 + spacing * j, kind == 0 ? -21 + spacing * k * 1.05 : spacing * k};
                const double surface = kind == 0 ? std::abs(oru::length(p) - 20) : std::abs(std::hypot(p.x, p.y) - 20);
                if (surface < 1)
                    row.push_back(p.as<float>());
            }
            count += row.size();
            if (!row.empty())
                rows.push_back(std::move(row));
        }
    std::vector<float> distances(270);
    for (auto _ : state)
        for (const auto& row : rows) {
            if (asRuns) {
                winding->signedDistances(row, 1.0f, true, std::span(distances).first(row.size()));
            } else {
                for (std::size_t i = 0; i < row.size(); ++i)
                    distances[i] = float(winding->signedDistance(row[i].as<double>(), 1.0));
            }
            benchmark::DoNotOptimize(distances.data());
        }
    state.SetItemsProcessed(std::int64_t(state.iterations() * count));
    state.counters["closed"] = winding->isClosed();
}

BENCHMARK(GridRows)->ArgNames({"cylinder", "runs"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BuildStructure)->ArgName("cylinder")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Query)->ArgNames({"cylinder", "far"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
