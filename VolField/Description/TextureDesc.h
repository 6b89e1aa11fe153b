/// A volumetric texture: a pattern carved to a depth below the surface of a body, or of some of its faces.
#pragma once

#include "VolField/Description/DescriptionValues.h"
#include "VolField/Description/GeomRefDesc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZaVF {

class TextureDesc {
public:
    /// Codes 0 and 1 are accepted too, and have no name. Only 0, 1 and 3 make a texture.
    enum TexturePattern : std::int32_t {
        Noise = 2,
        Leather = 3,
        Stripe = 4,
        WoodGrain = 5,
        Gyroid = 6,
        CheckerBoard = 7,
        Ripple = 8,
    };

    /// The settings of the noise cell that makes the pattern.
    struct CellDesc {
        ParameterDoubleValue amplitudeScalar = 1.0;
        ParameterIntValue fractalDepth = 1;
        std::array<ParameterIntValue, 3> countXYZ{1, 1, 1};
        ParameterIntValue seed = 0;
        ParameterIntValue fNumber = 1;
        bool isManhattan = false;
        ParameterDoubleValue persistence = 0.35;
    };

    TextureDesc() = default;
    /// The cell takes its defaults.
    TextureDesc(const GeomRefDesc& boundaryBody, const std::vector<GeomRefDesc>& faces, const TexturePattern& pattern,
                const ParameterDoubleValue& depth, const ParameterTriple& scale, const ParameterTriple& rotation,
                const ParameterTriple& translation)
        : boundaryBody(boundaryBody), depth(depth), pattern(pattern), scale(scale), rotation(rotation),
          translation(translation), faces(faces) {}

    /// Noise 0.2 mm deep in cells of 10 mm, on no body yet.
    static TextureDesc defaultTextureDesc();

    const GeomRefDesc& getBoundaryBodyDesc() const { return boundaryBody; }
    GeomRefDesc& getBoundaryBodyDesc() { return boundaryBody; }
    void setBoundaryBodyDesc(const GeomRefDesc& body) { boundaryBody = body; }
    ParameterDoubleValue getDepth() const { return depth; }
    void setDepth(const ParameterDoubleValue& value) { depth = value; }
    TexturePattern getPattern() const { return pattern; }
    void setPattern(const TexturePattern& value) { pattern = value; }
    /// The pattern's name, or empty for a code that has none.
    std::string getPatternName() const;
    const CellDesc& getCellDesc() const { return cell; }
    void setCellDesc(const CellDesc& value) { cell = value; }
    const ParameterTriple& getScale() const { return scale; }
    const ParameterTriple& getRotation() const { return rotation; }
    const ParameterTriple& getTranslation() const { return translation; }
    void setScale(const ParameterTriple& values) { scale = values; }
    void setRotation(const ParameterTriple& values) { rotation = values; }
    void setTranslation(const ParameterTriple& values) { translation = values; }
    const std::vector<GeomRefDesc>& getFaces() const { return faces; }
    std::vector<GeomRefDesc>& getFaces() { return faces; }
    void setFaces(const std::vector<GeomRefDesc>& values) { faces = values; }

    /// A body, a depth that is not negative and a positive cell size on every axis, all finite.
    virtual bool isDataValid() const;

    GeomRefDesc boundaryBody;
    ParameterDoubleValue depth = 0.2;
    TexturePattern pattern = Noise;
    CellDesc cell;
    ParameterTriple scale;
    /// About x, y and z, in radians.
    ParameterTriple rotation;
    ParameterTriple translation;
    std::vector<GeomRefDesc> faces;
};

} // namespace ZaVF
