/// The lattice part of a volumetric model: which body to fill, with which cell, how dense, and how the cells are
/// sized, turned and moved.
#pragma once

#include "VolField/Description/DescriptionValues.h"
#include "VolField/Description/UnitCellShape.h"

namespace ZaVF {

class BaseModelDesc {
public:
    /// Stored unchanged, whatever its value.
    enum ScalingMode : std::int32_t {
        CellDimensions = 0,
        /// A beam-network cell is scaled in proportion to the largest scale value.
        RelativeToLargestScale = 1,
    };

    BaseModelDesc() = default;
    BaseModelDesc(const GeomRefDesc& boundaryBody, const UnitCellShape& cellShape, const ParameterDoubleValue& density,
                  const ParameterTriple& scale, const ParameterTriple& rotation, const ParameterTriple& translation,
                  ScalingMode scalingMode);

    /// A gyroid of density 0.5 and cells of 10 mm, on no body yet.
    static BaseModelDesc defaultBaseModelDesc();

    const GeomRefDesc& getBoundaryBodyDesc() const { return boundaryBody; }
    GeomRefDesc& getBoundaryBodyDesc() { return boundaryBody; }
    void setBoundaryBodyDesc(const GeomRefDesc& body) { boundaryBody = body; }
    const UnitCellShape& getCellShape() const { return cellShape; }
    UnitCellShape& getCellShape() { return cellShape; }
    void setCellShape(const UnitCellShape& shape) { cellShape = shape; }
    ParameterDoubleValue getDensity() const { return density; }
    void setDensity(const ParameterDoubleValue& value) { density = value; }
    ParameterTriple getScale() const { return scale; }
    ParameterTriple getRotation() const { return rotation; }
    ParameterTriple getTranslation() const { return translation; }
    void setScale(const ParameterTriple& values) { scale = values; }
    void setRotation(const ParameterTriple& values) { rotation = values; }
    void setTranslation(const ParameterTriple& values) { translation = values; }
    ScalingMode getScalingMode() const { return scalingMode; }
    void setScalingMode(ScalingMode mode) { scalingMode = mode; }

    /// A body and a valid cell, a density from 0 to 1 and a positive cell size on every axis, all finite.
    virtual bool isDataValid() const;

    GeomRefDesc boundaryBody;
    UnitCellShape cellShape;
    ParameterDoubleValue density;
    ParameterTriple scale;
    /// About x, y and z, in radians.
    ParameterTriple rotation;
    ParameterTriple translation;
    ScalingMode scalingMode = CellDimensions;
};

} // namespace ZaVF
