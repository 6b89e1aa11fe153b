/// What kind of geometry an object holds: whether it can bound a volume, and how much.
#pragma once

#include "Platform/Host/Base/BBox.h"

namespace Zo {

class IGeometryTypeSource {
public:
    virtual ~IGeometryTypeSource() = default;
    /// In world coordinates of the object's component.
    virtual BBox boundingBox() const = 0;
    /// The enclosed volume: positive for a surface oriented outward, negative for one that is inside out, and without
    /// meaning unless the surface is closed.
    virtual double volume() const = 0;
    /// Every edge is shared by exactly two triangles.
    virtual bool isClosed() const = 0;
    /// Neighbouring triangles run their shared edge in opposite directions.
    virtual bool isOriented() const = 0;

    /// Closed, oriented and enclosing a positive volume: fit to be the boundary of a volumetric model.
    bool boundsAVolume() const { return isClosed() && isOriented() && volume() > 0.0; }
};

} // namespace Zo
