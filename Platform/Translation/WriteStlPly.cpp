#include "Platform/Translation/Private/FileFailure.h"
#include "Platform/Translation/Private/Writers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

namespace KLV {
namespace {

/// Collects bytes and hands them to the file in large pieces.
class Stream {
public:
    explicit Stream(const std::filesystem::path& path) : m_file(path, std::ios::binary | std::ios::trunc) {
        if (!m_file)
            fail("the file cannot be created");
        m_buffer.reserve(chunk);
    }
    template <class T>
    requires std::is_arithmetic_v<T> || std::is_array_v<T>
    void put(const T& value) {
        const auto* bytes = reinterpret_cast<const char*>(&value);
        m_buffer.insert(m_buffer.end(), bytes, bytes + sizeof value);
        if (m_buffer.size() >= chunk)
            flush();
    }
    void text(std::string_view text) { m_buffer.insert(m_buffer.end(), text.begin(), text.end()); }
    void finish() {
        flush();
        m_file.close();
        keepCause();
        if (!m_file)
            fail("the file cannot be written" + (m_cause ? ": " + std::string(std::strerror(m_cause)) : ""));
    }

private:
    static constexpr std::size_t chunk = 1 << 20;
    void flush() {
        m_file.write(m_buffer.data(), std::streamsize(m_buffer.size()));
        keepCause();
        m_buffer.clear();
    }
    /// The system's reason for the first write that failed, such as a full disk, for the user to read.
    void keepCause() {
        if (!m_file && m_cause == 0)
            m_cause = errno;
    }
    std::ofstream m_file;
    std::vector<char> m_buffer;
    int m_cause = 0;
};

std::uint8_t byteOf(float channel) {
    return std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

} // namespace

void writeStl(const std::filesystem::path& path, const MeshData& mesh) {
    Stream stream(path);
    char header[80] = {};
    std::strncpy(header, "binary STL, millimetres", sizeof header);
    stream.put(header);
    stream.put(std::uint32_t(mesh.triangleCount()));
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        const float* p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = &mesh.positions[3 * std::size_t(mesh.triangles[3 * t + k])];
        const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double length = std::hypot(n[0], n[1], n[2]);
        for (double& x : n)
            stream.put(float(length > 0 ? x / length : 0.0));
        for (int k = 0; k < 3; ++k)
            for (int axis = 0; axis < 3; ++axis)
                stream.put(p[k][axis]);
        stream.put(std::uint16_t(0));
    }
    stream.finish();
}

void writePly(const std::filesystem::path& path, const MeshData& mesh) {
    const bool colored = mesh.colors.size() == 4 * mesh.vertexCount() && mesh.vertexCount() > 0;
    Stream stream(path);
    stream.text("ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(mesh.vertexCount()) +
                "\nproperty float x\nproperty float y\nproperty float z\n");
    if (colored)
        stream.text("property uchar red\nproperty uchar green\nproperty uchar blue\nproperty uchar alpha\n");
    stream.text("element face " + std::to_string(mesh.triangleCount()) +
                "\nproperty list uchar int vertex_indices\nend_header\n");
    for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
        for (int axis = 0; axis < 3; ++axis)
            stream.put(mesh.positions[3 * v + axis]);
        if (colored)
            for (int channel = 0; channel < 4; ++channel)
                stream.put(byteOf(mesh.colors[4 * v + channel]));
    }
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        stream.put(std::uint8_t(3));
        for (int k = 0; k < 3; ++k)
            stream.put(std::int32_t(mesh.triangles[3 * t + k]));
    }
    stream.finish();
}

} // namespace KLV
