// The point, transform and custom references: small enough to share a file.
#include "VolField/OruInterop/LittleEndian.h"
#include "VolField/OruInterop/OruRefSDFCustom.h"
#include "VolField/OruInterop/OruRefSDFPoint.h"
#include "VolField/OruInterop/OruRefTransform.h"

namespace ZaVF {

// A point has no extent, so both corners of the box are the point itself.
orusdk::OruBBox<double> OruRefSDFPoint::bounds() {
    return orusdk::OruBBox<double>(m_point.x, m_point.y, m_point.z, m_point.x, m_point.y, m_point.z);
}

// The distance is unsigned, zero only at the point. The function captures `this` and reads
// `m_point` at each call, so the reference must outlive it, and a point loaded later changes its
// answers.
orusdk::ISDFAccess::PointFunction OruRefSDFPoint::getSDF(std::optional<orusdk::OruInterval<1>> /*range*/) {
    return [this](const oru::Vec3d& p) { return m_point.distanceTo({p.x, p.y, p.z}); };
}

// The length is tested before anything is written, so a short buffer leaves the point as it was.
// Bytes beyond the three doubles are ignored.
bool OruRefSDFPoint::initFromBuffer(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kByteCount)
        return false;
    for (int axis = 0; axis < 3; ++axis)
        m_point[axis] = LittleEndian::readDouble(bytes, 8 * std::size_t(axis));
    return true;
}

// Clearing first keeps old contents of the buffer from shifting the coordinates away from offsets
// 0, 8 and 16, where `initFromBuffer` reads them.
bool OruRefSDFPoint::persistToBuffer(std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    for (int axis = 0; axis < 3; ++axis)
        LittleEndian::appendDouble(bytes, m_point[axis]);
    return true;
}

oru::Mat4d OruRefTransform::getTransformMatrix() {
    oru::Mat4d result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result(std::size_t(row), std::size_t(column)) = m_matrix(row, column);
    return result;
}

bool OruRefTransform::initFromBuffer(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kByteCount)
        return false;
    // The entries lie row by row, eight bytes each: row 1, column 2 is read at 8 * (4 * 1 + 2) =
    // 48. `persistToBuffer` must keep the same loop order.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m_matrix(row, column) = LittleEndian::readDouble(bytes, 8 * std::size_t(4 * row + column));
    return true;
}

bool OruRefTransform::persistToBuffer(std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            LittleEndian::appendDouble(bytes, m_matrix(row, column));
    return true;
}

// The bytes hold only the client's identifier, not its callback, so a restored reference answers
// with the blank field until `setCustomCallbackSDF` is called.
OruRefSDFCustom::OruRefSDFCustom(const std::vector<std::uint8_t>& bytes, orusdk::OruUuid uuid) : m_uuid(uuid) {
    initFromBuffer(bytes);
    setBlankSDF();
}

void OruRefSDFCustom::setBlankSDF() {
    m_callback = std::make_shared<CustomCallbackSDF>([] { return SDFBBox{0, 0, 0, 1, 1, 1}; },
                                                     [](double, double, double) { return 0.0; });
}

orusdk::OruBBox<double> OruRefSDFCustom::bounds() {
    if (!m_callback)
        return orusdk::OruBBox<double>(0, 0, 0, 1, 1, 1);
    const SDFBBox box = m_callback->bbox();
    return orusdk::OruBBox<double>(box.minX, box.minY, box.minZ, box.maxX, box.maxY, box.maxZ);
}

// The callback is looked up through `this` at each call, so replacing it also affects functions
// already handed out.
orusdk::ISDFAccess::PointFunction OruRefSDFCustom::getSDF(std::optional<orusdk::OruInterval<1>> /*range*/) {
    if (!m_callback)
        return [](const oru::Vec3d&) { return 0.0; };
    return [this](const oru::Vec3d& p) { return m_callback->sdf(p.x, p.y, p.z); };
}

double OruRefSDFCustom::signedDistance(const RkGePoint3d& point) const {
    return m_callback ? m_callback->sdf(point.x, point.y, point.z) : 0.0;
}

bool OruRefSDFCustom::setCustomCallbackSDF(std::shared_ptr<CustomCallbackSDF> callback) {
    m_callback = std::move(callback);
    return true;
}

bool OruRefSDFCustom::id(const std::string& text) {
    m_id = text;
    return true;
}

// The whole buffer is the identifier, with no length or terminator; an empty buffer gives an empty
// identifier.
bool OruRefSDFCustom::initFromBuffer(const std::vector<std::uint8_t>& bytes) {
    m_id.assign(bytes.begin(), bytes.end());
    return true;
}

bool OruRefSDFCustom::persistToBuffer(std::vector<std::uint8_t>& bytes) {
    bytes.assign(m_id.begin(), m_id.end());
    return true;
}

} // namespace ZaVF
