/// The material of a volume that draws itself: a shader text that ray-marches the volume inside the triangles it is
/// drawn on, and the uniforms and lookup textures it reads. The text is set once; a change of the volume reaches the
/// material as new uniforms and new texture data alone.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/Scene/SimpleTexture.h"

#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Zo::Scene {

class NodeChange;

/// One input of a volume's shader, by the name the shader declares it under.
struct VolumetricUniform {
    /// The order of the alternatives of `value`.
    enum Kind : int { Int = 0, Float = 1, Float3 = 2, Float4 = 3, Matrix4 = 4, Texture = 5 };
    using Value = std::variant<int, float, std::array<float, 3>, std::array<float, 4>, RkGeMatrix3d,
                               std::shared_ptr<const IVolumetricTexture>>;

    std::wstring name;
    Value value;

    Kind kind() const { return Kind(value.index()); }
};

class VolumetricVisualMaterial : public std::enable_shared_from_this<VolumetricVisualMaterial> {
public:
    /// A material without shader or uniforms yet.
    static std::shared_ptr<VolumetricVisualMaterial> makeDynamicVolume();

    /// Both stages in one text, chosen by `ORU_VERTEX` and `ORU_FRAGMENT`.
    void update_dynamic_shader(std::shared_ptr<const std::string> text);
    /// Replaces every uniform.
    void update_dynamic_uniforms(std::vector<VolumetricUniform> uniforms);
    /// Whether the material can be drawn: it has a shader, and the shader declares every uniform the material
    /// holds, so that no input is lost on the way.
    bool ensureShaderOk();
    /// Draws the node of the change, and all below it, with this material.
    void apply(NodeChange& change);

    const std::shared_ptr<const std::string>& shader() const { return m_shader; }
    const std::vector<VolumetricUniform>& uniforms() const { return m_uniforms; }
    /// The uniform of that name; null when there is none.
    const VolumetricUniform* uniform(const std::wstring& name) const;
    /// As the last `ensureShaderOk` found.
    bool isShaderOk() const { return m_shaderOk; }

private:
    VolumetricVisualMaterial() = default;

    std::shared_ptr<const std::string> m_shader;
    std::vector<VolumetricUniform> m_uniforms;
    bool m_shaderOk = false;
};

} // namespace Zo::Scene
