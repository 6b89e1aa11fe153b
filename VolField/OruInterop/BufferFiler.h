/// Writes the geometry library's curve fields into bytes, or reads them back, as curve references store them:
/// little endian, a boolean as four bytes, points and vectors as three doubles.
#pragma once

#include "Platform/Geometry/RkGeFiler.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tuqo {

class BufferFiler final : public RkGeFiler {
public:
    /// Appends to `bytes`, which the filer does not own.
    explicit BufferFiler(std::vector<std::uint8_t>& bytes) : m_output(&bytes) {}
    /// Reads from `bytes`, starting at `position`. A value that the bytes no longer hold is left as it was, and every
    /// read after it finds nothing more.
    explicit BufferFiler(std::span<const std::uint8_t> bytes, std::size_t position = 0)
        : m_input(bytes), m_position(position) {}

    void readBool(bool& value) override;
    void writeBool(bool value) override;
    void readInt32(std::int32_t& value) override;
    void writeInt32(std::int32_t value) override;
    void readDouble(double& value) override;
    void writeDouble(double value) override;
    void readPoint3d(RkGePoint3d& value) override;
    void writePoint3d(const RkGePoint3d& value) override;
    void readVector3d(RkGeVector3d& value) override;
    void writeVector3d(const RkGeVector3d& value) override;

    std::size_t position() const { return m_position; }
    std::size_t remaining() const override { return m_output ? RkGeFiler::remaining() : m_input.size() - m_position; }

private:
    template <class T>
    void read(T& value);
    template <class T>
    void write(const T& value);

    std::vector<std::uint8_t>* m_output = nullptr;
    std::span<const std::uint8_t> m_input;
    std::size_t m_position = 0;
};

} // namespace tuqo
