/*
 * Turns a network of nodes, beams and end radii into a distance function that is negative inside
 * the beams. The setters check their input before storing it, and the later methods index the
 * arrays unchecked on the strength of that. The returned function scales its query point just as
 * the nodes were scaled, then takes the least distance over the beams.
 */
#include "Platform/Kernel/References/ConcreteBeamNetworkSDF.h"

#include <algorithm>
#include <limits>

namespace orusdk {

double ConcreteBeamNetworkSDF::Beam::distanceTo(const oru::Vec3d& point) const {
    const oru::Vec3d step = end - start;
    const double squared = dot(step, step);
    // Clamping keeps the nearest axis point on the segment, which rounds the ends. Coinciding
    // nodes give share 0 instead of a division by zero. With radii 1 and 3, a point 5 away from
    // the middle of the axis gets share 0.5, radius 2 and distance 3.
    const double share = squared > 0 ? std::clamp(dot(point - start, step) / squared, 0.0, 1.0) : 0.0;
    return oru::length(point - (start + step * share)) - (startRadius + (endRadius - startRadius) * share);
}

const OruSdkTypeInfo& ConcreteBeamNetworkSDF::class_type_info() {
    static const OruSdkTypeInfo info{"ConcreteBeamNetworkSDF",
                                     OruUuid::from_string("c3d680b5-1c0b-466b-9707-8592e060e2c2")};
    return info;
}

Outcome ConcreteBeamNetworkSDF::set(std::vector<double> points, std::vector<int> segments, std::vector<double> radii) {
    if (points.size() % 3 != 0 || segments.size() % 2 != 0)
        return Outcome::failure("A beam network needs three coordinates for each node and two nodes for each beam.");
    // Radii run parallel to segments, not to nodes, so beams that share a node may differ in
    // radius there.
    if (radii.size() != segments.size())
        return Outcome::failure("A beam network needs a radius for each end of each beam.");
    const auto nodes = int(points.size() / 3);
    if (std::ranges::any_of(segments, [&](int index) { return index < 0 || index >= nodes; }))
        return Outcome::failure("A beam names a node that the network does not have.");
    if (!std::ranges::all_of(points, [](double x) { return std::isfinite(x); }) ||
        !std::ranges::all_of(radii, [](double r) { return std::isfinite(r) && r >= 0; }))
        return Outcome::failure("A beam network needs finite coordinates and radii that are not negative.");
    // Nothing is stored until every check has passed, so a refused call keeps the previous
    // network.
    m_points = std::move(points);
    m_segments = std::move(segments);
    m_radii = std::move(radii);
    return {};
}

Outcome ConcreteBeamNetworkSDF::set_scaling(const oru::Vec3d& scaling) {
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(scaling[axis]) || scaling[axis] <= 0)
            return Outcome::failure("A beam network's scaling must be positive and finite.");
    m_scaling = scaling;
    return {};
}

oru::Vec3d ConcreteBeamNetworkSDF::node(std::size_t index) const {
    return {m_points[3 * index], m_points[3 * index + 1], m_points[3 * index + 2]};
}

// Only the nodes are scaled; the radii pass through unchanged.
std::vector<ConcreteBeamNetworkSDF::Beam> ConcreteBeamNetworkSDF::scaled_beams() const {
    std::vector<Beam> beams;
    for (std::size_t i = 0; i + 1 < m_segments.size(); i += 2)
        beams.push_back({scaled(node(m_segments[i]), m_scaling), scaled(node(m_segments[i + 1]), m_scaling), m_radii[i],
                         m_radii[i + 1]});
    return beams;
}

OruBBox<double> ConcreteBeamNetworkSDF::bounds() {
    OruBBox<double> box;
    for (std::size_t i = 0; i < m_points.size() / 3; ++i)
        box.extend(node(i));
    return box;
}

ISDFAccess::PointFunction ConcreteBeamNetworkSDF::getSDF(std::optional<OruInterval<1>>) {
    // The captures are copies, so later calls to the setters do not affect a function already
    // handed out.
    return [beams = scaled_beams(), scaling = m_scaling](const oru::Vec3d& point) {
        const oru::Vec3d query = scaled(point, scaling);
        // Without beams the result stays infinite, so every point counts as outside.
        double least = std::numeric_limits<double>::infinity();
        for (const Beam& beam : beams)
            least = std::min(least, beam.distanceTo(query));
        return least;
    };
}

} // namespace orusdk
