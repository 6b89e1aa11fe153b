// Surface extraction by marching cubes over a sparse grid of blocks.
//
// The samples lie at the centres of the cells of the box, with one more layer on each face of the box that is
// always outside; so the surface closes where the solid meets the box. Every sample has one value, whichever block
// asks: the block that owns it either evaluates it, or (when intervals show that the whole block lies on one side)
// gives it that side. With one value per sample, and every face of a cube cut by its own corners alone, two cubes cut
// their common face alike: the surface is closed, oriented and manifold. A crossing is put at a whole 64th of its
// edge, never at an end, so that no vertex lands on a sample, no triangle loses its area (no three crossings on
// different edges of a cube lie on one line), and every vertex keeps its own position in float.
#include "Platform/Kernel/Meshing/VolumeToMesh.h"

#include "Platform/Kernel/Evaluation/Tape.h"
#include "Platform/Kernel/Meshing/CubeCases.h"
#include "Platform/Kernel/Values/Failure.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>

namespace orusdk {
namespace {

/// Cells along a block's edge. A block's own samples and those of its far faces fit a 16-bit code of a crossing.
constexpr int kBlock = 16;
constexpr int kSpan = kBlock + 1;
/// Samples along the edge of a part of a block, over which the field is pruned again before its samples are evaluated.
constexpr int kPart = 4;
constexpr int kParts = kBlock / kPart;
/// A crossing lies at a whole share of its edge, at least one share from either end.
constexpr double kShares = 64;
/// The largest side of a grid.
constexpr int kMaxSide = 1 << 14;

constexpr float kOutside = std::numeric_limits<float>::infinity();
constexpr float kInside = -std::numeric_limits<float>::infinity();

enum class BlockSide : std::uint8_t { Outside, Inside, Mixed };

using Index3 = std::array<int, 3>;

/// The sample lattice: r + 2 samples along an axis of r cells.
struct Lattice {
    OruBBox<double> box;
    Index3 cells;
    Index3 samples{};
    Index3 blocks{};
    double iso;
    /// The coordinate of each sample along each axis, worked out once so that every block reads the same.
    std::array<std::vector<double>, 3> coordinates;
    std::array<std::vector<float>, 3> floats; ///< The same, narrowed, as the field is evaluated at them.

    Lattice(const OruBBox<double>& box, const Index3& cells, double iso) : box(box), cells(cells), iso(iso) {
        for (int axis = 0; axis < 3; ++axis) {
            samples[axis] = cells[axis] + 2;
            blocks[axis] = (samples[axis] + kBlock - 1) / kBlock;
            for (int i = 0; i < samples[axis]; ++i)
                coordinates[axis].push_back(i == 0 ? box.minP()[axis]
                                            : i == samples[axis] - 1
                                                ? box.maxP()[axis]
                                                : box.minP()[axis] + (i - 0.5) * box.extents()[axis] / cells[axis]);
            for (double c : coordinates[axis])
                floats[axis].push_back(float(c));
        }
    }

    double coordinate(int axis, int i) const { return coordinates[axis][i]; }
    oru::Vec3d point(const Index3& i) const {
        return {coordinates[0][i[0]], coordinates[1][i[1]], coordinates[2][i[2]]};
    }
    std::size_t blockIndex(const Index3& b) const { return (std::size_t(b[2]) * blocks[1] + b[1]) * blocks[0] + b[0]; }
    Index3 blockOf(const Index3& sample) const { return {sample[0] / kBlock, sample[1] / kBlock, sample[2] / kBlock}; }
};

/// A corner of a block's triangle: the index of one of its own crossings, or, with this bit, the local code of a
/// crossing that a neighbour owns.
constexpr std::uint32_t kForeign = 1u << 31;

/// What a block gives back: the crossings whose edges start at its own samples, in the order it met them, and its
/// triangles.
struct BlockMesh {
    std::vector<float> positions; ///< Three for each crossing.
    std::vector<float> normals;   ///< Three for each crossing.
    /// The crossings that blocks below may meet too (those on the block's lower faces), by code, for their lookups.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> shared;
    std::vector<std::uint32_t> corners; ///< Three for each triangle; then their global vertex indices.

    std::size_t crossingCount() const { return positions.size() / 3; }
};

/// The values of a block's own samples, kBlock along each axis.
using OwnValues = std::vector<float>;

/// The gradients at a block's samples, kept by each thread for the block it polygonizes. `block` counts the
/// thread's blocks, so that an entry of one block is not read for the next.
struct GradientCache {
    struct Entry {
        std::uint32_t block = 0;
        bool valid = false;
        oru::Vec3d gradient;
    };
    std::uint32_t block = 0;
    std::vector<Entry> entries = std::vector<Entry>(std::size_t(kSpan) * kSpan * kSpan);
};

std::uint16_t localCode(const Index3& local, int offset) {
    return std::uint16_t(((local[2] * kSpan + local[1]) * kSpan + local[0]) * 8 + offset);
}

Index3 localOf(std::uint16_t code) {
    const int sample = code / 8;
    return {sample % kSpan, (sample / kSpan) % kSpan, sample / (kSpan * kSpan)};
}

Index3 offsetOf(int bits) {
    return {bits & 1, (bits >> 1) & 1, (bits >> 2) & 1};
}

class Extraction {
public:
    Extraction(const Evaluator& field, const Lattice& lattice, VertexNormals normals)
        : m_field(field), m_lattice(lattice), m_normals(normals == VertexNormals::With) {
        for (int axis = 0; axis < 3; ++axis)
            m_step[axis] = lattice.box.extents()[axis] / lattice.cells[axis];
        // A sample's value is read at the ends of an edge that the surface crosses, so only where a neighbour along
        // an axis lies on the other side; a normal reads it also beside such an end.
        m_read = {lattice.iso, (m_normals ? 2 : 1) * std::max({m_step[0], m_step[1], m_step[2]})};
    }

    void classify(std::atomic<bool>& cancelled) {
        const Lattice& l = m_lattice;
        m_sides.assign(std::size_t(l.blocks[0]) * l.blocks[1] * l.blocks[2], BlockSide::Outside);
        tbb::parallel_for(0, l.blocks[2], [&](int bz) {
            for (int by = 0; by < l.blocks[1] && !cancelled; ++by)
                for (int bx = 0; bx < l.blocks[0]; ++bx)
                    m_sides[l.blockIndex({bx, by, bz})] = classifyBlock({bx, by, bz});
        });
    }

    /// Evaluates the block's own samples that are not in the outside layer into `values`, kBlock along each axis; the
    /// others stay outside. Each part of the block is evaluated with the block's field narrowed again to the part's
    /// box: near a body's surface a block still asks for the distance everywhere, its parts only where they meet the
    /// surface. Only a mixed block has samples to evaluate; the others take their block's side.
    void evaluateOwn(const Index3& block, OwnValues& values) const {
        values.assign(std::size_t(kBlock) * kBlock * kBlock, kOutside);
        const Index3 first{block[0] * kBlock, block[1] * kBlock, block[2] * kBlock};
        // The samples of the part along an axis that are not in the outside layer, first and last.
        const auto span = [&](int axis, int part) {
            return std::pair(std::max(part * kPart, 1 - first[axis]),
                             std::min(part * kPart + kPart - 1, m_lattice.samples[axis] - 2 - first[axis]));
        };
        thread_local std::vector<oru::Vec3f> threadPoints;
        thread_local std::vector<std::uint32_t> threadSlots;
        thread_local std::vector<float> threadResults;
        auto& points = threadPoints;
        auto& slots = threadSlots;
        auto& results = threadResults;
        const Evaluator field = ownField(block);
        const auto& [xs, ys, zs] = m_lattice.floats;
        for (int part = 0; part < kParts * kParts * kParts; ++part) {
            const Index3 at{part % kParts, part / kParts % kParts, part / (kParts * kParts)};
            const auto [x0, x1] = span(0, at[0]);
            const auto [y0, y1] = span(1, at[1]);
            const auto [z0, z1] = span(2, at[2]);
            points.clear();
            slots.clear();
            for (int z = z0; z <= z1; ++z)
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        points.push_back({xs[first[0] + x], ys[first[1] + y], zs[first[2] + z]});
                        slots.push_back(std::uint32_t((z * kBlock + y) * kBlock + x));
                    }
            if (points.empty())
                continue;
            const Index3 start{first[0] + at[0] * kPart, first[1] + at[1] * kPart, first[2] + at[2] * kPart};
            results.resize(points.size());
            narrowed(field, *samplesBox(start, kPart)).evaluate(points, results, m_read);
            for (std::size_t k = 0; k < points.size(); ++k)
                values[slots[k]] = results[k];
        }
    }

    /// The block's triangles, from the own values of it and of the blocks after it along each axis, which hold the
    /// samples of its far faces; `ownValues` gives them for mixed blocks.
    template <class OwnValuesOf>
    BlockMesh extract(const Index3& block, const OwnValuesOf& ownValues) const {
        BlockMesh mesh;
        if (isUniform(block))
            return mesh;
        const Index3 first{block[0] * kBlock, block[1] * kBlock, block[2] * kBlock};
        Index3 count;
        for (int axis = 0; axis < 3; ++axis)
            count[axis] = std::min(kSpan, m_lattice.samples[axis] - first[axis]);
        thread_local std::vector<float> values;
        gatherBlock(block, count, ownValues, values);
        polygonize(first, count, values, mesh);
        return mesh;
    }

    BlockSide sideOf(const Index3& block) const {
        for (int axis = 0; axis < 3; ++axis)
            if (block[axis] >= m_lattice.blocks[axis])
                return BlockSide::Outside;
        return m_sides[m_lattice.blockIndex(block)];
    }

    /// Turns the block's triangle corners into global vertex indices.
    void number(const Index3& block, BlockMesh& mesh, const std::vector<BlockMesh>& all,
                const std::vector<std::uint32_t>& firstVertex) const {
        const Index3 first{block[0] * kBlock, block[1] * kBlock, block[2] * kBlock};
        const std::uint32_t own = firstVertex[m_lattice.blockIndex(block)];
        for (std::uint32_t& corner : mesh.corners) {
            if (!(corner & kForeign)) {
                corner += own;
                continue;
            }
            const auto code = std::uint16_t(corner & ~kForeign);
            const Index3 local = localOf(code);
            const Index3 sample{first[0] + local[0], first[1] + local[1], first[2] + local[2]};
            const Index3 owner = m_lattice.blockOf(sample);
            const std::size_t ownerIndex = m_lattice.blockIndex(owner);
            const Index3 ownLocal{sample[0] - owner[0] * kBlock, sample[1] - owner[1] * kBlock,
                                  sample[2] - owner[2] * kBlock};
            const std::uint16_t ownCode = localCode(ownLocal, code % 8);
            const auto& shared = all[ownerIndex].shared;
            const auto found = std::lower_bound(shared.begin(), shared.end(), std::pair(ownCode, std::uint32_t(0)));
            if (found == shared.end() || found->first != ownCode)
                throw Failure("Surface extraction lost a crossing; the field's intervals are not sound.");
            corner = firstVertex[ownerIndex] + found->second;
        }
    }

private:
    /// The box of the block's own samples that are not in the outside layer; none if it has no such sample.
    std::optional<OruBBox<double>> ownBox(const Index3& block) const {
        return samplesBox({block[0] * kBlock, block[1] * kBlock, block[2] * kBlock}, kBlock);
    }

    /// The box of the samples from `first` on, `span` along each axis, that are not in the outside layer.
    std::optional<OruBBox<double>> samplesBox(const Index3& first, int span) const {
        const Lattice& l = m_lattice;
        Index3 low, high;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::max(1, first[axis]);
            high[axis] = std::min(l.samples[axis] - 2, first[axis] + span - 1);
            if (low[axis] > high[axis])
                return std::nullopt;
        }
        return OruBBox<double>(l.point(low), l.point(high));
    }

    BlockSide classifyBlock(const Index3& block) const {
        const auto box = ownBox(block);
        if (!box)
            return BlockSide::Outside;
        const OruInterval<1> range = m_field.evaluate_interval(*box, m_read);
        if (range.lower > m_lattice.iso)
            return BlockSide::Outside;
        if (range.upper < m_lattice.iso)
            return BlockSide::Inside;
        return BlockSide::Mixed;
    }

    /// The field without what cannot matter within the block's box, which its parts narrow again. Every block that
    /// reads one of the block's samples evaluates it with the tape of the sample's part, so a sample has one value.
    Evaluator ownField(const Index3& block) const { return narrowed(m_field, *ownBox(block)); }

    /// The field without what cannot matter within the box.
    Evaluator narrowed(const Evaluator& field, const OruBBox<double>& box) const {
        if (auto specialized = specializeTape(field.tape(), field.intervals(box, m_read)))
            return Evaluator(std::move(*specialized));
        return field;
    }

    /// Whether every sample that the block's cells touch is on one side, so that it holds no surface.
    bool isUniform(const Index3& block) const {
        const BlockSide side = sideOf(block);
        if (side == BlockSide::Mixed)
            return false;
        for (int bits = 1; bits < 8; ++bits) {
            const Index3 o = offsetOf(bits);
            if (sideOf({block[0] + o[0], block[1] + o[1], block[2] + o[2]}) != side)
                return false;
        }
        if (side == BlockSide::Outside)
            return true;
        // An inside block still meets the outside layer on the faces of the box.
        for (int axis = 0; axis < 3; ++axis)
            if (block[axis] == 0 || (block[axis] + 1) * kBlock >= m_lattice.samples[axis] - 1)
                return false;
        return true;
    }

    /// The samples that the block's cells touch: its own, then those of its far faces, each group from its owner's
    /// own values, or its owner's side.
    template <class OwnValuesOf>
    void gatherBlock(const Index3& self, const Index3& count, const OwnValuesOf& ownValues,
                     std::vector<float>& values) const {
        values.assign(std::size_t(kSpan) * kSpan * kSpan, kOutside);
        const Index3 first{self[0] * kBlock, self[1] * kBlock, self[2] * kBlock};
        for (int bits = 0; bits < 8; ++bits) {
            const Index3 o = offsetOf(bits);
            const Index3 owner{self[0] + o[0], self[1] + o[1], self[2] + o[2]};
            const BlockSide side = sideOf(owner);
            if (side == BlockSide::Outside)
                continue;
            // The range of the group, less the outside layer, whose samples keep their value.
            Index3 low, high;
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::max(o[axis] ? kBlock : 0, 1 - first[axis]);
                high[axis] = std::min(
                    {o[axis] ? kBlock : kBlock - 1, count[axis] - 1, m_lattice.samples[axis] - 2 - first[axis]});
            }
            const float* own = side == BlockSide::Mixed ? ownValues(owner).data() : nullptr;
            for (int z = low[2]; z <= high[2]; ++z)
                for (int y = low[1]; y <= high[1]; ++y) {
                    float* row = values.data() + (z * kSpan + y) * kSpan;
                    if (!own) {
                        std::fill(row + low[0], row + high[0] + 1, kInside);
                        continue;
                    }
                    const float* from = own + ((z - o[2] * kBlock) * kBlock + (y - o[1] * kBlock)) * kBlock;
                    for (int x = low[0]; x <= high[0]; ++x)
                        row[x] = from[x - o[0] * kBlock];
                }
        }
    }

    void polygonize(const Index3& first, const Index3& count, const std::vector<float>& values, BlockMesh& mesh) const {
        // Thread-local storage is slow to reach from a shared library: it is fetched once for the block.
        thread_local GradientCache gradientCache;
        GradientCache& gradients = gradientCache;
        ++gradients.block;
        const auto at = [&](const Index3& i) { return values[(i[2] * kSpan + i[1]) * kSpan + i[0]]; };
        const float iso = float(m_lattice.iso);
        const auto& cubes = cubeCases();
        // The index of each own crossing by its code, for this block only; reset after use.
        thread_local std::vector<std::int32_t> indexOfCode(std::size_t(kSpan) * kSpan * kSpan * 8, -1);
        thread_local std::vector<std::pair<int, std::uint8_t>> crossedCells;
        auto& crossed = crossedCells;
        std::int32_t* const indexOf = indexOfCode.data();
        std::array<int, 8> cornerSlot;
        for (int c = 0; c < 8; ++c)
            cornerSlot[c] = ((c >> 2 & 1) * kSpan + (c >> 1 & 1)) * kSpan + (c & 1);

        // Which samples are inside, a bit for each along a row.
        std::array<std::uint32_t, kSpan * kSpan> rows{};
        for (int z = 0; z < count[2]; ++z)
            for (int y = 0; y < count[1]; ++y) {
                std::uint32_t bits = 0;
                const float* row = values.data() + (z * kSpan + y) * kSpan;
                for (int x = 0; x < count[0]; ++x)
                    bits |= std::uint32_t(row[x] < iso) << x;
                rows[z * kSpan + y] = bits;
            }
        // Then the cells that the surface crosses, so that the lists are made once at their size.
        crossed.clear();
        std::size_t corners = 0;
        const int width = std::min(count[0] - 1, kBlock);
        const std::uint32_t cellsOfRow = (1u << width) - 1;
        for (int z = 0; z + 1 < count[2] && z < kBlock; ++z)
            for (int y = 0; y + 1 < count[1] && y < kBlock; ++y) {
                const std::uint32_t r00 = rows[z * kSpan + y], r10 = rows[z * kSpan + y + 1];
                const std::uint32_t r01 = rows[(z + 1) * kSpan + y], r11 = rows[(z + 1) * kSpan + y + 1];
                // A row of cells whose corners are all inside or all outside holds no surface.
                const std::uint32_t any = (r00 | r10 | r01 | r11), all = (r00 & r10 & r01 & r11);
                const std::uint32_t span = cellsOfRow | cellsOfRow << 1;
                if ((any & span) == 0 || (all & span) == span)
                    continue;
                for (int x = 0; x < width; ++x) {
                    const int inside =
                        int((r00 >> x & 3) | (r10 >> x & 3) << 2 | (r01 >> x & 3) << 4 | (r11 >> x & 3) << 6);
                    if (inside != 0 && inside != 255) {
                        crossed.emplace_back((z * kSpan + y) * kSpan + x, std::uint8_t(inside));
                        corners += cubes[inside].size();
                    }
                }
            }
        mesh.corners.reserve(corners);
        std::vector<std::uint16_t> own;
        own.reserve(corners / 5);
        const auto addOwn = [&](std::uint16_t code) {
            if (indexOf[code] < 0) {
                indexOf[code] = std::int32_t(own.size());
                own.push_back(code);
            }
            mesh.corners.push_back(std::uint32_t(indexOf[code]));
        };
        for (const auto& [slot, inside] : crossed) {
            const int x = slot % kSpan, y = slot / kSpan % kSpan, z = slot / (kSpan * kSpan);
            // Only a cell on the block's far faces reaches crossings that a neighbour owns.
            const bool inner = x + 1 < kBlock && y + 1 < kBlock && z + 1 < kBlock;
            for (const CubeEdge& edge : cubes[inside]) {
                const auto code = std::uint16_t((slot + cornerSlot[edge.lower]) * 8 + edge.offset);
                if (inner) {
                    addOwn(code);
                    continue;
                }
                const Index3 o = offsetOf(edge.lower);
                if (x + o[0] == kBlock || y + o[1] == kBlock || z + o[2] == kBlock)
                    mesh.corners.push_back(kForeign | code);
                else
                    addOwn(code);
            }
        }
        mesh.positions.reserve(3 * own.size());
        if (m_normals)
            mesh.normals.reserve(3 * own.size());
        for (std::uint16_t code : own) {
            indexOf[code] = -1;
            const Index3 a = localOf(code);
            const Index3 o = offsetOf(code % 8);
            const Index3 b{a[0] + o[0], a[1] + o[1], a[2] + o[2]};
            const auto [p, t] = crossing(first, a, b, at(a), at(b));
            mesh.positions.insert(mesh.positions.end(), {float(p.x), float(p.y), float(p.z)});
            if (m_normals) {
                const oru::Vec3d n = normalAt(values, count, a, b, t, at(a) < iso, gradients);
                mesh.normals.insert(mesh.normals.end(), {float(n.x), float(n.y), float(n.z)});
            }
        }
        // Blocks below find these by code; each keeps its index among the block's own crossings.
        for (std::uint32_t i = 0; i < own.size(); ++i) {
            const Index3 a = localOf(own[i]);
            if (a[0] == 0 || a[1] == 0 || a[2] == 0)
                mesh.shared.emplace_back(own[i], i);
        }
        std::sort(mesh.shared.begin(), mesh.shared.end());
    }

    /// The field's gradient from the block's samples, at the crossing's share of the edge; where the samples say
    /// nothing, the way from the inside end of the edge to the outside end.
    oru::Vec3d normalAt(const std::vector<float>& values, const Index3& count, const Index3& a, const Index3& b,
                        double t, bool aInside, GradientCache& gradients) const {
        const auto ga = gradientAt(values, count, a, gradients), gb = gradientAt(values, count, b, gradients);
        if (ga && gb) {
            const oru::Vec3d g = *ga + (*gb - *ga) * t;
            if (oru::length(g) > 0)
                return normalized(g);
        }
        oru::Vec3d step;
        for (int axis = 0; axis < 3; ++axis)
            step[axis] = double(b[axis] - a[axis]);
        return normalized(aInside ? step : -step);
    }

    /// The gradient at a sample by differences of its neighbours in the block; none where one is not finite, as
    /// beside the outside layer. Each sample's is worked out once for the block that is being polygonized.
    std::optional<oru::Vec3d> gradientAt(const std::vector<float>& values, const Index3& count, const Index3& i,
                                         GradientCache& cache) const {
        GradientCache::Entry& cached = cache.entries[(i[2] * kSpan + i[1]) * kSpan + i[0]];
        if (cached.block == cache.block)
            return cached.valid ? std::optional(cached.gradient) : std::nullopt;
        cached = {cache.block, true, {}};
        for (int axis = 0; axis < 3; ++axis) {
            Index3 low = i, high = i;
            low[axis] = std::max(0, i[axis] - 1);
            high[axis] = std::min(count[axis] - 1, i[axis] + 1);
            const double d = double(values[(high[2] * kSpan + high[1]) * kSpan + high[0]]) -
                             double(values[(low[2] * kSpan + low[1]) * kSpan + low[0]]);
            cached.valid = cached.valid && std::isfinite(d);
            cached.gradient[axis] = d / ((high[axis] - low[axis]) * m_step[axis]);
        }
        return cached.valid ? std::optional(cached.gradient) : std::nullopt;
    }

    /// Where the surface crosses the edge from sample a to sample b, at a whole share of the edge.
    std::pair<oru::Vec3d, double> crossing(const Index3& first, const Index3& a, const Index3& b, float va,
                                           float vb) const {
        double t = 0.5;
        // A value that is not finite stands for the far outside: the crossing goes next to it.
        if (!std::isfinite(va) || !std::isfinite(vb)) {
            const bool aFar = !std::isfinite(va) && !(va < 0);
            const bool bFar = !std::isfinite(vb) && !(vb < 0);
            t = aFar && !bFar ? 0 : bFar && !aFar ? 1 : 0.5;
        } else {
            t = (m_lattice.iso - double(va)) / (double(vb) - double(va));
        }
        const double share = std::clamp(std::round(t * kShares), 1.0, kShares - 1) / kShares;
        const oru::Vec3d pa = m_lattice.point({first[0] + a[0], first[1] + a[1], first[2] + a[2]});
        const oru::Vec3d pb = m_lattice.point({first[0] + b[0], first[1] + b[1], first[2] + b[2]});
        return {pa + (pb - pa) * share, share};
    }

    const Evaluator& m_field;
    const Lattice& m_lattice;
    bool m_normals;
    oru::Vec3d m_step;
    LevelReach m_read;
    std::vector<BlockSide> m_sides;
};

Outcome checkGrid(const FieldRef& field, const OruBBox<double>& box, const std::array<int, 3>& resolution) {
    if (!field || field->components() != 1)
        return Outcome::failure("Surface extraction needs a scalar field.");
    if (!box.isValid())
        return Outcome::failure("The box to extract in is not finite.");
    for (int axis = 0; axis < 3; ++axis) {
        if (resolution[axis] < 1 || resolution[axis] > kMaxSide)
            return Outcome::failure("The grid must have from 1 to " + std::to_string(kMaxSide) + " cells a side.");
        const double step = box.extents()[axis] / resolution[axis];
        const double reach = std::max(std::abs(box.minP()[axis]), std::abs(box.maxP()[axis]));
        // A crossing is a 64th of a cell from a sample; float positions must tell the two apart.
        if (!(step / kShares > 64 * std::numeric_limits<float>::epsilon() * reach) || !(step > 0))
            return Outcome::failure("The box is empty, or too small for float positions at this resolution.");
    }
    return {};
}

void addColours(const Evaluator& colours, TriMeshData& mesh) {
    const std::size_t vertices = mesh.vertices.size() / 3;
    mesh.colors.assign(4 * vertices, 0.0f);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, vertices, 4096), [&](const auto& range) {
        const std::span<const oru::Vec3f> points(
            reinterpret_cast<const oru::Vec3f*>(mesh.vertices.data()) + range.begin(), range.size());
        colours.evaluate(points, {mesh.colors.data() + 4 * range.begin(), 4 * range.size()});
    });
}

} // namespace

Result<TriMeshData> volume_to_mesh(const FieldRef& field, const FieldRef& colorField, const OruBBox<double>& box,
                                   const std::array<int, 3>& resolution, double isoValue,
                                   const MeshingProgress& progress, VertexNormals normals) {
    if (auto checked = checkGrid(field, box, resolution); !checked.ok())
        return {checked};
    if (colorField && colorField->components() != 4)
        return {Outcome::failure("The colour field must have four components.")};
    if (!std::isfinite(isoValue))
        return {Outcome::failure("The iso value must be finite.")};

    const Lattice lattice(box, resolution, isoValue);

    std::atomic<bool> cancelled{false};
    auto [outcome, mesh] = attempt([&] {
        Extraction extraction(*field, lattice, normals);
        extraction.classify(cancelled);
        const std::size_t total = std::size_t(lattice.blocks[0]) * lattice.blocks[1] * lattice.blocks[2];
        std::vector<BlockMesh> blocks(total);
        const auto blockAt = [&](std::size_t i) {
            return Index3{int(i % lattice.blocks[0]), int(i / lattice.blocks[0] % lattice.blocks[1]),
                          int(i / (std::size_t(lattice.blocks[0]) * lattice.blocks[1]))};
        };
        // The blocks go in slabs across the axis with the most of them, from the last slab to the first. A block's
        // far faces are its next neighbours' own samples, so each step evaluates the own samples of one slab's mixed
        // blocks and polygonizes the slab after it, whose own and next slab's values are then known: every sample is
        // evaluated once, and only three slabs of values are kept. Between two steps the calling thread hears how far
        // the work has come, and a cancel takes effect within one step.
        const int along = int(std::max_element(lattice.blocks.begin(), lattice.blocks.end()) - lattice.blocks.begin());
        const int across0 = (along + 1) % 3, across1 = (along + 2) % 3;
        const std::size_t perSlab = std::size_t(lattice.blocks[across0]) * lattice.blocks[across1];
        const auto inSlab = [&](int slab, std::size_t i) {
            Index3 block;
            block[along] = slab;
            block[across0] = int(i % lattice.blocks[across0]);
            block[across1] = int(i / lattice.blocks[across0]);
            return block;
        };
        std::array<std::vector<OwnValues>, 3> slabs;
        const auto ownValues = [&](const Index3& block) -> const OwnValues& {
            return slabs[block[along] % 3][std::size_t(block[across1]) * lattice.blocks[across0] + block[across0]];
        };
        const int last = lattice.blocks[along] - 1;
        for (int evaluating = last; evaluating >= -1 && !cancelled; --evaluating) {
            const int polygonizing = evaluating + 1;
            if (evaluating >= 0)
                slabs[evaluating % 3].resize(perSlab);
            tbb::parallel_for(std::size_t(0), 2 * perSlab, [&](std::size_t task) {
                if (cancelled)
                    return;
                if (task < perSlab) {
                    if (polygonizing <= last) {
                        const Index3 block = inSlab(polygonizing, task);
                        blocks[lattice.blockIndex(block)] = extraction.extract(block, ownValues);
                    }
                } else if (evaluating >= 0) {
                    const Index3 block = inSlab(evaluating, task - perSlab);
                    OwnValues& values = slabs[evaluating % 3][task - perSlab];
                    if (extraction.sideOf(block) == BlockSide::Mixed)
                        extraction.evaluateOwn(block, values);
                    else
                        values.clear();
                }
            });
            if (polygonizing <= last && progress && !progress(double(last + 1 - polygonizing) / double(last + 1)))
                cancelled = true;
        }
        slabs = {};
        if (cancelled)
            throw Failure("Surface extraction was cancelled.");

        std::vector<std::uint32_t> firstVertex(total + 1, 0);
        std::vector<std::size_t> firstTriangle(total + 1, 0);
        std::uint64_t vertexCount = 0;
        for (std::size_t i = 0; i < total; ++i) {
            firstVertex[i] = std::uint32_t(vertexCount);
            vertexCount += blocks[i].crossingCount();
            firstTriangle[i + 1] = firstTriangle[i] + blocks[i].corners.size() / 3;
        }
        if (vertexCount >= std::numeric_limits<std::uint32_t>::max())
            throw Failure("The surface has more vertices than a mesh can index.");
        firstVertex[total] = std::uint32_t(vertexCount);

        // The lists are not zeroed, so making them costs little; their pages are first touched by the parallel copy.
        TriMeshData result;
        tbb::parallel_invoke([&] { result.vertices.resize(3 * vertexCount); },
                             [&] { result.indices.resize(3 * firstTriangle[total]); },
                             [&] {
                                 if (normals == VertexNormals::With)
                                     result.normals.resize(3 * vertexCount);
                             },
                             [&] {
                                 tbb::parallel_for(std::size_t(0), total, [&](std::size_t i) {
                                     extraction.number(blockAt(i), blocks[i], blocks, firstVertex);
                                 });
                             });
        tbb::parallel_for(std::size_t(0), total, [&](std::size_t i) {
            const BlockMesh& block = blocks[i];
            const std::size_t at = 3 * std::size_t(firstVertex[i]);
            std::copy(block.positions.begin(), block.positions.end(), result.vertices.begin() + at);
            if (normals == VertexNormals::With)
                std::copy(block.normals.begin(), block.normals.end(), result.normals.begin() + at);
            std::copy(block.corners.begin(), block.corners.end(), result.indices.begin() + 3 * firstTriangle[i]);
            // Freed here, in parallel, rather than all at once on one thread.
            blocks[i] = BlockMesh();
        });
        if (colorField)
            addColours(*colorField, result);
        return result;
    });
    if (!outcome.ok())
        return {outcome};
    return {Outcome(), std::move(mesh)};
}

} // namespace orusdk
