// The validity rules of the descriptions that have no other code of their own.
#include "VolField/Description/DensityAlongCurveDesc.h"
#include "VolField/Description/DensityOffsetDesc.h"
#include "VolField/Description/TextureDesc.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace ZaVF {
namespace {

// `all_of` is true for an empty list, so the separate test is what rejects a description without
// geometry. A single reference with neither path nor uuid fails the whole list.
bool allNamed(const std::vector<GeomRefDesc>& refs) {
    return !refs.empty() && std::ranges::all_of(refs, &GeomRefDesc::isDataValid);
}

const std::unordered_map<std::string, TextureDesc::TexturePattern>& texturePatternNames() {
    static const std::unordered_map<std::string, TextureDesc::TexturePattern> names{
        {"Noise", TextureDesc::Noise},   {"Leather", TextureDesc::Leather},
        {"Stripe", TextureDesc::Stripe}, {"WoodGrain", TextureDesc::WoodGrain},
        {"Gyroid", TextureDesc::Gyroid}, {"CheckerBoard", TextureDesc::CheckerBoard},
        {"Ripple", TextureDesc::Ripple},
    };
    return names;
}

// Makes the name map while this file's statics are initialised, not at the first name lookup. The
// comma expression drops the map and yields true.
[[maybe_unused]] const bool kNamesMade = (texturePatternNames(), true);

} // namespace

bool DensityAlongCurveDesc::isValid() const {
    return allNamed(geomRefs);
}

// An empty list of points passes, so the curves alone decide then. One point at position 0.5 with
// density 1.2 fails the whole description.
bool DensityAlongCurveDesc::isDataValid() const {
    return std::ranges::all_of(
               curvePoints,
               [](const CurvePoint& point) { return isUnitValue(point.position) && isUnitValue(point.value); }) &&
           allNamed(geomRefs);
}

// Zero offsets pass.
bool DensityOffsetDesc::isDataValid() const {
    return isNotNegativeValue(baseOffset) && isNotNegativeValue(blendOffset) && isUnitValue(peakDensity) &&
           allNamed(geomRefs);
}

TextureDesc TextureDesc::defaultTextureDesc() {
    return TextureDesc(GeomRefDesc(), {}, Noise, 0.2, {10.0, 10.0, 10.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0});
}

// Searches the map backwards, from code to name. Each code occurs once there, so the map's
// unspecified order cannot change the answer: 3 gives "Leather".
std::string TextureDesc::getPatternName() const {
    for (const auto& [name, code] : texturePatternNames())
        if (code == pattern)
            return name;
    return {};
}

// Faces, pattern and cell settings are not examined. A depth of 0 passes, a scale of 0 does not.
bool TextureDesc::isDataValid() const {
    return boundaryBody.isDataValid() && isNotNegativeValue(depth) && allPositive(scale);
}

} // namespace ZaVF
