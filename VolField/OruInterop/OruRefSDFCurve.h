/// A curve of the design, or an edge of a body, as the kernel sees it: the distance from it, and the way along it,
/// which density gradients follow.
#pragma once

#include "Platform/Geometry/RkGeCurve3d.h"
#include "Platform/Geometry/RkGeNurbCurve3d.h"
#include "Platform/Host/Base/BBox.h"
#include "Platform/Kernel/References/IParametricCurve.h"
#include "Platform/Kernel/References/ObservableReference.h"
#include "Platform/Kernel/References/VolCurveEval.h"
#include "VolField/OruInterop/IPersistedOruRef.h"

#include <memory>

namespace ZaVF {

class OruRefSDFCurve final : public orusdk::ObservableReferenceCurve,
                             public orusdk::IParametricCurve,
                             public IPersistedOruRef {
public:
    /// Stored in designs: the code that stands for no curve.
    static constexpr std::int32_t kNoCurve = 15;

    /// Keeps a copy of the curve; null gives a reference without a curve.
    OruRefSDFCurve(const RkGeCurve3d* curve, orusdk::OruUuid uuid);
    /// From the byte form: the curve's type code, then its fields.
    OruRefSDFCurve(const std::vector<std::uint8_t>& bytes, orusdk::OruUuid uuid);

    const orusdk::OruUuid& ref_uuid() const override { return m_uuid; }
    orusdk::IParametricCurve* curve() override { return this; }

    /// Invalid without a curve.
    orusdk::OruBBox<double> bounds() override;
    Zo::BBox boundingBox() const;
    /// The distance from the curve; the largest finite number without one.
    PointFunction getSDF(std::optional<orusdk::OruInterval<1>> range) override;
    orusdk::ParametricCurveEvaluator getEvaluator() override;

    oru::Vec3d closestPoint(const oru::Vec3d& point) const;
    /// Never negative, whatever its name says; a spline is measured span by span, nearest span first.
    double signedDistance(const oru::Vec3d& point) const;

    bool initFromBuffer(const std::vector<std::uint8_t>& bytes) override;
    bool persistToBuffer(std::vector<std::uint8_t>& bytes) override;

    const RkGeCurve3d* geometry() const { return m_curve.get(); }
    std::size_t pieceCount() const { return m_pieces.size(); }

private:
    void setCurve(std::shared_ptr<RkGeCurve3d> curve);
    /// The kernel's form of the curve; null for one that it has none for.
    orusdk::VolCurveEval::Ptr makeEvaluator() const;

    orusdk::OruUuid m_uuid;
    std::shared_ptr<RkGeCurve3d> m_curve;
    /// A spline, one knot span each, with the boxes of their control points: a distance visits the spans nearest
    /// first and stops once no box can hold a nearer point.
    std::vector<RkGeNurbCurve3d> m_pieces;
    std::vector<RkGeBoundBlock3d> m_pieceBoxes;
};

} // namespace ZaVF
