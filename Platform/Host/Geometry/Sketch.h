/// A sketch: construction geometry drawn in a coordinate system of its own, placed in its component.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/Types/GeometryMembers.h"

namespace Zo::Geometry {

/// Where a sketch lies: from the sketch's coordinates to its component's.
class CoordinateSystem final : public Persisted<CoordinateSystem, Managed::ManagedEntity> {
public:
    static constexpr TypeInfo kType{.name = "Zo::Geometry::CoordinateSystem",
                                    .guid = "3C8E1A7B-6D4F-4E20-B5A9-7F0D2C9E4B61"};
    using Persisted::Persisted;

    const RkGeMatrix3d& transform() const { return m_transform; }
    void setTransform(const RkGeMatrix3d& transform);

    void initializeMemberSet(unsigned version, MemberSet* set);

private:
    friend class Sketch;
    explicit CoordinateSystem(Entity* sketch) : Persisted(sketch) {}
    RkGeMatrix3d m_transform;
};

class Sketch final : public Persisted<Sketch, Managed::ManagedGroupEntity> {
public:
    static constexpr TypeInfo kType{.name = "Zo::Geometry::Sketch", .guid = "D1B5F8E2-4A9C-4736-8E0B-2F6A3C7D9E15"};
    using Persisted::Persisted;

    /// A new sketch at the end of `group`, lying where `placement` puts it.
    static Sketch* make(Managed::ManagedGroupEntity& group, const RkGeMatrix3d& placement);
    CoordinateSystem* coordinateSystem() const { return m_coordinateSystem.get(); }

    void initializeMemberSet(unsigned version, MemberSet* set);

private:
    explicit Sketch(Entity* parent) : Persisted(parent) {}
    StrongRef<CoordinateSystem> m_coordinateSystem;
};

} // namespace Zo::Geometry
