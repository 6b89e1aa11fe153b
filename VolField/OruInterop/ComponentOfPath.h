/// The component that owns what a path names.
#pragma once

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/ObjectPath.h"

namespace ZaVF {

/// The component nearest the path's leaf: the one whose bodies, geometry or models the leaf belongs to. Null for an
/// empty path, or one that passes through no component.
inline Za::BrevantComponent* lastBrevantComponentInPath(const Zo::ObjectPath& path) {
    return path.nearest<Za::BrevantComponent>();
}

} // namespace ZaVF
