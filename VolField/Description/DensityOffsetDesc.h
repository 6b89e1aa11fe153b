/// Lattice density near referenced geometry: the density rises towards a peak at the geometry, holds within an
/// offset from it, and blends back over a further distance.
#pragma once

#include "VolField/Description/DescriptionValues.h"
#include "VolField/Description/GeomRefDesc.h"

#include <cstdint>
#include <vector>

namespace ZaVF {

class DensityOffsetDesc {
public:
    /// Stored unchanged, whatever its value.
    enum BlendType : std::int32_t { Cosine = 1 };
    enum Operand : std::int32_t {
        Maximum = 0,         ///< raises the lattice density
        Minimum = 1,         ///< lowers it
        TextureClearance = 2 ///< multiplies the texture's depth
    };

    DensityOffsetDesc() = default;
    DensityOffsetDesc(const ParameterDoubleValue& baseOffset, const ParameterDoubleValue& blendOffset,
                      BlendType blendType, const ParameterDoubleValue& peakDensity, Operand operand, bool hollow,
                      bool clamp, const std::vector<GeomRefDesc>& geomRefs)
        : baseOffset(baseOffset), blendOffset(blendOffset), blendType(blendType), peakDensity(peakDensity),
          operand(operand), hollow(hollow), clamp(clamp), geomRefs(geomRefs) {}

    ParameterDoubleValue getBaseOffset() const { return baseOffset; }
    ParameterDoubleValue getBlendOffset() const { return blendOffset; }
    BlendType getBlendType() const { return blendType; }
    ParameterDoubleValue getPeakDensity() const { return peakDensity; }
    Operand getOperand() const { return operand; }
    bool getHollow() const { return hollow; }
    bool getClamp() const { return clamp; }
    const std::vector<GeomRefDesc>& getGeomRefs() const { return geomRefs; }
    std::vector<GeomRefDesc>& getGeomRefs() { return geomRefs; }

    void setBaseOffset(ParameterDoubleValue value) { baseOffset = value; }
    void setBlendOffset(ParameterDoubleValue value) { blendOffset = value; }
    void setBlendType(BlendType type) { blendType = type; }
    void setPeakDensity(ParameterDoubleValue value) { peakDensity = value; }
    void setOperand(Operand value) { operand = value; }
    void setHollow(bool value) { hollow = value; }
    void setClamp(bool value) { clamp = value; }
    void setGeomRefs(const std::vector<GeomRefDesc>& refs) { geomRefs = refs; }

    /// Offsets that are not negative, a peak density from 0 to 1, all finite, and geometry that is named.
    bool isDataValid() const;

    /// The distance within which the density holds its peak.
    ParameterDoubleValue baseOffset = 0.01;
    /// The distance beyond that over which it blends back.
    ParameterDoubleValue blendOffset = 0.01;
    BlendType blendType = Cosine;
    ParameterDoubleValue peakDensity = 1.0;
    Operand operand = Maximum;
    /// Stored; no field graph reads it.
    bool hollow = false;
    /// Stored; no field graph reads it.
    bool clamp = true;
    std::vector<GeomRefDesc> geomRefs;
};

} // namespace ZaVF
