/// Lattice density varied along a curve: control points of density at positions along it.
#pragma once

#include "VolField/Description/DescriptionValues.h"
#include "VolField/Description/GeomRefDesc.h"

#include <cstdint>
#include <vector>

namespace ZaVF {

struct CurvePoint {
    /// 0 to 3; the graph builder turns it into the kernel's interpolation.
    std::int32_t interpolationMethod = 0;
    /// What kind of parameter `position` is; stored only.
    std::int32_t curveParameterType = 0;
    /// From 0 at the curve's start to 1 at its end.
    ParameterDoubleValue position;
    /// The density there, from 0 to 1.
    ParameterDoubleValue value;
};

class DensityAlongCurveDesc {
public:
    DensityAlongCurveDesc() = default;
    /// The curves first, then the points.
    DensityAlongCurveDesc(const std::vector<GeomRefDesc>& curves, const std::vector<CurvePoint>& points)
        : curvePoints(points), geomRefs(curves) {}

    const std::vector<CurvePoint>& getCurvePoints() const { return curvePoints; }
    void setCurvePoints(const std::vector<CurvePoint>& points) { curvePoints = points; }
    const std::vector<GeomRefDesc>& getGeomRefs() const { return geomRefs; }
    std::vector<GeomRefDesc>& getGeomRefs() { return geomRefs; }
    void setGeomRefs(const std::vector<GeomRefDesc>& refs) { geomRefs = refs; }
    void clear() {
        curvePoints.clear();
        geomRefs.clear();
    }

    /// Curves are named; the points are not examined.
    bool isValid() const;
    /// Curves are named, and every point lies from 0 to 1 with a density from 0 to 1.
    bool isDataValid() const;

    std::vector<CurvePoint> curvePoints;
    /// The curves; the graph builder follows the first.
    std::vector<GeomRefDesc> geomRefs;
};

} // namespace ZaVF
