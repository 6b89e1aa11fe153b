/*
 * Serves a triangle mesh as a signed distance field through a winding-number structure. init ties
 * the state together: it widens the mesh's float vertices to doubles, builds the structure over
 * them and the mesh's triangles, and drops the mesh if that fails. After it, mesh and structure
 * are both present or both absent, which is why queries test the structure and persistToBuffer
 * tests the mesh.
 */
#include "VolField/OruInterop/OruRefSDFMesh.h"

#include "VolField/Mesh/HBKInterface.h"
#include "VolField/OruInterop/MeshWindingNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZaVF {
namespace {

constexpr float kUnbounded = std::numeric_limits<float>::max();

// The end larger in size sets the band: a range of -8 to 3 gives 8, one of -2 to 5 gives 5.
// Without a range the band is the largest float, so in practice nothing is cut off.
float bandOf(const std::optional<orusdk::OruInterval<1>>& range) {
    return range ? float(std::max(std::abs(range->lower), std::abs(range->upper))) : kUnbounded;
}

} // namespace

OruRefSDFMesh::OruRefSDFMesh(const Zo::StrongRef<IndexedMesh>& mesh, orusdk::OruUuid uuid)
    : m_uuid(uuid), m_mesh(mesh) {
    init();
}

OruRefSDFMesh::OruRefSDFMesh(const std::vector<std::uint8_t>& bytes, orusdk::OruUuid uuid) : m_uuid(uuid) {
    initFromBuffer(bytes);
}

OruRefSDFMesh::~OruRefSDFMesh() = default;

void OruRefSDFMesh::init() {
    m_winding.reset();
    m_vertices.clear();
    if (!m_mesh)
        return;
    const std::vector<float>& floats = m_mesh->verticesData();
    m_vertices.assign(floats.begin(), floats.end());
    // The structure points into the arrays it is given, so it is built over the member vector and
    // not over a local copy.
    m_winding = Winding::create(m_vertices, m_mesh->trianglesData());
    if (!m_winding) {
        m_mesh.reset();
        m_vertices.clear();
    }
}

orusdk::OruBBox<double> OruRefSDFMesh::bounds() {
    if (!m_winding)
        return {};
    const auto& box = m_winding->hierarchy().bounds();
    return orusdk::OruBBox<double>(box.min, box.max);
}

Zo::BBox OruRefSDFMesh::boundingBox() const {
    Zo::BBox box;
    if (m_winding) {
        const auto& bounds = m_winding->hierarchy().bounds();
        box.set({bounds.min.x, bounds.min.y, bounds.min.z}, {bounds.max.x, bounds.max.y, bounds.max.z});
    }
    return box;
}

orusdk::ISDFAccess::PointFunction OruRefSDFMesh::getSDF(std::optional<orusdk::OruInterval<1>> range) {
    if (!m_winding)
        return [](const oru::Vec3d&) { return 0.0; };
    return [winding = m_winding, band = bandOf(range)](const oru::Vec3d& point) {
        // Point and result both pass through single precision, the precision in which the batch
        // function takes its points and gives its distances.
        return double(float(winding->signedDistance(point.as<float>().as<double>(), band)));
    };
}

orusdk::ISDFAccess::BatchFunction OruRefSDFMesh::getBatchSDF() {
    if (!m_winding)
        return [](std::span<const oru::Vec3f>, orusdk::DistanceRequest, std::span<float> distances) {
            std::ranges::fill(distances, 0.0f);
        };
    return [winding = m_winding](std::span<const oru::Vec3f> points, orusdk::DistanceRequest request,
                                 std::span<float> distances) {
        winding->signedDistances(points, request.band, request.needsSign, distances, request.floors, request.ceiling);
    };
}

orusdk::DistanceGuarantee OruRefSDFMesh::guarantee() const {
    return m_winding && m_winding->isClosed() ? orusdk::DistanceGuarantee::Distance
                                              : orusdk::DistanceGuarantee::Magnitude;
}

float OruRefSDFMesh::signedDistance(const oru::Vec3f& point, float band) const {
    return m_winding ? float(m_winding->signedDistance(point.as<double>(), band)) : 0.0f;
}

bool OruRefSDFMesh::initFromBuffer(const std::vector<std::uint8_t>& bytes) {
    HBKInterface bridge;
    std::wstring error;
    HBQ::MESH* decoded = bridge.binaryBufferToMesh(bytes, error);
    if (!decoded)
        return false;
    Zo::StrongRef<IndexedMesh> mesh = bridge.toIndexedMesh(decoded, error, false, false, false);
    if (!mesh)
        return false;
    m_mesh = mesh;
    // The bytes have decoded by now, but init may still drop the mesh, for instance when it has no
    // triangles; the answer is true even then.
    init();
    return true;
}

bool OruRefSDFMesh::persistToBuffer(std::vector<std::uint8_t>& bytes) {
    if (!m_mesh)
        return false;
    HBKInterface bridge;
    std::wstring error;
    return bridge.meshToBinaryBuffer(*m_mesh, bytes, error);
}

} // namespace ZaVF
