/// An outside curve: a distance field that also knows the way along itself.
#pragma once

#include "Platform/Kernel/References/ISDFAccess.h"

namespace orusdk {

/// The functions are called from many threads at once. They are empty where there is no curve.
struct ParametricCurveEvaluator {
    std::function<double(const oru::Vec3d&)> closestParam;
    std::function<oru::Vec3d(double)> pointAt;
    std::function<void(double, oru::Vec3d& tangent, oru::Vec3d& binormal, oru::Vec3d& normal)> frameAt;
    std::function<double(double)> lengthAt; ///< From the start of the domain.
    OruInterval<1> domain;
    double length = 0;
};

class IParametricCurve : public ISDFAccess {
public:
    int dimensions() const override { return 1; }
    DistanceGuarantee guarantee() const override { return DistanceGuarantee::Distance; }

    virtual ParametricCurveEvaluator getEvaluator() = 0;
};

} // namespace orusdk
