/// One 3-D lookup texture of a model's volume material, kept by name across appearances so that a texture is
/// uploaded again only when the kernel's sampler has new data for it.
#pragma once

#include "Platform/Host/Scene/SimpleTexture.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ZaVF {

class VolumetricTexture final : public Zo::Scene::IVolumetricTexture {
public:
    Zo::Scene::SimpleTexture GetVolumeTexture() const override { return m_texture; }
    Zo::Scene::Objects::EFormat GetFormat() const override { return m_format; }

    /// Lets go of the texture; the format becomes none.
    void clear();
    /// Uploads `data`, the texels of the dimensions in the format, in place of what the texture held. Nothing
    /// happens for no texel or no format: what was uploaded before stays.
    void setFormatAndData(const std::array<int, 3>& dims, Zo::Scene::Objects::EFormat format, const void* data);
    /// The texture holds an upload.
    bool isValid() const { return !m_texture.isNull(); }

private:
    Zo::Scene::SimpleTexture m_texture;
    Zo::Scene::Objects::EFormat m_format = Zo::Scene::Objects::eFormatNone;
};

/// Each float as a 16-bit IEEE 754 half, rounded to nearest even: zero keeps its sign, what lies beyond the half's
/// range becomes infinity, and not-a-number stays not-a-number.
std::vector<std::uint16_t> toHalves(std::span<const float> values);

} // namespace ZaVF
