#pragma once

namespace Zo {

class Entity;

/// Hooks of one class into saving and reading, installed on its meta type (`EntityMetaType::dataModelCallback`).
/// Each runs for every entity whose class or base class installed it.
class DataModelCallback {
public:
    virtual ~DataModelCallback() = default;

    /// Before the entity's members are written.
    virtual void onPreSave(Entity* /*entity*/) {}
    /// Once every entity of the file has its members, before post-migrate hooks and asset migrators.
    virtual void onPostSegmentLoad(Entity* /*entity*/) {}
};

} // namespace Zo
