/// Textures as the scene holds them: the texels of a 1-D, 2-D or 3-D image, described by a texture attribute and
/// shared by whatever draws them. A texture is acquired whole and never changed; new texels make a new texture.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Zo::Scene {

namespace Objects {

/// How a texel is stored. The formats a volume's lookup textures use are half floats, two bytes a component.
enum EFormat : std::uint32_t { eFormatNone = 0, eFormatR16Float = 26, eFormatRGBA16Float = 58 };

/// Components to a texel; 0 for no format.
int componentCount(EFormat format);

} // namespace Objects

/// The kinds of image a texture attribute describes.
enum ETextureType : std::uint32_t { eTexture3D = 6 };

/// What a texture holds and how it is sampled, sixteen 32-bit words in this order.
struct TextureAttribute {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    std::uint32_t xOrigin = 0;
    std::uint32_t yOrigin = 0;
    std::uint32_t zOrigin = 0;
    Objects::EFormat format = Objects::eFormatNone;
    std::uint32_t mipLevels = 1;
    std::uint32_t layers = 1;
    std::uint32_t swizzle = 0;
    std::uint32_t compression = 0;
    ETextureType type = eTexture3D;
    std::uint32_t flags = 0;
    std::uint32_t linearFilter = 1;
    std::uint32_t clampToEdge = 1;
    std::uint32_t reserved = 0;

    /// Components of all texels together; 0 for an attribute that describes none.
    std::size_t componentCount() const;
};
static_assert(sizeof(TextureAttribute) == 16 * sizeof(std::uint32_t));

/// A handle to a texture; null until acquired, and again once disposed.
class SimpleTexture {
public:
    /// A texture of a copy of the texels that `data` holds as the attribute describes them, two bytes a component.
    /// Null for an attribute that describes no texel or a format that is not a half-float format.
    static SimpleTexture acquire(const void* data, const TextureAttribute& attribute);

    bool isNull() const { return !m_image; }
    /// Lets go of the texture; whatever else holds it keeps it.
    void dispose() { m_image.reset(); }

    /// The attribute it was acquired with; a default one while null.
    const TextureAttribute& attribute() const;
    /// Two bytes a component, x fastest; empty while null.
    std::span<const std::uint16_t> components() const;

    /// The same acquisition: the same texels, uploaded once.
    bool operator==(const SimpleTexture& other) const { return m_image == other.m_image; }

private:
    struct Image {
        TextureAttribute attribute;
        std::vector<std::uint16_t> components;
    };
    std::shared_ptr<const Image> m_image;
};

/// A 3-D lookup texture of a volume's material.
class IVolumetricTexture {
public:
    virtual ~IVolumetricTexture() = default;
    virtual SimpleTexture GetVolumeTexture() const = 0;
    virtual Objects::EFormat GetFormat() const = 0;
};

} // namespace Zo::Scene
