/*
 * Evaluates B-spline curves, with or without weights, and fits them through points with Open
 * CASCADE. Evaluation clamps the parameter to the interval, finds its knot span, computes the
 * basis functions that are not zero there with their derivatives, sums the control points they
 * weight, and divides by the summed weight. A curve that fails isValid yields the interval 0 to 0
 * and a default point instead of an error. Knots are kept as a flat list with repeats, so
 * interpolate expands the library's multiplicities into that form.
 */
#include "Platform/Geometry/RkGeNurbCurve3d.h"

#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <algorithm>

namespace {

/// Evaluation by de Boor's algorithm in homogeneous coordinates, with derivatives by differencing the knot spans.
struct Homogeneous {
    // The coordinates are already multiplied by the weight, and w is the sum of weights; for a
    // derivative, all four are differentiated.
    double x, y, z, w;
};

/// The span that holds t: knots[span] <= t < knots[span + 1], within the valid range.
std::size_t spanOf(const std::vector<double>& knots, int degree, std::size_t points, double t) {
    // Stopping at the last control point lets the upper end use the last span instead of running
    // past it. With degree 2, 4 points and knots 0 0 0 1 2 2 2, t = 0.5 gives span 2, and both t =
    // 1 and t = 2 give 3.
    std::size_t span = std::size_t(degree);
    while (span + 1 < points && knots[span + 1] <= t)
        ++span;
    return span;
}

} // namespace

RkGeNurbCurve3d::RkGeNurbCurve3d(int degree, std::vector<double> knots, std::vector<RkGePoint3d> controlPoints,
                                 std::vector<double> weights, bool periodic)
    : m_degree(degree), m_knots(std::move(knots)), m_points(std::move(controlPoints)), m_weights(std::move(weights)),
      m_periodic(periodic) {}

bool RkGeNurbCurve3d::isValid() const {
    // The degree is tested first, so that the conversions after it never see a negative number.
    // Degree 2 with 4 points needs 7 knots. No weights means that all are 1; given ones must be
    // positive, which keeps the divisor in evalPoint above 0.
    return m_degree >= 1 && m_points.size() > std::size_t(m_degree) &&
           m_knots.size() == m_points.size() + std::size_t(m_degree) + 1 && std::ranges::is_sorted(m_knots) &&
           (m_weights.empty() ||
            (m_weights.size() == m_points.size() && std::ranges::all_of(m_weights, [](double w) { return w > 0; })));
}

void RkGeNurbCurve3d::getInterval(RkGeInterval& interval) const {
    if (!isValid())
        return interval.set(0, 0);
    // The knots outside these two only shape the basis functions at the ends. For degree 2, 4
    // points and knots 0 to 6, the curve runs from 2 to 4.
    interval.set(m_knots[std::size_t(m_degree)], m_knots[m_points.size()]);
}

RkGePoint3d RkGeNurbCurve3d::evalPoint(double t) const {
    std::vector<RkGeVector3d> none;
    return evalPoint(t, 0, none);
}

RkGePoint3d RkGeNurbCurve3d::evalPoint(double t, int count, std::vector<RkGeVector3d>& derivatives) const {
    // Gives the caller zeros for an invalid curve; entries past the second are not computed.
    derivatives.assign(std::size_t(std::max(count, 0)), RkGeVector3d());
    if (!isValid())
        return {};
    RkGeInterval interval;
    getInterval(interval);
    // A parameter beyond an end gives the point and derivatives at that end.
    t = std::clamp(t, interval.lowerBound(), interval.upperBound());
    // The curve and its first two derivatives in homogeneous form, by the derivative of the basis functions.
    const int p = m_degree;
    const std::size_t span = spanOf(m_knots, p, m_points.size(), t);
    // Row k holds the k-th derivatives of the p + 1 basis functions that are not zero on the span.
    std::vector<std::vector<double>> basis(3, std::vector<double>(std::size_t(p) + 1, 0.0));
    {
        // Basis functions and derivatives (The NURBS Book, algorithm A2.3).
        std::vector<std::vector<double>> ndu(std::size_t(p) + 1, std::vector<double>(std::size_t(p) + 1));
        std::vector<double> left(std::size_t(p) + 1), right(std::size_t(p) + 1);
        ndu[0][0] = 1;
        for (int j = 1; j <= p; ++j) {
            left[j] = t - m_knots[span + 1 - j];
            right[j] = m_knots[span + j] - t;
            double saved = 0;
            for (int r = 0; r < j; ++r) {
                // The table serves two uses: knot differences below the diagonal, basis values of
                // rising degree on and above it.
                ndu[j][r] = right[r + 1] + left[j - r];
                // Coincident knots can make the difference 0; the term then counts as 0 rather
                // than being divided.
                const double temp = ndu[j][r] != 0 ? ndu[r][j - 1] / ndu[j][r] : 0;
                ndu[r][j] = saved + right[r + 1] * temp;
                saved = left[j - r] * temp;
            }
            ndu[j][j] = saved;
        }
        // The last column holds the functions of full degree. For degree 1, knots 0 0 1 1 and t =
        // 0.25, they are 0.75 and 0.25.
        for (int j = 0; j <= p; ++j)
            basis[0][j] = ndu[j][p];
        // Two rows are enough, because each order of derivative needs only the coefficients of the
        // one before; s1 names the old row and s2 the new, and they swap after each order.
        std::vector<std::vector<double>> a(2, std::vector<double>(std::size_t(p) + 1));
        for (int r = 0; r <= p; ++r) {
            int s1 = 0, s2 = 1;
            a[0][0] = 1;
            // Orders above the degree are skipped: their table indices would be negative, and
            // their row of zeros is already right.
            for (int k = 1; k <= std::min(2, p); ++k) {
                double d = 0;
                const int rk = r - k, pk = p - k;
                if (r >= k) {
                    a[s2][0] = ndu[pk + 1][rk] != 0 ? a[s1][0] / ndu[pk + 1][rk] : 0;
                    d = a[s2][0] * ndu[rk][pk];
                }
                // These limits keep rk + j between 0 and pk, so that the table is read only where
                // it holds values.
                const int j1 = rk >= -1 ? 1 : -rk, j2 = r - 1 <= pk ? k - 1 : p - r;
                for (int j = j1; j <= j2; ++j) {
                    a[s2][j] = ndu[pk + 1][rk + j] != 0 ? (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j] : 0;
                    d += a[s2][j] * ndu[rk + j][pk];
                }
                if (r <= pk) {
                    a[s2][k] = ndu[pk + 1][r] != 0 ? -a[s1][k - 1] / ndu[pk + 1][r] : 0;
                    d += a[s2][k] * ndu[r][pk];
                }
                basis[k][r] = d;
                std::swap(s1, s2);
            }
        }
        // The loop above leaves out the factors p and p (p - 1): for degree 3 the first
        // derivatives are multiplied by 3 and the second by 6. For degree 1 the second factor is
        // 0.
        for (int k = 1, factor = p; k <= 2; factor *= p - k, ++k)
            for (int j = 0; j <= p; ++j)
                basis[k][j] *= factor;
    }
    Homogeneous h[3] = {};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j <= p; ++j) {
            // Only the points from span - p to span act on this span; spanOf never returns less
            // than p, so the subtraction cannot wrap.
            const std::size_t i = span - std::size_t(p) + std::size_t(j);
            const double w = isRational() ? m_weights[i] : 1.0;
            h[k].x += basis[k][j] * m_points[i].x * w;
            h[k].y += basis[k][j] * m_points[i].y * w;
            h[k].z += basis[k][j] * m_points[i].z * w;
            h[k].w += basis[k][j] * w;
        }
    // From homogeneous to Cartesian: C = A / w, C' = (A' - w' C) / w, C'' = (A'' - 2 w' C' - w'' C) / w.
    const RkGeVector3d c(h[0].x / h[0].w, h[0].y / h[0].w, h[0].z / h[0].w);
    // The order matters: the first derivative needs the point, and the second needs both.
    const RkGeVector3d d1 = (RkGeVector3d(h[1].x, h[1].y, h[1].z) - c * h[1].w) / h[0].w;
    const RkGeVector3d d2 = (RkGeVector3d(h[2].x, h[2].y, h[2].z) - d1 * (2 * h[1].w) - c * h[2].w) / h[0].w;
    if (count > 0)
        derivatives[0] = d1;
    if (count > 1)
        derivatives[1] = d2;
    return {c.x, c.y, c.z};
}

RkGeBoundBlock3d RkGeNurbCurve3d::boundBlock() const {
    // The tight box of the curve itself, which lies within that of the control points.
    return RkGeCurve3d::boundBlock();
}

std::optional<RkGeNurbCurve3d> RkGeNurbCurve3d::interpolate(const std::vector<RkGePoint3d>& points,
                                                            std::optional<RkGeVector3d> startTangent,
                                                            std::optional<RkGeVector3d> endTangent,
                                                            const RkGeTol& tol) {
    if (points.size() < 2)
        return std::nullopt;
    try {
        // The library's arrays, knots and poles count from 1, hence the shifted indices here and
        // below.
        Handle(TColgp_HArray1OfPnt) through = new TColgp_HArray1OfPnt(1, int(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i)
            through->SetValue(int(i) + 1, gp_Pnt(points[i].x, points[i].y, points[i].z));
        // Asks for a curve that is not periodic. The floor keeps the tolerance above 0;
        // neighbouring points closer than it make the constructor throw, which ends as nullopt.
        GeomAPI_Interpolate interpolation(through, false, std::max(tol.equalPoint(), 1e-12));
        // Tangents count only as a pair: with just one given, the curve is fitted as if there were
        // none.
        if (startTangent && endTangent)
            interpolation.Load(gp_Vec(startTangent->x, startTangent->y, startTangent->z),
                               gp_Vec(endTangent->x, endTangent->y, endTangent->z), false); // not rescaled
        interpolation.Perform();
        if (!interpolation.IsDone())
            return std::nullopt;
        const Handle(Geom_BSplineCurve) curve = interpolation.Curve();
        std::vector<double> knots;
        // Repeats each distinct knot by its multiplicity: 0 and 1, four times each, become 0 0 0 0
        // 1 1 1 1, the 8 knots that isValid expects for degree 3 and 4 poles.
        for (int i = 1; i <= curve->NbKnots(); ++i)
            knots.insert(knots.end(), std::size_t(curve->Multiplicity(i)), curve->Knot(i));
        std::vector<RkGePoint3d> poles;
        for (int i = 1; i <= curve->NbPoles(); ++i)
            poles.emplace_back(curve->Pole(i).X(), curve->Pole(i).Y(), curve->Pole(i).Z());
        // Stays empty for a curve without weights, which isValid accepts.
        std::vector<double> weights;
        if (curve->IsRational())
            for (int i = 1; i <= curve->NbPoles(); ++i)
                weights.push_back(curve->Weight(i));
        return RkGeNurbCurve3d(curve->Degree(), std::move(knots), std::move(poles), std::move(weights), false);
    } catch (const Standard_Failure&) {
        // Standard_Failure is the base of the library's exceptions, so its refusals reach the
        // caller as an empty result.
        return std::nullopt;
    }
}
