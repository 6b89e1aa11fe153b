/*
 * Builds lattice descriptions, including the default one, and checks whether one is complete.
 */
#include "VolField/Description/BaseModelDesc.h"

namespace ZaVF {

BaseModelDesc::BaseModelDesc(const GeomRefDesc& boundaryBody, const UnitCellShape& cellShape,
                             const ParameterDoubleValue& density, const ParameterTriple& scale,
                             const ParameterTriple& rotation, const ParameterTriple& translation,
                             ScalingMode scalingMode)
    : boundaryBody(boundaryBody), cellShape(cellShape), density(density), scale(scale), rotation(rotation),
      translation(translation), scalingMode(scalingMode) {}

// The result fails `isDataValid()` until a body is set, because an empty `GeomRefDesc` names
// neither a path nor a uuid.
BaseModelDesc BaseModelDesc::defaultBaseModelDesc() {
    return BaseModelDesc(GeomRefDesc(), UnitCellShape::objectById("UnitCellShapeGyroid"), 0.5, {10.0, 10.0, 10.0},
                         {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, CellDimensions);
}

// Rotation, translation and scaling mode play no part. A scale of {10, 0, 10} fails, since every
// axis must be positive.
bool BaseModelDesc::isDataValid() const {
    return boundaryBody.isDataValid() && cellShape.isDataValid() && isUnitValue(density) && allPositive(scale);
}

} // namespace ZaVF
