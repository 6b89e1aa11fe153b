/*
 * Copies half-float texels into an immutable image that handles share by pointer. Copying a handle
 * therefore copies no texels, and a null handle answers with defaults.
 */
#include "Platform/Host/Scene/SimpleTexture.h"

#include <cstring>

namespace Zo::Scene {

int Objects::componentCount(EFormat format) {
    switch (format) {
    case eFormatR16Float: return 1;
    case eFormatRGBA16Float: return 4;
    case eFormatNone: break;
    }
    return 0;
}

std::size_t TextureAttribute::componentCount() const {
    // The first cast makes the whole product std::size_t. A 4 x 4 x 4 RGBA image gives 256
    // components, or 512 bytes; mip levels and layers do not count.
    return std::size_t(width) * height * depth * std::size_t(Objects::componentCount(format));
}

SimpleTexture SimpleTexture::acquire(const void* data, const TextureAttribute& attribute) {
    SimpleTexture texture;
    const std::size_t count = attribute.componentCount();
    if (!data || count == 0)
        return texture;
    auto image = std::make_shared<Image>(Image{attribute, std::vector<std::uint16_t>(count)});
    // The caller's buffer must hold at least this many bytes, as its length is not known here.
    std::memcpy(image->components.data(), data, count * sizeof(std::uint16_t));
    texture.m_image = std::move(image);
    return texture;
}

const TextureAttribute& SimpleTexture::attribute() const {
    static const TextureAttribute none;
    return m_image ? m_image->attribute : none;
}

std::span<const std::uint16_t> SimpleTexture::components() const {
    return m_image ? std::span<const std::uint16_t>(m_image->components) : std::span<const std::uint16_t>();
}

} // namespace Zo::Scene
