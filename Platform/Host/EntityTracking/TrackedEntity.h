/// A lasting mark on an entity of a design, by which a stored document finds that entity again however the design
/// has placed it since: the mark matches every object path that ends in the entity.
#pragma once

#include "Platform/Host/DataModel/Managed/ManagedEntity.h"
#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Host/DataModel/PassiveRef.h"

#include <vector>

namespace Zo::EntityTracking {

/// The paths at which a tracked entity was found, in the order the design's occurrences were walked.
class TrackingMatches {
public:
    std::size_t size() const { return m_paths.size(); }
    const ObjectPath& operator[](std::size_t i) const { return m_paths[i]; }
    void add(ObjectPath path) { m_paths.push_back(std::move(path)); }

private:
    std::vector<ObjectPath> m_paths;
};

class TrackedEntity final : public Persisted<TrackedEntity, Managed::ManagedEntity> {
public:
    static constexpr TypeInfo kType{.name = "Zo::EntityTracking::TrackedEntity",
                                    .guid = "3F6A2C1E-84B7-4D09-9E51-7A0C3B28D6F4"};
    using Persisted::Persisted;

    static StrongRef<TrackedEntity> make(Entity* parent, Entity* target);

    Entity* target() const { return m_target.get(); }

    /// Adds the path of each occurrence of the target's component in the target's design, from the root
    /// occurrence down to the target: a body placed twice matches twice. A target that is gone matches nothing.
    void match(TrackingMatches& matches) const;

    void initializeMemberSet(unsigned version, MemberSet* set);

private:
    TrackedEntity(Entity* parent, Entity* target) : Persisted(parent), m_target(target) {}

    PassiveRef<Entity> m_target;
};

} // namespace Zo::EntityTracking
