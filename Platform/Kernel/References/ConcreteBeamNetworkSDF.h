/// The distance to a network of straight beams with round ends, such as a unit cell's.
#pragma once

#include "Platform/Kernel/Graph/OruSdkObject.h"
#include "Platform/Kernel/References/ObservableReference.h"
#include "Platform/Kernel/Values/Outcome.h"

#include <vector>

namespace orusdk {

class ConcreteBeamNetworkSDF final : public OruSdkObject, public ObservableReferenceSDF, private ISDFAccess {
public:
    struct Beam {
        oru::Vec3d start;
        oru::Vec3d end;
        double startRadius = 0;
        double endRadius = 0;

        double distanceTo(const oru::Vec3d& point) const;
        bool operator==(const Beam&) const = default;
    };

    using OruSdkObject::OruSdkObject;

    static const OruSdkTypeInfo& class_type_info();
    const OruSdkTypeInfo& get_type_info() const override { return class_type_info(); }
    const OruUuid& ref_uuid() const override { return get_uuid(); }

    /// Null until there are beams.
    ISDFAccess* geom() override { return m_segments.empty() ? nullptr : this; }

    /// Three coordinates for each node, two node indices for each beam, and one radius for each beam end.
    Outcome set(std::vector<double> points, std::vector<int> segments, std::vector<double> radii);

    /// Scales the beams and the query point alike, so that beams stay round in a cell that is not a cube.
    /// The bounds stay those of the unscaled nodes.
    Outcome set_scaling(const oru::Vec3d& scaling);

    const std::vector<double>& points() const { return m_points; }
    const std::vector<int>& segments() const { return m_segments; }
    const std::vector<double>& radii() const { return m_radii; }
    const oru::Vec3d& scaling() const { return m_scaling; }
    std::vector<Beam> scaled_beams() const;

private:
    int dimensions() const override { return 3; }
    OruBBox<double> bounds() override;
    PointFunction getSDF(std::optional<OruInterval<1>> range) override;

    oru::Vec3d node(std::size_t index) const;

    std::vector<double> m_points;
    std::vector<int> m_segments;
    std::vector<double> m_radii;
    oru::Vec3d m_scaling{1, 1, 1};
};

} // namespace orusdk
