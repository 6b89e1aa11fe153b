// The self-checks of the value types that describe a model.
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/Description/DensityAlongCurveDesc.h"
#include "VolField/Description/DensityOffsetDesc.h"
#include "VolField/Description/TextureDesc.h"
#include "VolField/SelfChecks/SelfCheck.h"

namespace ZaVF {
namespace {

/// A reference that names a kernel object and nothing of the design: data valid, though it points at nothing.
GeomRefDesc dummyReference() {
    GeomRefDesc ref;
    ref.setUuid("DummyUUID");
    return ref;
}

} // namespace

// Checks that the constructor and each setter store what they are given, then which state counts
// as valid data, and last the defaults.
VF_SELF_CHECK(testBaseModelDesc) {
    const ParameterDoubleValue density = 0.5;
    const ParameterTriple scale{10.0, 10.0, 10.0};
    const ParameterTriple rotation{0.0, 0.0, 0.0};
    const ParameterTriple translation{0.0, 0.0, 0.0};
    // The boundary reference is left empty on purpose: the validity check further down depends on
    // nothing having been named yet.
    BaseModelDesc paramDesc(GeomRefDesc(), UnitCellShape::objectById("UnitCellShapeGyroid"), density, scale, rotation,
                            translation, BaseModelDesc::ScalingMode(0));
    VF_ASSERT(paramDesc.getDensity() == density);
    VF_ASSERT(paramDesc.getScale() == scale);
    VF_ASSERT(paramDesc.getRotation() == rotation);
    VF_ASSERT(paramDesc.getTranslation() == translation);

    // The new values differ from those of the constructor, 0.8 against 0.5 here, so a setter
    // without effect would be noticed.
    paramDesc.setDensity(0.8);
    VF_ASSERT(paramDesc.getDensity() == ParameterDoubleValue(0.8));
    const ParameterTriple newScale{20.0, 20.0, 20.0};
    paramDesc.setScale(newScale);
    VF_ASSERT(paramDesc.getScale() == newScale);
    const ParameterTriple newRotation{10.0, 10.0, 10.0};
    paramDesc.setRotation(newRotation);
    VF_ASSERT(paramDesc.getRotation() == newRotation);
    const ParameterTriple newTranslation{5.0, 5.0, 5.0};
    paramDesc.setTranslation(newTranslation);
    VF_ASSERT(paramDesc.getTranslation() == newTranslation);

    // Density, scale, rotation and translation are all set by now. The one thing done before the
    // next validity check is to name the boundary, so that alone decides between invalid and
    // valid.
    VF_ASSERT(!paramDesc.isDataValid());
    // The getter gives access to the descriptor's own reference, so the id written through it
    // counts without a setter call. The id need not lead to a real body for the data to be valid.
    paramDesc.getBoundaryBodyDesc().setUuid("DummyUUID");
    VF_ASSERT(paramDesc.isDataValid());

    const BaseModelDesc defaultBaseModel = BaseModelDesc::defaultBaseModelDesc();
    VF_ASSERT(defaultBaseModel.getDensity() == ParameterDoubleValue(0.5));
    // The sizes are checked because a triple must have one value for each axis.
    VF_ASSERT(defaultBaseModel.getScale().size() == 3);
    VF_ASSERT(defaultBaseModel.getRotation().size() == 3);
    VF_ASSERT(defaultBaseModel.getTranslation().size() == 3);
}

VF_SELF_CHECK(testDensityAlongCurveDesc) {
    // A descriptor built without curves and points must not pass as valid.
    const DensityAlongCurveDesc defaultDesc;
    VF_ASSERT(!defaultDesc.isValid());

    const CurvePoint first{2, 1, 0.1, 0.2};
    const CurvePoint second{2, 1, 0.8, 0.9};
    // One curve reference and two points are enough for both isValid() and isDataValid().
    DensityAlongCurveDesc paramDesc({dummyReference()}, {first, second});
    VF_ASSERT(paramDesc.isValid());
    VF_ASSERT(paramDesc.isDataValid());

    // This is a copy of the points. Edits to it reach the descriptor only through setCurvePoints,
    // which is why every step below calls it again.
    std::vector<CurvePoint> curvePoints = paramDesc.getCurvePoints();
    VF_ASSERT(curvePoints.size() == 2);
    // Positions and values lie from 0 to 1, the ends included.
    curvePoints[0].position = -1.0;
    // The setter takes values out of range as they are, and isDataValid() is what reports them.
    // Each bad value is put right before the next is tried, so every failure has a single cause:
    // position -1 fails and 0 passes, then value 2 fails and 1 passes.
    paramDesc.setCurvePoints(curvePoints);
    VF_ASSERT(!paramDesc.isDataValid());
    curvePoints[0].position = 0.0;
    paramDesc.setCurvePoints(curvePoints);
    VF_ASSERT(paramDesc.isDataValid());
    curvePoints[0].value = 2.0;
    paramDesc.setCurvePoints(curvePoints);
    VF_ASSERT(!paramDesc.isDataValid());
    curvePoints[0].value = 1.0;
    paramDesc.setCurvePoints(curvePoints);
    VF_ASSERT(paramDesc.isDataValid());
    // The bad value now sits in the second point while the first is in order, so the check must
    // look beyond the first point.
    curvePoints[1].value = -4.0;
    paramDesc.setCurvePoints(curvePoints);
    VF_ASSERT(!paramDesc.isDataValid());
}

VF_SELF_CHECK(testDensityOffsetDesc) {
    DensityOffsetDesc defaultDesc(2.0, 1.3, DensityOffsetDesc::BlendType::Cosine, 0.9,
                                  DensityOffsetDesc::Operand::TextureClearance, false, false, {dummyReference()});
    VF_ASSERT(defaultDesc.getBaseOffset() == ParameterDoubleValue(2));
    VF_ASSERT(defaultDesc.getBlendOffset() == ParameterDoubleValue(1.3));
    VF_ASSERT(defaultDesc.getPeakDensity() == ParameterDoubleValue(0.9));
    VF_ASSERT(defaultDesc.getBlendType() == DensityOffsetDesc::BlendType::Cosine);
    VF_ASSERT(defaultDesc.getOperand() == DensityOffsetDesc::Operand::TextureClearance);

    defaultDesc.setBaseOffset(0.7);
    VF_ASSERT(defaultDesc.getBaseOffset() == ParameterDoubleValue(0.7));
    defaultDesc.setPeakDensity(0.9);
    VF_ASSERT(defaultDesc.getPeakDensity() == ParameterDoubleValue(0.9));
    // The data must still be valid after the changes, with a base offset of 0.7 that is now
    // smaller than the blend offset of 1.3.
    VF_ASSERT(defaultDesc.isDataValid());
}

// Covers the defaults, the constructor, the setters and the rules for valid data. The last part
// changes one property at a time, so the order of its lines matters.
VF_SELF_CHECK(testTextureDesc) {
    const TextureDesc defaultDesc = TextureDesc::defaultTextureDesc();
    VF_ASSERT(defaultDesc.getPattern() == TextureDesc::TexturePattern::Noise);
    VF_ASSERT(defaultDesc.getDepth() == ParameterDoubleValue(0.2));
    VF_ASSERT(defaultDesc.getScale()[0] == ParameterDoubleValue(10.0));
    VF_ASSERT(defaultDesc.getScale()[1] == ParameterDoubleValue(10.0));
    VF_ASSERT(defaultDesc.getScale()[2] == ParameterDoubleValue(10.0));

    const TextureDesc::TexturePattern pattern = TextureDesc::TexturePattern::Leather;
    const ParameterDoubleValue depth = 0.5;
    const ParameterTriple scale{10.0, 10.0, 10.0};
    // Three different values, so that components stored in the wrong order would not compare
    // equal.
    const ParameterTriple rotation{2.0, 15.0, 40.0};
    const ParameterTriple translation{1.3, 60.0, 50.0};
    TextureDesc paramDesc(GeomRefDesc(), {}, pattern, depth, scale, rotation, translation);
    VF_ASSERT(paramDesc.getPattern() == pattern);
    VF_ASSERT(paramDesc.getDepth() == depth);
    VF_ASSERT(paramDesc.getScale() == scale);
    VF_ASSERT(paramDesc.getRotation() == rotation);
    VF_ASSERT(paramDesc.getTranslation() == translation);

    paramDesc.setPattern(TextureDesc::TexturePattern::Gyroid);
    VF_ASSERT(paramDesc.getPattern() == TextureDesc::TexturePattern::Gyroid);
    paramDesc.setDepth(0.8);
    VF_ASSERT(paramDesc.getDepth() == ParameterDoubleValue(0.8));
    const ParameterTriple newScale{20.0, 20.0, 20.0};
    paramDesc.setScale(newScale);
    VF_ASSERT(paramDesc.getScale() == newScale);
    const ParameterTriple newRotation{10.0, 10.0, 10.0};
    paramDesc.setRotation(newRotation);
    VF_ASSERT(paramDesc.getRotation() == newRotation);
    const ParameterTriple newTranslation{5.0, 5.0, 5.0};
    paramDesc.setTranslation(newTranslation);
    VF_ASSERT(paramDesc.getTranslation() == newTranslation);

    // The reference passed to the constructor was empty, and a texture too needs a boundary before
    // its data is valid.
    VF_ASSERT(!paramDesc.isDataValid());
    paramDesc.getBoundaryBodyDesc().setUuid("DummyUUID");
    VF_ASSERT(paramDesc.isDataValid());
    // With the boundary named, the negative depth is the one thing wrong. It is set back to 0.5
    // before the scale is tried, or the next failure would prove nothing.
    paramDesc.setDepth(-1.0);
    VF_ASSERT(!paramDesc.isDataValid());
    paramDesc.setDepth(0.5);
    // One negative component is enough to make the whole scale invalid, even with the other two at
    // 10.
    paramDesc.setScale({-10.0, 10.0, 10.0});
    VF_ASSERT(!paramDesc.isDataValid());
    paramDesc.setScale({10.0, 10.0, 10.0});
    // With depth and scale in order again, replacing the reference by an empty one takes the
    // validity away: it follows the present state and is not remembered from an earlier check.
    paramDesc.setBoundaryBodyDesc(GeomRefDesc());
    VF_ASSERT(!paramDesc.isDataValid());
}

} // namespace ZaVF
