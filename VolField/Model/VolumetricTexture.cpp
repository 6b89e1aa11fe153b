/*
 * Replaces a volume texture's upload and its format together, and packs floats into 16-bit texel
 * values.
 */
#include "VolField/Model/VolumetricTexture.h"

#include <Imath/half.h>

namespace ZaVF {

void VolumetricTexture::clear() {
    if (!m_texture.isNull())
        m_texture.dispose();
    m_texture = {};
    m_format = Zo::Scene::Objects::eFormatNone;
}

void VolumetricTexture::setFormatAndData(const std::array<int, 3>& dims, Zo::Scene::Objects::EFormat format,
                                         const void* data) {
    // Widening the first factor carries the whole product in 64 bits: 2048 x 2048 x 1024 is 2^32,
    // whose low 32 bits are all zero and would look like no texel.
    if (std::int64_t(dims[0]) * dims[1] * dims[2] == 0 || format == Zo::Scene::Objects::eFormatNone)
        return;
    clear();
    m_format = format;
    Zo::Scene::TextureAttribute attribute;
    attribute.width = std::uint32_t(dims[0]);
    attribute.height = std::uint32_t(dims[1]);
    attribute.depth = std::uint32_t(dims[2]);
    attribute.format = format;
    m_texture = Zo::Scene::SimpleTexture::acquire(data, attribute);
}

std::vector<std::uint16_t> toHalves(std::span<const float> values) {
    std::vector<std::uint16_t> halves;
    halves.reserve(values.size());
    for (const float value : values)
        halves.push_back(Imath::half(value).bits());
    return halves;
}

} // namespace ZaVF
