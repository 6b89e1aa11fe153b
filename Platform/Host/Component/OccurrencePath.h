/// A path through occurrences: from a design's root occurrence down to a component, and perhaps to something in it.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/DataModel/ObjectPath.h"

namespace Zo::Comp {

class Component;

class OccurrencePath {
public:
    OccurrencePath() = default;
    explicit OccurrencePath(ObjectPath path) : m_path(std::move(path)) {}

    const ObjectPath& objectPath() const { return m_path; }
    bool empty() const { return m_path.empty(); }

    /// From the coordinates of the innermost occurrence on the path to the world's: the transforms of all the
    /// occurrences on it, outermost first. Identity for a path without occurrences.
    RkGeMatrix3d transform() const;
    /// The component nearest the leaf, or null.
    Component* component() const;

    bool operator==(const OccurrencePath&) const = default;

private:
    ObjectPath m_path;
};

} // namespace Zo::Comp
