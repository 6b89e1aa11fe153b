/*
 * Holds a shader text with its inputs and checks that the two agree. Each update clears the
 * verdict, so ensureShaderOk has to run again before isShaderOk can be true. Nodes share the
 * material by pointer, so later updates reach those it was applied to.
 */
#include "Platform/Host/Scene/VolumetricVisualMaterial.h"

#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Scene/NodeChange.h"

#include <algorithm>
#include <regex>

namespace Zo::Scene {

std::shared_ptr<VolumetricVisualMaterial> VolumetricVisualMaterial::makeDynamicVolume() {
    return std::shared_ptr<VolumetricVisualMaterial>(new VolumetricVisualMaterial);
}

void VolumetricVisualMaterial::update_dynamic_shader(std::shared_ptr<const std::string> text) {
    m_shader = std::move(text);
    m_shaderOk = false;
}

void VolumetricVisualMaterial::update_dynamic_uniforms(std::vector<VolumetricUniform> uniforms) {
    m_uniforms = std::move(uniforms);
    m_shaderOk = false;
}

bool VolumetricVisualMaterial::ensureShaderOk() {
    m_shaderOk = m_shader && !m_shader->empty() && std::ranges::all_of(m_uniforms, [&](const VolumetricUniform& u) {
                     // Only blanks may stand between name and semicolon: "uniform float density;"
                     // matches density, while "uniform float density[4];" does not. Without
                     // uniforms, any non-empty text passes.
                     const std::regex declared("uniform\\s+\\w+\\s+" + toUtf8(u.name) + "\\s*;");
                     return std::regex_search(*m_shader, declared);
                 });
    return m_shaderOk;
}

void VolumetricVisualMaterial::apply(NodeChange& change) {
    change.volumetricMaterial(shared_from_this());
}

const VolumetricUniform* VolumetricVisualMaterial::uniform(const std::wstring& name) const {
    const auto found = std::ranges::find(m_uniforms, name, &VolumetricUniform::name);
    // Points into the list, so it is valid only until the uniforms are next replaced.
    return found == m_uniforms.end() ? nullptr : &*found;
}

} // namespace Zo::Scene
