// Surface extraction by marching tetrahedra over a sparse grid of blocks.
//
// The samples lie at the centres of the cells of the box, with one more layer on each face of the box that is
// always outside; so the surface closes where the solid meets the box. Every sample has one value, whichever block
// asks: the block that owns it either evaluates it, or (when intervals show that the whole block lies on one side)
// gives it that side. With one value per sample and one cut of every cube, the surface is the level set of one
// piecewise linear function: closed, oriented and manifold. A crossing is put at a whole 64th of its edge, never at
// an end, so that no vertex lands on a sample, no triangle loses its area, and every vertex keeps its own position
// in float.
#include "Platform/Kernel/Meshing/VolumeToMesh.h"

#include "Platform/Kernel/Meshing/TetrahedronCases.h"
#include "Platform/Kernel/Values/Failure.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

namespace orusdk {
namespace {

/// Cells along a block's edge. A block's own samples and those of its far faces fit a 16-bit code of a crossing.
constexpr int kBlock = 16;
constexpr int kSpan = kBlock + 1;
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
    Index3 samples;
    Index3 blocks;
    double iso;

    double coordinate(int axis, int i) const {
        if (i <= 0)
            return box.minP()[axis];
        if (i >= samples[axis] - 1)
            return box.maxP()[axis];
        return box.minP()[axis] + (i - 0.5) * box.extents()[axis] / cells[axis];
    }
    oru::Vec3d point(const Index3& i) const { return {coordinate(0, i[0]), coordinate(1, i[1]), coordinate(2, i[2])}; }
    bool isPadding(const Index3& i) const {
        for (int axis = 0; axis < 3; ++axis)
            if (i[axis] == 0 || i[axis] == samples[axis] - 1)
                return true;
        return false;
    }
    std::size_t blockIndex(const Index3& b) const { return (std::size_t(b[2]) * blocks[1] + b[1]) * blocks[0] + b[0]; }
    Index3 blockOf(const Index3& sample) const { return {sample[0] / kBlock, sample[1] / kBlock, sample[2] / kBlock}; }
};

/// What a block gives back: its own crossings, sorted by code, and its triangles by local codes.
struct BlockMesh {
    std::vector<std::uint16_t> crossings;
    std::vector<float> positions; ///< Three for each crossing.
    std::vector<std::array<std::uint16_t, 3>> triangles;
    std::vector<std::uint32_t> indices; ///< The triangles' global vertex indices, once numbered.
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
    Extraction(const Evaluator& field, const Lattice& lattice) : m_field(field), m_lattice(lattice) {}

    void classify(std::atomic<bool>& cancelled) {
        const Lattice& l = m_lattice;
        m_sides.assign(std::size_t(l.blocks[0]) * l.blocks[1] * l.blocks[2], BlockSide::Outside);
        tbb::parallel_for(0, l.blocks[2], [&](int bz) {
            for (int by = 0; by < l.blocks[1] && !cancelled; ++by)
                for (int bx = 0; bx < l.blocks[0]; ++bx)
                    m_sides[l.blockIndex({bx, by, bz})] = classifyBlock({bx, by, bz});
        });
    }

    BlockMesh extract(const Index3& block) const {
        BlockMesh mesh;
        if (isUniform(block))
            return mesh;
        const Index3 first{block[0] * kBlock, block[1] * kBlock, block[2] * kBlock};
        Index3 count;
        for (int axis = 0; axis < 3; ++axis)
            count[axis] = std::min(kSpan, m_lattice.samples[axis] - first[axis]);
        thread_local std::vector<float> values;
        sampleBlock(first, count, values);
        polygonize(first, count, values, mesh);
        return mesh;
    }

    /// The global vertex index of each local code of the block's triangles.
    void number(const Index3& block, BlockMesh& mesh, const std::vector<BlockMesh>& all,
                const std::vector<std::uint32_t>& firstVertex) const {
        const Index3 first{block[0] * kBlock, block[1] * kBlock, block[2] * kBlock};
        mesh.indices.reserve(mesh.triangles.size() * 3);
        for (const auto& triangle : mesh.triangles) {
            for (std::uint16_t code : triangle) {
                const Index3 local = localOf(code);
                const Index3 sample{first[0] + local[0], first[1] + local[1], first[2] + local[2]};
                const Index3 owner = m_lattice.blockOf(sample);
                const std::size_t ownerIndex = m_lattice.blockIndex(owner);
                const Index3 ownLocal{sample[0] - owner[0] * kBlock, sample[1] - owner[1] * kBlock,
                                      sample[2] - owner[2] * kBlock};
                const std::uint16_t ownCode = localCode(ownLocal, code % 8);
                const auto& crossings = all[ownerIndex].crossings;
                const auto found = std::lower_bound(crossings.begin(), crossings.end(), ownCode);
                if (found == crossings.end() || *found != ownCode)
                    throw Failure("Surface extraction lost a crossing; the field's intervals are not sound.");
                mesh.indices.push_back(firstVertex[ownerIndex] + std::uint32_t(found - crossings.begin()));
            }
        }
    }

private:
    BlockSide classifyBlock(const Index3& block) const {
        const Lattice& l = m_lattice;
        Index3 low, high;
        bool real = true;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::max(1, block[axis] * kBlock);
            high[axis] = std::min(l.samples[axis] - 2, block[axis] * kBlock + kBlock - 1);
            real = real && low[axis] <= high[axis];
        }
        if (!real)
            return BlockSide::Outside;
        const OruBBox<double> box(l.point(low), l.point(high));
        const OruInterval<1> range = m_field.evaluate_interval(box);
        if (range.lower > l.iso)
            return BlockSide::Outside;
        if (range.upper < l.iso)
            return BlockSide::Inside;
        return BlockSide::Mixed;
    }

    BlockSide sideOf(const Index3& block) const {
        for (int axis = 0; axis < 3; ++axis)
            if (block[axis] >= m_lattice.blocks[axis])
                return BlockSide::Outside;
        return m_sides[m_lattice.blockIndex(block)];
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

    void sampleBlock(const Index3& first, const Index3& count, std::vector<float>& values) const {
        thread_local std::vector<oru::Vec3f> points;
        thread_local std::vector<std::uint32_t> slots;
        thread_local std::vector<float> results;
        values.assign(std::size_t(kSpan) * kSpan * kSpan, kOutside);
        points.clear();
        slots.clear();
        for (int z = 0; z < count[2]; ++z)
            for (int y = 0; y < count[1]; ++y)
                for (int x = 0; x < count[0]; ++x) {
                    const Index3 sample{first[0] + x, first[1] + y, first[2] + z};
                    const std::uint32_t slot = (z * kSpan + y) * kSpan + x;
                    if (m_lattice.isPadding(sample))
                        continue;
                    const BlockSide side = sideOf(m_lattice.blockOf(sample));
                    if (side == BlockSide::Inside) {
                        values[slot] = kInside;
                    } else if (side == BlockSide::Mixed) {
                        points.push_back(m_lattice.point(sample).as<float>());
                        slots.push_back(slot);
                    }
                }
        results.resize(points.size());
        m_field.evaluate(points, results);
        for (std::size_t i = 0; i < slots.size(); ++i)
            values[slots[i]] = results[i];
    }

    void polygonize(const Index3& first, const Index3& count, const std::vector<float>& values, BlockMesh& mesh) const {
        const auto at = [&](int x, int y, int z) { return values[(z * kSpan + y) * kSpan + x]; };
        const float iso = float(m_lattice.iso);
        const auto& tetrahedra = cubeTetrahedra();
        const auto& cases = tetrahedronCases();
        std::vector<std::uint16_t> own;
        for (int z = 0; z + 1 < count[2] && z < kBlock; ++z)
            for (int y = 0; y + 1 < count[1] && y < kBlock; ++y)
                for (int x = 0; x + 1 < count[0] && x < kBlock; ++x) {
                    int inside = 0;
                    for (int c = 0; c < 8; ++c)
                        inside |= (at(x + (c & 1), y + (c >> 1 & 1), z + (c >> 2 & 1)) < iso) << c;
                    if (inside == 0 || inside == 255)
                        continue;
                    for (int t = 0; t < 6; ++t) {
                        int mask = 0;
                        for (int k = 0; k < 4; ++k)
                            mask |= (inside >> tetrahedra[t][k] & 1) << k;
                        for (const TetrahedronTriangle& triangle : cases[t][mask]) {
                            std::array<std::uint16_t, 3> codes;
                            for (int e = 0; e < 3; ++e) {
                                const Index3 o = offsetOf(triangle.edges[e].lower);
                                const Index3 local{x + o[0], y + o[1], z + o[2]};
                                codes[e] = localCode(local, triangle.edges[e].offset);
                                if (local[0] < kBlock && local[1] < kBlock && local[2] < kBlock)
                                    own.push_back(codes[e]);
                            }
                            mesh.triangles.push_back(codes);
                        }
                    }
                }
        std::sort(own.begin(), own.end());
        own.erase(std::unique(own.begin(), own.end()), own.end());
        mesh.crossings = std::move(own);
        for (std::uint16_t code : mesh.crossings) {
            const Index3 a = localOf(code);
            const Index3 o = offsetOf(code % 8);
            const Index3 b{a[0] + o[0], a[1] + o[1], a[2] + o[2]};
            const oru::Vec3d p = crossing(first, a, b, at(a[0], a[1], a[2]), at(b[0], b[1], b[2]));
            mesh.positions.insert(mesh.positions.end(), {float(p.x), float(p.y), float(p.z)});
        }
    }

    /// Where the surface crosses the edge from sample a to sample b, at a whole share of the edge.
    oru::Vec3d crossing(const Index3& first, const Index3& a, const Index3& b, float va, float vb) const {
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
        return pa + (pb - pa) * share;
    }

    const Evaluator& m_field;
    const Lattice& m_lattice;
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

/// Outward normals from the field's gradient; where it vanishes, the face normals around the vertex.
void addNormals(const Evaluator& field, const Lattice& lattice, TriMeshData& mesh) {
    const std::size_t vertices = mesh.vertices.size() / 3;
    mesh.normals.assign(mesh.vertices.size(), 0.0f);
    oru::Vec3d h;
    for (int axis = 0; axis < 3; ++axis)
        h[axis] = 0.25 * lattice.box.extents()[axis] / lattice.cells[axis];
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, vertices, 4096), [&](const auto& range) {
        std::vector<oru::Vec3f> points;
        for (std::size_t v = range.begin(); v < range.end(); ++v)
            for (int axis = 0; axis < 3; ++axis)
                for (int sign : {-1, 1}) {
                    oru::Vec3f p{mesh.vertices[3 * v], mesh.vertices[3 * v + 1], mesh.vertices[3 * v + 2]};
                    p[axis] += float(sign * h[axis]);
                    points.push_back(p);
                }
        std::vector<float> values(points.size());
        field.evaluate(points, values);
        for (std::size_t v = range.begin(); v < range.end(); ++v) {
            const float* d = &values[6 * (v - range.begin())];
            oru::Vec3d g{(d[1] - d[0]) / h.x, (d[3] - d[2]) / h.y, (d[5] - d[4]) / h.z};
            if (!(oru::length(g) > 0) || !std::isfinite(oru::length(g)))
                g = {};
            g = normalized(g);
            for (int axis = 0; axis < 3; ++axis)
                mesh.normals[3 * v + axis] = float(g[axis]);
        }
    });
    // The rare vertex where the gradient says nothing takes the normals of its triangles, in index order.
    std::vector<oru::Vec3d> faces(vertices);
    bool missing = false;
    for (std::size_t v = 0; v < vertices && !missing; ++v)
        missing = mesh.normals[3 * v] == 0 && mesh.normals[3 * v + 1] == 0 && mesh.normals[3 * v + 2] == 0;
    if (!missing)
        return;
    const auto at = [&](std::uint32_t i) {
        return oru::Vec3d{mesh.vertices[3 * i], mesh.vertices[3 * i + 1], mesh.vertices[3 * i + 2]};
    };
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto* i = &mesh.indices[t];
        const oru::Vec3d n = cross(at(i[1]) - at(i[0]), at(i[2]) - at(i[0]));
        for (int k = 0; k < 3; ++k)
            faces[i[k]] = faces[i[k]] + n;
    }
    for (std::size_t v = 0; v < vertices; ++v) {
        if (mesh.normals[3 * v] != 0 || mesh.normals[3 * v + 1] != 0 || mesh.normals[3 * v + 2] != 0)
            continue;
        const oru::Vec3d n = normalized(faces[v]);
        for (int axis = 0; axis < 3; ++axis)
            mesh.normals[3 * v + axis] = float(n[axis]);
    }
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

    Lattice lattice{box, resolution, {}, {}, isoValue};
    for (int axis = 0; axis < 3; ++axis) {
        lattice.samples[axis] = resolution[axis] + 2;
        lattice.blocks[axis] = (lattice.samples[axis] + kBlock - 1) / kBlock;
    }

    const auto caller = std::this_thread::get_id();
    std::atomic<bool> cancelled{false};
    std::atomic<std::size_t> finished{0};
    auto [outcome, mesh] = attempt([&] {
        Extraction extraction(*field, lattice);
        extraction.classify(cancelled);
        const std::size_t total = std::size_t(lattice.blocks[0]) * lattice.blocks[1] * lattice.blocks[2];
        std::vector<BlockMesh> blocks(total);
        const auto blockAt = [&](std::size_t i) {
            return Index3{int(i % lattice.blocks[0]), int(i / lattice.blocks[0] % lattice.blocks[1]),
                          int(i / (std::size_t(lattice.blocks[0]) * lattice.blocks[1]))};
        };
        tbb::parallel_for(std::size_t(0), total, [&](std::size_t i) {
            if (cancelled)
                return;
            blocks[i] = extraction.extract(blockAt(i));
            const std::size_t done = ++finished;
            if (progress && std::this_thread::get_id() == caller && !progress(double(done) / double(total)))
                cancelled = true;
        });
        if (cancelled)
            throw Failure("Surface extraction was cancelled.");

        std::vector<std::uint32_t> firstVertex(total + 1, 0);
        std::vector<std::size_t> firstTriangle(total + 1, 0);
        std::uint64_t vertexCount = 0;
        for (std::size_t i = 0; i < total; ++i) {
            firstVertex[i] = std::uint32_t(vertexCount);
            vertexCount += blocks[i].crossings.size();
            firstTriangle[i + 1] = firstTriangle[i] + blocks[i].triangles.size();
        }
        if (vertexCount >= std::numeric_limits<std::uint32_t>::max())
            throw Failure("The surface has more vertices than a mesh can index.");
        firstVertex[total] = std::uint32_t(vertexCount);

        TriMeshData result;
        result.vertices.resize(3 * vertexCount);
        result.indices.resize(3 * firstTriangle[total]);
        tbb::parallel_for(std::size_t(0), total,
                          [&](std::size_t i) { extraction.number(blockAt(i), blocks[i], blocks, firstVertex); });
        tbb::parallel_for(std::size_t(0), total, [&](std::size_t i) {
            std::copy(blocks[i].positions.begin(), blocks[i].positions.end(),
                      result.vertices.begin() + 3 * std::size_t(firstVertex[i]));
            std::copy(blocks[i].indices.begin(), blocks[i].indices.end(),
                      result.indices.begin() + 3 * firstTriangle[i]);
        });
        blocks.clear();
        if (normals == VertexNormals::With)
            addNormals(*field, lattice, result);
        if (colorField)
            addColours(*colorField, result);
        return result;
    });
    if (!outcome.ok())
        return {outcome};
    return {Outcome(), std::move(mesh)};
}

} // namespace orusdk
