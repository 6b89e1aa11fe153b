/// Outside geometry as a client would give it to the kernel, for the tests: a sphere, a translation and a line.
#pragma once

#include "Platform/Kernel/References/ObservableReference.h"
#include "Platform/Kernel/References/VolCurveEval.h"

#include <algorithm>
#include <map>

namespace Testing {

// Stands in for geometry that lives outside the kernel, so tests can feed it a sphere, a
// translation and a straight line without a client. Each reference makes its own identifier at
// construction and hands out a pointer to itself or a copy of its matrix. A test registers
// references with `ReferenceLookup`, whose function the kernel then calls with an identifier to
// get the shared reference back. The functions that the sphere returns capture values, so they
// don't depend on the reference staying alive.
class SphereReference final : public orusdk::ObservableReferenceSDF, private orusdk::ISDFAccess {
public:
    /// One that `takesLiberties` answers a batch with every liberty that a request allows: far below a floor where
    /// the distance does not exceed it, the ceiling itself where the distance exceeds that.
    SphereReference(oru::Vec3d centre, double radius, bool takesLiberties = false)
        : m_centre(centre), m_radius(radius), m_takesLiberties(takesLiberties) {}

    const orusdk::OruUuid& ref_uuid() const override { return m_uuid; }
    orusdk::ISDFAccess* geom() override { return this; }

private:
    int dimensions() const override { return 3; }
    orusdk::OruBBox<double> bounds() override {
        const oru::Vec3d r{m_radius, m_radius, m_radius};
        return {m_centre - r, m_centre + r};
    }
    // The requested interval is ignored: the formula holds everywhere, so there is nothing to
    // restrict.
    PointFunction getSDF(std::optional<orusdk::OruInterval<1>>) override {
        return [c = m_centre, r = m_radius](const oru::Vec3d& p) { return oru::length(p - c) - r; };
    }
    BatchFunction getBatchSDF() override {
        if (!m_takesLiberties)
            return ISDFAccess::getBatchSDF();
        return [c = m_centre, r = m_radius](std::span<const oru::Vec3f> points, orusdk::DistanceRequest request,
                                            std::span<float> distances) {
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Clamps in double before narrowing to float. `std::clamp` needs its lower limit
                // not above its upper one, so the band must not be negative.
                const float d = float(std::clamp(oru::length(points[i].as<double>() - c) - r, -double(request.band),
                                                 double(request.band)));
                // The floor is tested first and so wins over the ceiling. With radius 1 and band
                // 5, a point 4 from the centre has d = 3: a floor of 3.5 gives -996.5, while no
                // floor and a ceiling of 2 gives 2. Floors are either empty or indexed by point,
                // so there must be one for each point.
                distances[i] = !request.floors.empty() && d <= request.floors[i] ? request.floors[i] - 1000
                               : d > request.ceiling                             ? request.ceiling
                                                                                 : d;
            }
        };
    }
    orusdk::DistanceGuarantee guarantee() const override { return orusdk::DistanceGuarantee::Distance; }

    orusdk::OruUuid m_uuid = orusdk::OruUuid::generate();
    oru::Vec3d m_centre;
    double m_radius;
    bool m_takesLiberties;
};

class TranslationReference final : public orusdk::ObservableReferenceTransform {
public:
    // Writes just the last column of rows 0 to 2, where a column-vector matrix keeps its shift;
    // the other entries stay as the default constructor leaves them.
    explicit TranslationReference(oru::Vec3d shift) {
        m_matrix(0, 3) = shift.x, m_matrix(1, 3) = shift.y, m_matrix(2, 3) = shift.z;
    }
    const orusdk::OruUuid& ref_uuid() const override { return m_uuid; }
    oru::Mat4d getTransformMatrix() override { return m_matrix; }

    // Public, so a test can move the geometry after construction. The getter returns a copy, so a
    // change shows at its next call and not in matrices already handed out.
    oru::Mat4d m_matrix;

private:
    orusdk::OruUuid m_uuid = orusdk::OruUuid::generate();
};

/// A straight curve, through the kernel's own curve evaluator.
class LineReference final : public orusdk::ObservableReferenceCurve, private orusdk::IParametricCurve {
public:
    LineReference(oru::Vec3d start, oru::Vec3d end)
        : m_curve(orusdk::VolCurveEval::make_line(start, end, orusdk::LineCap::Bounded)) {}

    const orusdk::OruUuid& ref_uuid() const override { return m_uuid; }
    orusdk::IParametricCurve* curve() override { return this; }

private:
    orusdk::OruBBox<double> bounds() override { return {m_curve->eval(0), m_curve->eval(1)}; }
    PointFunction getSDF(std::optional<orusdk::OruInterval<1>>) override {
        return [c = m_curve](const oru::Vec3d& p) { return c->distance_to(p); };
    }
    orusdk::ParametricCurveEvaluator getEvaluator() override {
        // The lambdas below share this copy of the pointer and not `this`. Note that `frameAt`
        // receives binormal before normal, whereas the curve's `eval` takes normal before
        // binormal, so the two swap places in the call.
        const auto c = m_curve;
        return {.closestParam = [c](const oru::Vec3d& p) { return c->project(p); },
                .pointAt = [c](double t) { return c->eval(t); },
                .frameAt = [c](double t, oru::Vec3d& tangent, oru::Vec3d& binormal,
                               oru::Vec3d& normal) { c->eval(t, tangent, normal, binormal); },
                .lengthAt = [c](double t) { return c->arc_length(t); },
                .domain = c->domain(),
                .length = c->length()};
    }

    orusdk::OruUuid m_uuid = orusdk::OruUuid::generate();
    orusdk::VolCurveEval::Ptr m_curve;
};

/// Answers the kernel's lookups from the references it was given.
struct ReferenceLookup {
    std::map<orusdk::OruUuid, std::shared_ptr<orusdk::ObservableReference>> references;

    orusdk::OruUuid add(std::shared_ptr<orusdk::ObservableReference> reference) {
        // Copies the identifier before the pointer is moved from, since `ref_uuid` returns a
        // reference into the object. The reference must not be null, and a second one with the
        // same identifier replaces the first.
        const orusdk::OruUuid uuid = reference->ref_uuid();
        references[uuid] = std::move(reference);
        return uuid;
    }
    orusdk::ExternalObjectLookup function() const {
        // Captures `this`, so the lookup must outlive the function and stay where it is;
        // references added later are found too. An unknown identifier gives null.
        return [this](const orusdk::OruUuid& uuid) -> std::shared_ptr<orusdk::ObservableReference> {
            const auto found = references.find(uuid);
            return found == references.end() ? nullptr : found->second;
        };
    }
};

} // namespace Testing
