#include "Platform/Translation/Private/FileFailure.h"
#include "Platform/Translation/Private/Writers.h"

#include <fcntl.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_pipeline.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace KLV {
namespace {

/// Collects bytes and hands them to the file in large pieces. A value is copied into a buffer of fixed size: a
/// binary file of millions of triangles is written a few bytes at a time.
class Stream {
public:
    explicit Stream(const std::filesystem::path& path)
        : m_descriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)),
          m_buffer(new char[chunk]) {
        if (m_descriptor < 0)
            fail("the file cannot be created");
    }
    Stream(const Stream&) = delete;
    ~Stream() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    template <class T>
    requires std::is_arithmetic_v<T> || std::is_array_v<T>
    void put(const T& value) {
        if (m_size + sizeof value > chunk)
            flush();
        std::memcpy(m_buffer.get() + m_size, &value, sizeof value);
        m_size += sizeof value;
    }
    /// Called on any thread, one call at a time.
    void bytes(std::string_view bytes) {
        flush();
        write(bytes);
    }
    void finish() {
        flush();
        const int descriptor = std::exchange(m_descriptor, -1);
        if (::close(descriptor) != 0)
            keepCause();
        if (m_cause != 0)
            fail("the file cannot be written: " + std::string(std::strerror(m_cause)));
    }

private:
    static constexpr std::size_t chunk = 1 << 20;

    void flush() {
        write({m_buffer.get(), m_size});
        m_size = 0;
    }
    void write(std::string_view bytes) {
        while (!bytes.empty() && m_cause == 0) {
            const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                keepCause();
                return;
            }
            bytes.remove_prefix(std::size_t(written));
        }
    }
    /// The system's reason for the first write that failed, such as a full disk, for the user to read. It is kept
    /// at once, as `errno` is the writing thread's own. A write that takes no byte and gives no reason is a full disk.
    void keepCause() {
        if (m_cause == 0)
            m_cause = errno != 0 ? errno : ENOSPC;
    }

    int m_descriptor;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_size = 0;
    int m_cause = 0;
};

constexpr std::size_t stlFacetBytes = 50;

std::uint8_t byteOf(float channel) {
    return std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

/// The facets of triangles `first` to `last`, 50 bytes each: the unit normal, the corners and no attribute.
void makeFacets(const MeshData& mesh, std::size_t first, std::size_t last, char* facets) {
    for (std::size_t t = first; t < last; ++t) {
        const float* p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = &mesh.positions[3 * std::size_t(mesh.triangles[3 * t + k])];
        const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double length = std::hypot(n[0], n[1], n[2]);
        float record[12];
        for (int axis = 0; axis < 3; ++axis)
            record[axis] = float(length > 0 ? n[axis] / length : 0.0);
        for (int k = 0; k < 3; ++k)
            std::copy_n(p[k], 3, record + 3 + 3 * k);
        char* at = facets + (t - first) * stlFacetBytes;
        std::memcpy(at, record, sizeof record);
        std::memset(at + sizeof record, 0, stlFacetBytes - sizeof record);
    }
}

} // namespace

void writeStl(const std::filesystem::path& path, const MeshData& mesh) {
    Stream stream(path);
    char header[80] = {};
    std::strncpy(header, "binary STL, millimetres", sizeof header);
    stream.put(header);
    stream.put(std::uint32_t(mesh.triangleCount()));
    // Batches are made on all threads while those before them are written, in order: the system's work of taking
    // the bytes into its cache, as long as the arithmetic, then overlaps it. The batches in flight are consecutive,
    // so each has a buffer of its own.
    constexpr std::size_t batch = 1 << 16, inFlight = 8;
    std::vector<char> buffers[inFlight];
    const auto bufferOf = [&](std::size_t first) -> std::vector<char>& { return buffers[first / batch % inFlight]; };
    std::size_t next = 0;
    const auto batches = [&](tbb::flow_control& control) {
        if (next >= mesh.triangleCount())
            control.stop();
        return std::exchange(next, next + batch);
    };
    const auto make = [&](std::size_t first) {
        const std::size_t last = std::min(mesh.triangleCount(), first + batch);
        std::vector<char>& facets = bufferOf(first);
        facets.resize((last - first) * stlFacetBytes);
        tbb::parallel_for(tbb::blocked_range<std::size_t>(first, last, 4096), [&](const auto& range) {
            makeFacets(mesh, range.begin(), range.end(), facets.data() + (range.begin() - first) * stlFacetBytes);
        });
        return first;
    };
    const auto write = [&](std::size_t first) { stream.bytes({bufferOf(first).data(), bufferOf(first).size()}); };
    tbb::parallel_pipeline(inFlight, tbb::make_filter<void, std::size_t>(tbb::filter_mode::serial_in_order, batches) &
                                         tbb::make_filter<std::size_t, std::size_t>(tbb::filter_mode::parallel, make) &
                                         tbb::make_filter<std::size_t, void>(tbb::filter_mode::serial_in_order, write));
    stream.finish();
}

void writePly(const std::filesystem::path& path, const MeshData& mesh) {
    const bool colored = mesh.colors.size() == 4 * mesh.vertexCount() && mesh.vertexCount() > 0;
    Stream stream(path);
    stream.bytes("ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(mesh.vertexCount()) +
                 "\nproperty float x\nproperty float y\nproperty float z\n");
    if (colored)
        stream.bytes("property uchar red\nproperty uchar green\nproperty uchar blue\nproperty uchar alpha\n");
    stream.bytes("element face " + std::to_string(mesh.triangleCount()) +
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
