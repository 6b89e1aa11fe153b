/*
 * Samples the channels of a volume's two field graphs and packs them into three textures and a
 * list of uniforms for a shader. Calls go in order: initialize binds a volume, ensure samples it
 * on a grid and repacks the textures whose inputs changed, and get_texture_buffers hands them out
 * with their new-data marks. The uniforms combine the last completed grid with the volume's
 * switches and mappings at the time of the call. All of this lives in one State, which refers to
 * the volume weakly, so ensure fails and the uniforms are empty once the volume is gone.
 */
#include "Platform/Kernel/Display/VolumeShaderSampler.h"

#include "Platform/Kernel/Evaluation/TapeCompiler.h"
#include "Platform/Kernel/Evaluation/UpdatingGridSampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace orusdk {
namespace {

using C = ChannelDescriptor;

/// More texels than this in one texture would not fit a display's memory.
constexpr std::int64_t maxTexels = std::int64_t(1) << 26;

/// A channel sampled on a grid, or nothing while it is unfed.
class ChannelSamples {
public:
    ChannelSamples(std::shared_ptr<FieldGraph> graph, const ChannelDescriptor& channel)
        : m_graph(graph), m_channel(channel), m_sampler(IndirectFieldRef::create_from_channel(graph, channel)) {}

    bool fed() const { return m_graph->is_channel_fed(m_channel); }

    /// Whether the samples changed.
    Result<bool> update(const BoxWithGrid& grid) {
        if (!fed()) {
            // Losing the feed counts as a change once, so that the texture is repacked with the
            // zeros that at() now returns.
            const bool changed = m_wasFed;
            m_wasFed = false;
            return {Outcome(), changed};
        }
        // A generation that moves across the rebuild shows that the sampler took new samples.
        const std::uint64_t before = m_sampler.generation();
        if (const Outcome outcome = m_sampler.rebuild_if_needed(grid); !outcome.ok())
            return {outcome};
        // A channel that is fed again may find its old samples still current, leaving the
        // generation as it was. The texture holds zeros by then, so the return of the feed is
        // itself a change.
        const bool changed = !m_wasFed || before != m_sampler.generation();
        m_wasFed = true;
        return {Outcome(), changed};
    }

    /// Of the last update; 0 while unfed.
    float at(std::size_t i) const { return m_wasFed ? m_sampler.get_samples()[i] : 0.f; }

private:
    std::shared_ptr<FieldGraph> m_graph;
    ChannelDescriptor m_channel;
    UpdatingGridSampler<float> m_sampler;
    // The state at the last successful update, which at() goes by, so it can differ from fed()
    // until the next update.
    bool m_wasFed = false;
};

/// A texture of four components packed from up to four channels.
struct PackedTexture {
    std::string name;
    std::array<int, 3> dimensions{};
    std::vector<float> texels;
    // Set when the texels are repacked and cleared once get_texture_buffers has reported it.
    bool hasNewData = false;
};

ShaderUniform integer(std::string name, int value) {
    return {std::move(name), ShaderUniform::Int, value, {}};
}

ShaderUniform scalar(std::string name, float value) {
    return {std::move(name), ShaderUniform::Float, 0, {value}};
}

ShaderUniform vector3(std::string name, const oru::Vec3d& value) {
    return {std::move(name), ShaderUniform::Float3, 0, {float(value[0]), float(value[1]), float(value[2])}};
}

/// From the kernel's rows to the shading language's columns; the identity for no transform.
ShaderUniform matrix(std::string name, const std::optional<oru::Mat4d>& rows) {
    ShaderUniform uniform{std::move(name), ShaderUniform::Matrix4, 0, {}};
    // The kernel's element at row 0, column 3 has index 3 and goes to values[12]; copying the
    // sixteen numbers straight through would hand the shader the transpose.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            uniform.values[4 * column + row] = rows ? float((*rows)[4 * row + column]) : (row == column ? 1.f : 0.f);
    return uniform;
}

/// What the boundary reads where there is neither a boundary nor bounds: empty, and within a half float's range.
constexpr float emptySpace = 1.0e4f;

/// Negative inside the box, as the solid reads it while the boundary is unfed.
float boxDistance(const OruBBox<double>& box, const oru::Vec3d& p) {
    double outside = 0, inside = -std::numeric_limits<double>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // Signed distance to the nearer face on this axis: negative between the two faces,
        // positive beyond them.
        const double d = std::max(box.minP()[axis] - p[axis], p[axis] - box.maxP()[axis]);
        outside += std::max(d, 0.0) * std::max(d, 0.0);
        inside = std::max(inside, d);
    }
    // At most one term is nonzero. For a box from 0 to 10 on each axis, the point (13, 14, 5)
    // gives 3, 4 and -5, so the square root of 25 makes 5. The point (5, 5, 9) gives -5, -5 and
    // -1, so the result is -1, the distance to the nearest face.
    return float(std::sqrt(outside) + std::min(inside, 0.0));
}

bool sampleable(const std::array<int, 3>& counts) {
    std::int64_t texels = 1;
    for (const int count : counts) {
        if (count < 1)
            return false;
        texels *= count;
        // Tested after each factor, so the product stays far below the 64-bit limit whatever the
        // counts. For a cube the largest accepted count is 406, with 66,923,416 texels; 407
        // exceeds the limit of 67,108,864.
        if (texels > maxTexels)
            return false;
    }
    return true;
}

} // namespace

// What the sampler remembers between calls. Densities, boundary and colour come from the
// model-space graph, the two cell shapes from the cell graph.
struct VolumeShaderSampler::State {
    explicit State(const std::shared_ptr<const OruVolume>& volume)
        : volume(volume), boundary(volume->get_graph(), C::boundary_sdf()),
          latticeDensity(volume->get_graph(), C::lattice_density()),
          voltexDensity(volume->get_graph(), C::voltex_density()),
          color(IndirectFieldRef::create_from_channel(volume->get_graph(), C::color())),
          latticeShape(volume->get_cellgraph(), C::lattice_cellshape()),
          voltexShape(volume->get_cellgraph(), C::voltex_cellshape()) {}

    // Weak, so that sampling does not prolong the volume's life; each call locks it for as long as
    // it works.
    std::weak_ptr<const OruVolume> volume;
    ChannelSamples boundary, latticeDensity, voltexDensity;
    UpdatingGridSampler<oru::Vec4f> color;
    ChannelSamples latticeShape, voltexShape;

    // The grid of the last ensure that ran to its end; empty before that.
    std::optional<BoxWithGrid> grid;
    OruBBox<double> bounds;
    PackedTexture space{"oru_volume"}, colors{"oru_color"}, cells{"oru_cells"};
    bool ensured = false;
};

VolumeShaderSampler::VolumeShaderSampler() = default;
VolumeShaderSampler::~VolumeShaderSampler() = default;

Outcome VolumeShaderSampler::initialize(const std::shared_ptr<const OruVolume>& volume) {
    if (!volume || !volume->get_graph() || !volume->get_cellgraph())
        return Outcome::failure("The sampler needs a volume with both graphs.");
    // A fresh State drops the samples and marks of any earlier volume, so ensure has to run again
    // before textures can be fetched.
    m_state = std::make_unique<State>(volume);
    return {};
}

Outcome VolumeShaderSampler::ensure(const BoxWithGrid& grid, int cellResolution) {
    if (!m_state)
        return Outcome::failure("The sampler follows no volume yet.");
    const std::shared_ptr<const OruVolume> volume = m_state->volume.lock();
    if (!volume)
        return Outcome::failure("The sampler's volume is gone.");
    const std::array<int, 3> cellCounts{cellResolution, cellResolution, cellResolution};
    // Also rejects a cell resolution below 1, which keeps the division by it further down from
    // meeting zero.
    if (!grid.box().isValid() || !sampleable(grid.counts()) || !sampleable(cellCounts))
        return Outcome::failure("The display grid cannot be sampled.");
    State& state = *m_state;

    // The model's space: the boundary (or the distance to the bounds) and the two densities.
    const auto [boundaryOutcome, boundaryChanged] = state.boundary.update(grid);
    const auto [latticeOutcome, latticeChanged] = state.latticeDensity.update(grid);
    const auto [voltexOutcome, voltexChanged] = state.voltexDensity.update(grid);
    for (const Outcome& outcome : {boundaryOutcome, latticeOutcome, voltexOutcome})
        if (!outcome.ok())
            return outcome;
    // The bounds reach the texture only while they stand in for an unfed boundary, so a change of
    // bounds under a fed one causes no repacking.
    const bool boundsMatter = !state.boundary.fed();
    const bool gridChanged = !state.grid || !(*state.grid == grid);
    if (gridChanged || boundaryChanged || latticeChanged || voltexChanged ||
        (boundsMatter && !(state.bounds == volume->get_bounds()))) {
        PackedTexture& space = state.space;
        space.dimensions = grid.counts();
        // Four floats per texel; the fourth is not written below and stays 0.
        space.texels.assign(std::size_t(grid.counts()[0]) * grid.counts()[1] * grid.counts()[2] * 4, 0.f);
        const OruBBox<double>& bounds = volume->get_bounds();
        // Runs with x fastest, then y, then z, and must match the order of the samples, which are
        // read with the same index. With counts 4, 3, 2 the point (1, 2, 1) is number 21 and its
        // texel starts at float 84.
        std::size_t i = 0;
        for (int z = 0; z < grid.counts()[2]; ++z)
            for (int y = 0; y < grid.counts()[1]; ++y)
                for (int x = 0; x < grid.counts()[0]; ++x, ++i) {
                    float* texel = &space.texels[4 * i];
                    // First component: the sampled boundary if fed, else the distance to valid
                    // bounds, else a large positive value that reads as outside.
                    texel[0] = !boundsMatter      ? state.boundary.at(i)
                               : bounds.isValid() ? boxDistance(bounds, grid.point({x, y, z}))
                                                  : emptySpace;
                    texel[1] = state.latticeDensity.at(i);
                    texel[2] = state.voltexDensity.at(i);
                }
        space.hasNewData = true;
    }
    state.bounds = volume->get_bounds();

    // The colour channel, when fed.
    if (volume->get_graph()->is_channel_fed(C::color())) {
        const std::uint64_t before = state.color.generation();
        if (const Outcome outcome = state.color.rebuild_if_needed(grid); !outcome.ok())
            return outcome;
        // Empty texels mean a first sampling or a channel that is fed again. In the latter case
        // the sampler may have kept its samples, so the generation alone would not bring the
        // texture back.
        if (before != state.color.generation() || state.colors.texels.empty()) {
            state.colors.dimensions = grid.counts();
            const auto& samples = state.color.get_samples();
            state.colors.texels.resize(samples.size() * 4);
            for (std::size_t j = 0; j < samples.size(); ++j)
                for (int c = 0; c < 4; ++c)
                    state.colors.texels[4 * j + c] = samples[j][c];
            state.colors.hasNewData = true;
        }
    } else if (!state.colors.texels.empty()) {
        // Replaces the texture with an empty one of the same name. An empty texture is not
        // reported as new data, and oru_has_color becomes 0 for an unfed channel.
        state.colors = {"oru_color"};
        state.colors.hasNewData = true;
    }

    // One unit cell, periodic: the points i / n of [0, 1).
    const double last = double(cellResolution - 1) / cellResolution;
    // For a resolution of 4 the box ends at 0.75 and the points are 0, 0.25, 0.5 and 0.75. The
    // point at 1 is left out because in a periodic cell it repeats the one at 0.
    const BoxWithGrid cellGrid({0, 0, 0, last, last, last}, cellCounts);
    const auto [latticeShapeOutcome, latticeShapeChanged] = state.latticeShape.update(cellGrid);
    const auto [voltexShapeOutcome, voltexShapeChanged] = state.voltexShape.update(cellGrid);
    for (const Outcome& outcome : {latticeShapeOutcome, voltexShapeOutcome})
        if (!outcome.ok())
            return outcome;
    // The dimensions start at zero, so the first call packs the cells even when neither shape is
    // fed.
    if (state.cells.dimensions != cellCounts || latticeShapeChanged || voltexShapeChanged) {
        state.cells.dimensions = cellCounts;
        const std::size_t count = std::size_t(cellResolution) * cellResolution * cellResolution;
        state.cells.texels.assign(count * 4, 0.f);
        for (std::size_t j = 0; j < count; ++j) {
            // Lattice shape in the first component, voltex shape in the second; the other two stay
            // 0.
            state.cells.texels[4 * j] = state.latticeShape.at(j);
            state.cells.texels[4 * j + 1] = state.voltexShape.at(j);
        }
        state.cells.hasNewData = true;
    }

    // Recorded last: a call that fails on the way leaves the previous grid here, so the next one
    // still sees a changed grid and packs the space again.
    state.grid = grid;
    state.ensured = true;
    return {};
}

Result<std::vector<ShaderTextureBuffer>> VolumeShaderSampler::get_texture_buffers() {
    if (!m_state || !m_state->ensured)
        return {Outcome::failure("The sampler has sampled nothing yet.")};
    std::vector<ShaderTextureBuffer> buffers;
    for (PackedTexture* texture : {&m_state->space, &m_state->colors, &m_state->cells}) {
        // All three textures are returned at each call, in this order; the last field tells which
        // have texels that were not reported before.
        buffers.push_back({texture->name, ShaderTextureBuffer::Colours, texture->dimensions, texture->texels, Outcome(),
                           texture->hasNewData && !texture->texels.empty()});
        // Reading clears the mark, so a second call without an ensure in between reports nothing
        // new. Two consumers of one sampler would take each other's updates.
        texture->hasNewData = false;
    }
    return {Outcome(), std::move(buffers)};
}

std::vector<ShaderUniform> VolumeShaderSampler::get_dynamic_uniforms() const {
    const std::shared_ptr<const OruVolume> volume = m_state ? m_state->volume.lock() : nullptr;
    if (!volume || !m_state->grid)
        return {};
    const FieldGraph& space = *volume->get_graph();
    const FieldGraph& cells = *volume->get_cellgraph();
    // A half is drawn when it takes part in the solid and its cell mapping is a transform the shader can apply.
    const auto mapping = [&](const ChannelDescriptor& channel) -> std::optional<std::optional<oru::Mat4d>> {
        // Two levels of optional keep three cases apart. An unfed mapping gives a present outer
        // value with an empty inner one, which matrix() turns into the identity; a transform gives
        // its rows; anything else gives an empty outer value, which switches the half off.
        if (!space.is_channel_fed(channel))
            return std::optional<oru::Mat4d>();
        if (auto rows = space.check_if_channel_is_transform(channel))
            return rows;
        return std::nullopt;
    };
    const auto latticeMapping = mapping(C::lattice_cellmapping());
    const auto voltexMapping = mapping(C::voltex_cellmapping());
    // The last operand tests the outer optional, so an unfed mapping does not prevent drawing.
    const bool latticeOn = volume->lattice_enabled() && space.is_channel_fed(C::lattice_density()) &&
                           cells.is_channel_fed(C::lattice_cellshape()) && latticeMapping;
    const bool voltexOn = volume->voltex_enabled() && space.is_channel_fed(C::voltex_density()) &&
                          cells.is_channel_fed(C::voltex_cellshape()) && voltexMapping;

    // The box and counts must describe the sampled textures, so they come from the stored grid and
    // not from the volume. Switches, mappings and base colour are read afresh and can change
    // without new sampling.
    const BoxWithGrid& grid = *m_state->grid;
    const oru::Vec4f& base = volume->get_base_color();
    return {
        vector3("oru_box_min", grid.box().minP()),
        vector3("oru_box_max", grid.box().maxP()),
        vector3("oru_grid_counts", {double(grid.counts()[0]), double(grid.counts()[1]), double(grid.counts()[2])}),
        integer("oru_cell_res", m_state->cells.dimensions[0]),
        integer("oru_lattice_on", latticeOn),
        integer("oru_voltex_on", voltexOn),
        integer("oru_has_color", space.is_channel_fed(C::color())),
        matrix("oru_lattice_map", latticeMapping ? *latticeMapping : std::nullopt),
        matrix("oru_voltex_map", voltexMapping ? *voltexMapping : std::nullopt),
        scalar("oru_lattice_scale", float(0.5 * latticeCellSize(space))),
        {"oru_base_color", ShaderUniform::Float4, 0, {base[0], base[1], base[2], base[3]}},
    };
}

} // namespace orusdk
