/// A group that a component holds: its mesh bodies, or a client container that an add-in keeps under a key.
#pragma once

#include "Platform/Host/CommonData/IComponentObject.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"

namespace Zo::CommonData {

class CommonBaseGroupEntity : public Persisted<CommonBaseGroupEntity, Managed::ManagedGroupEntity, IComponentObject> {
public:
    static constexpr TypeInfo kType{.name = "Zo::CommonData::CommonBaseGroupEntity",
                                    .guid = "2B7E5C14-9A3D-4F68-8E21-C4D07B9A6F35"};
    using Persisted::Persisted;

    /// A group under `parent`, a component or another group, which does not yet hold it.
    static StrongRef<CommonBaseGroupEntity> make(Entity* parent) { return new CommonBaseGroupEntity(parent); }

protected:
    explicit CommonBaseGroupEntity(Entity* parent) : Persisted(parent) {}
};

} // namespace Zo::CommonData
