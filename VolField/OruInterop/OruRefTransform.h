/// The placement of an occurrence, as the kernel sees it: the matrix that takes the geometry it carries into place.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Kernel/References/ObservableReference.h"
#include "VolField/OruInterop/IPersistedOruRef.h"

namespace ZaVF {

class OruRefTransform final : public orusdk::ObservableReferenceTransform, public IPersistedOruRef {
public:
    /// Stored in designs: the sixteen entries as little-endian doubles, row after row.
    static constexpr std::size_t kByteCount = 128;

    OruRefTransform(const RkGeMatrix3d& matrix, orusdk::OruUuid uuid) : m_uuid(uuid), m_matrix(matrix) {}
    /// The identity when the bytes are too few.
    OruRefTransform(const std::vector<std::uint8_t>& bytes, orusdk::OruUuid uuid) : m_uuid(uuid) {
        initFromBuffer(bytes);
    }

    const orusdk::OruUuid& ref_uuid() const override { return m_uuid; }
    /// The kernel keeps its matrices in column order.
    oru::Mat4d getTransformMatrix() override;

    /// False, and the matrix unchanged, when the bytes are too few.
    bool initFromBuffer(const std::vector<std::uint8_t>& bytes) override;
    bool persistToBuffer(std::vector<std::uint8_t>& bytes) override;

    const RkGeMatrix3d& matrix() const { return m_matrix; }

private:
    orusdk::OruUuid m_uuid;
    RkGeMatrix3d m_matrix;
};

} // namespace ZaVF
