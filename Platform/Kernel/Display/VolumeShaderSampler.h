/// What the display needs of a volume: lookup textures sampled over a grid of the model's space and over one unit
/// cell, and the uniforms through which the kernel's one ray-marching shader reads them. The shader text is the same
/// for every graph, so that a change of density, cell or texture reaches the display as new data alone.
#pragma once

#include "Platform/Kernel/Values/BoxWithGrid.h"
#include "Platform/Kernel/Values/Outcome.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orusdk {

class OruVolume;

/// One lookup texture, its texels in grid order (x fastest), `components` floats each.
struct ShaderTextureBuffer {
    enum Kind : int { Scalars = 0, Vectors = 1, Colours = 2 };

    std::string name;
    Kind kind = Scalars;
    std::array<int, 3> dimensions{};
    /// Valid until the sampler's next `ensure`.
    std::span<const float> data;
    Outcome outcome;
    /// The data changed since the buffers were last handed out.
    bool has_new_data = false;
};

/// A uniform of the shader. Matrices are in column order, as the shading language takes them.
struct ShaderUniform {
    enum Kind : int { Int = 0, Float = 1, Float3 = 2, Float4 = 3, Matrix4 = 4 };

    std::string name;
    Kind kind = Int;
    int integer = 0;
    std::array<float, 16> values{};
};

class VolumeShaderSampler {
public:
    VolumeShaderSampler();
    ~VolumeShaderSampler();
    VolumeShaderSampler(const VolumeShaderSampler&) = delete;
    VolumeShaderSampler& operator=(const VolumeShaderSampler&) = delete;

    /// Follows the volume from now on. The sampler does not keep it alive.
    Outcome initialize(const std::shared_ptr<const OruVolume>& volume);

    /// Samples what changed since the last call: the volume's channels over `grid`, its cell shapes over
    /// `cellResolution`^3 points of the unit cell. Fails before `initialize`, once the volume is gone, for a grid
    /// or a resolution that cannot be sampled, and when a fed channel does not compile.
    Outcome ensure(const BoxWithGrid& grid, int cellResolution);

    /// The lookup textures, always the same names in the same order. Handing them out clears their new-data flags.
    Result<std::vector<ShaderTextureBuffer>> get_texture_buffers();

    /// What the shader needs besides the textures; the display adds its camera and its own settings.
    std::vector<ShaderUniform> get_dynamic_uniforms() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// The shader text, shared by every volume. Prefixed with a `#version` line and `#define ORU_VERTEX` or
/// `#define ORU_FRAGMENT`, it is the vertex or the fragment stage; docs/display.md lists its inputs.
const std::shared_ptr<const std::string>& volume_shader_text();

} // namespace orusdk
