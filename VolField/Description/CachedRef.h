/// A geometry reference carried as bytes from a document of the earlier format into a model's reference store.
#pragma once

#include <cstdint>
#include <vector>

namespace ZaVF {

class CachedRef {
public:
    enum CachedRefType : std::int32_t { None = 0, Mesh = 1, Curve = 2, Transform = 3 };

    CachedRef() = default;
    /// Takes the bytes: the caller's vector is left empty.
    CachedRef(CachedRefType type, std::vector<std::uint8_t>& bytes) : m_refType(type), m_refBuffer(std::move(bytes)) {
        bytes.clear();
    }

    CachedRefType refType() const { return m_refType; }
    /// The reference's own byte form.
    const std::vector<std::uint8_t>& refBuffer() const { return m_refBuffer; }
    bool isValid() const { return m_refType != None && !m_refBuffer.empty(); }

private:
    CachedRefType m_refType = None;
    std::vector<std::uint8_t> m_refBuffer;
};

} // namespace ZaVF
