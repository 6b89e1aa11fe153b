/// Keeps a channel's values on a grid, and samples again only when the channel or the grid has changed.
#pragma once

#include "Platform/Kernel/Evaluation/IndirectFieldRef.h"

#include <cstdint>
#include <cstring>

namespace orusdk {

/// `Sample` is `float`, `oru::Vec3f` or `oru::Vec4f`, as the channel's type asks.
template <class Sample>
class UpdatingGridSampler {
public:
    explicit UpdatingGridSampler(IndirectFieldRef source) : m_source(std::move(source)) {}

    Outcome rebuild_if_needed(const BoxWithGrid& grid) {
        const auto [compiled, field] = m_source.resolve();
        if (!compiled.ok())
            return compiled;
        if (field->components() * sizeof(float) != sizeof(Sample))
            return Outcome::failure("The channel is of another type than the samples.");
        if (m_grid == grid && field->is_same_field(*m_field))
            return {};

        const auto [sampled, values] = field->sample(grid);
        if (!sampled.ok())
            return sampled;
        m_samples.resize(values.size() / field->components());
        std::memcpy(static_cast<void*>(m_samples.data()), values.data(), values.size() * sizeof(float));
        m_field = field;
        m_grid = grid;
        ++m_generation;
        return {};
    }

    /// Of the last rebuild that succeeded, in the grid's order.
    const std::vector<Sample>& get_samples() const { return m_samples; }
    /// Counts the rebuilds that sampled again.
    std::uint64_t generation() const { return m_generation; }

private:
    IndirectFieldRef m_source;
    FieldRef m_field;
    std::optional<BoxWithGrid> m_grid;
    std::vector<Sample> m_samples;
    std::uint64_t m_generation = 0;
};

} // namespace orusdk
