/// A non-uniform rational B-spline: degree, knots, control points and, when rational, weights.
#pragma once

#include "Platform/Geometry/RkGeCurve3d.h"

#include <optional>

class RkGeNurbCurve3d final : public RkGeCurve3d {
public:
    RkGeNurbCurve3d() = default;
    /// Weights empty for a curve that is not rational. The knots are the full vector, with multiplicities written out.
    RkGeNurbCurve3d(int degree, std::vector<double> knots, std::vector<RkGePoint3d> controlPoints,
                    std::vector<double> weights = {}, bool periodic = false);
    /// The cubic through the points, with end tangents where given; these are kept as they are, not rescaled.
    static std::optional<RkGeNurbCurve3d> interpolate(const std::vector<RkGePoint3d>& points,
                                                      std::optional<RkGeVector3d> startTangent = std::nullopt,
                                                      std::optional<RkGeVector3d> endTangent = std::nullopt,
                                                      const RkGeTol& tol = RkGeContext::gTol);

    Type type() const override { return kNurbCurve3d; }
    std::unique_ptr<RkGeEntity3d> copy() const override { return std::make_unique<RkGeNurbCurve3d>(*this); }

    int degree() const { return m_degree; }
    int order() const { return m_degree + 1; }
    bool isRational() const { return !m_weights.empty(); }
    bool isPeriodic() const { return m_periodic; }
    const std::vector<double>& knots() const { return m_knots; }
    const std::vector<RkGePoint3d>& controlPoints() const { return m_points; }
    const std::vector<double>& weights() const { return m_weights; }
    /// Whether the definition makes a curve: knots = points + degree + 1, weights positive, knots not descending.
    bool isValid() const;

    RkGePoint3d evalPoint(double t) const override;
    RkGePoint3d evalPoint(double t, int count, std::vector<RkGeVector3d>& derivatives) const override;
    void getInterval(RkGeInterval& interval) const override;
    RkGeBoundBlock3d boundBlock() const override;

private:
    int sampleCount() const override { return 16 * std::max<int>(1, int(m_knots.size()) - 2 * m_degree - 1); }

    int m_degree = 1;
    std::vector<double> m_knots{0, 0, 1, 1};
    std::vector<RkGePoint3d> m_points{RkGePoint3d(0, 0, 0), RkGePoint3d(1, 0, 0)};
    std::vector<double> m_weights;
    bool m_periodic = false;
    friend struct RkGeFileIO;
};
