/*
 * Checks the descriptions that hold the settings of a lattice or texture: their defaults, that
 * they keep the values they are given, and when they count as valid. Most validity tests start
 * from a good description and spoil one value, so that a failure points at one rule. The unit cell
 * tests take shapes from the catalogue, rebuild them from their formula, network or geometry, and
 * see whether they are recognised again.
 */
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/Description/CachedRef.h"
#include "VolField/Description/DensityAlongCurveDesc.h"
#include "VolField/Description/DensityOffsetDesc.h"
#include "VolField/Description/TextureDesc.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace ZaVF;

// Has an empty path and is valid by its registration alone, so it can stand wherever a description
// needs some geometry.
const GeomRefDesc kNamed(Zo::ObjectPath(), "DummyUUID", "");
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The default description lacks nothing but a body, so this one is valid until a test spoils it.
BaseModelDesc latticeOnABody() {
    BaseModelDesc desc = BaseModelDesc::defaultBaseModelDesc();
    desc.setBoundaryBodyDesc(kNamed);
    return desc;
}

TEST(GeomRefDesc, IsValidWhenItNamesAPathOrARegistration) {
    EXPECT_TRUE(kNamed.isDataValid());
    EXPECT_FALSE(GeomRefDesc(Zo::ObjectPath(), "", "TransformOnly").isDataValid());
    // Two empty paths come back as two: the conversion does not drop entries that name nothing.
    EXPECT_EQ(GeomRefDesc::geomRefsToObjectPaths(GeomRefDesc::objectPathsToGeomRefs({{}, {}})).size(), 2u);
}

TEST(BaseModelDesc, DefaultsToAGyroidAndNeedsABodyAFiniteDensityAndPositiveSizes) {
    const BaseModelDesc defaults = BaseModelDesc::defaultBaseModelDesc();
    EXPECT_EQ(UnitCellShape::objectToId(defaults.getCellShape()), "UnitCellShapeGyroid");
    EXPECT_EQ(defaults.getDensity().value(), 0.5);
    EXPECT_EQ(defaults.getScale()[2].value(), 10);
    EXPECT_FALSE(defaults.isDataValid());
    EXPECT_TRUE(latticeOnABody().isDataValid());

    struct Case {
        double density;
        double scale;
        bool valid;
    };
    // Both ends of the density range, 0 and 1, are valid, while a scale of 0 is not. NaN and
    // infinity have cases of their own because a plain comparison can miss them: infinity is
    // greater than 0, and NaN is neither below 0 nor above 1.
    for (const Case& c :
         {Case{0.0, 10, true}, Case{1.0, 10, true}, Case{1.5, 10, false}, Case{-0.1, 10, false}, Case{0.5, 0, false},
          Case{0.5, -2, false}, Case{kNaN, 10, false}, Case{0.5, kNaN, false}, Case{0.5, kInfinity, false}}) {
        BaseModelDesc desc = latticeOnABody();
        desc.setDensity(c.density);
        // Only the middle size varies; one bad size is enough to make the description invalid,
        // though the other two are good.
        desc.setScale({10.0, c.scale, 10.0});
        EXPECT_EQ(desc.isDataValid(), c.valid) << "density " << c.density << ", scale " << c.scale;
    }
}

TEST(DensityAlongCurveDesc, NeedsNamedCurvesAndPointsWithinTheUnitRange) {
    DensityAlongCurveDesc desc;
    EXPECT_FALSE(desc.isValid());
    EXPECT_FALSE(desc.isDataValid());
    desc = DensityAlongCurveDesc({kNamed}, {{0, 0, 0.1, 0.2}, {0, 0, 0.8, 0.9}});
    EXPECT_TRUE(desc.isValid());
    EXPECT_TRUE(desc.isDataValid());
    // The bad value takes the third place of the point, where 0.1 and 0.8 were accepted. isValid
    // stays true for it, so only isDataValid tells whether the numbers can be used.
    for (const double bad : {-1.0, 2.0, -4.0, kNaN}) {
        DensityAlongCurveDesc broken = desc;
        broken.setCurvePoints({{0, 0, bad, 0.5}});
        EXPECT_TRUE(broken.isValid());
        EXPECT_FALSE(broken.isDataValid()) << bad;
    }
}

TEST(DensityOffsetDesc, KeepsItsValuesAndNeedsGeometry) {
    // The three numbers differ, and so do the two flags, so arguments stored in each other's place
    // would show in the getters.
    const DensityOffsetDesc desc(2, 1.3, DensityOffsetDesc::Cosine, 0.9, DensityOffsetDesc::TextureClearance, true,
                                 false, {kNamed});
    EXPECT_EQ(desc.getBaseOffset().value(), 2);
    EXPECT_EQ(desc.getBlendOffset().value(), 1.3);
    EXPECT_EQ(desc.getPeakDensity().value(), 0.9);
    EXPECT_EQ(desc.getOperand(), DensityOffsetDesc::TextureClearance);
    EXPECT_TRUE(desc.getHollow());
    EXPECT_FALSE(desc.getClamp());
    EXPECT_TRUE(desc.isDataValid());

    DensityOffsetDesc other = desc;
    other.setGeomRefs({});
    EXPECT_FALSE(other.isDataValid());
    // Starts again from the good copy, so that the missing geometry does not hide the effect of
    // the offset.
    other = desc;
    other.setBaseOffset(kInfinity);
    EXPECT_FALSE(other.isDataValid());
    // Replaces the infinity, so the negative offset is now the only bad value.
    other.setBaseOffset(-0.5);
    EXPECT_FALSE(other.isDataValid());
}

TEST(TextureDesc, DefaultsToNoiseAndNamesOnlyItsNamedPatterns) {
    TextureDesc desc = TextureDesc::defaultTextureDesc();
    EXPECT_EQ(desc.getPattern(), TextureDesc::Noise);
    EXPECT_EQ(desc.getPatternName(), "Noise");
    EXPECT_EQ(desc.getDepth().value(), 0.2);
    EXPECT_EQ(desc.getCellDesc().persistence.value(), 0.35);
    EXPECT_FALSE(desc.isDataValid());
    desc.setBoundaryBodyDesc(kNamed);
    EXPECT_TRUE(desc.isDataValid());
    desc.setDepth(kNaN);
    EXPECT_FALSE(desc.isDataValid());
    // These two codes are cast from plain numbers and are still accepted as patterns; they have no
    // name, unlike Noise and Ripple.
    for (const int code : {0, 1})
        EXPECT_EQ(TextureDesc(kNamed, {}, TextureDesc::TexturePattern(code), 0.2, {}, {}, {}).getPatternName(), "");
    EXPECT_EQ(TextureDesc(kNamed, {}, TextureDesc::Ripple, 0.2, {}, {}, {}).getPatternName(), "Ripple");
}

TEST(CachedRef, TakesTheBytesAndIsValidWithATypeAndBytes) {
    std::vector<std::uint8_t> bytes{1, 2, 3};
    const CachedRef ref(CachedRef::Curve, bytes);
    // The constructor took the contents without a std::move at the call, so a caller must not
    // count on its vector afterwards.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ref.refBuffer().size(), 3u);
    EXPECT_TRUE(ref.isValid());
    std::vector<std::uint8_t> none;
    EXPECT_FALSE(CachedRef(CachedRef::Mesh, none).isValid());
    EXPECT_FALSE(CachedRef().isValid());
}

TEST(UnitCellShape, CataloguesEightShapesAndRecognisesThemAgain) {
    struct Entry {
        const char* id;
        unsigned features;
    };
    // The numbers are sums of bits. A formula brings 4 and a beam network 16, so the first three
    // shapes have 4 + 2, and the networks have 16, 16 + 2 or 16 + 1.
    for (const Entry& entry :
         {Entry{"UnitCellShapeGyroid", 6}, Entry{"UnitCellShapeSchwarzD", 6}, Entry{"UnitCellShapeSchwarzP", 6},
          Entry{"UnitCellShapeBNOctetTruss", 16}, Entry{"UnitCellShapeBNXCell", 18}, Entry{"UnitCellShapeBNCross", 18},
          Entry{"UnitCellShapeBN2DXCell", 17}, Entry{"UnitCellShapeBN2DHoneycomb", 17}}) {
        const UnitCellShape& shape = UnitCellShape::objectById(entry.id);
        EXPECT_EQ(shape.getFeaturesAsNumber(), entry.features) << entry.id;
        EXPECT_EQ(UnitCellShape::objectToId(shape), entry.id);
        EXPECT_TRUE(shape.isDataValid());
        const BeamNetwork& network = shape.getBeamNetwork();
        // There is a radius for each entry of segments, not for each point, so a point used by
        // several segments can have a different radius in each.
        EXPECT_EQ(network.radii.size(), network.segments.size());
        // The cast makes a negative index huge, so -1 fails this check as well as an index past
        // the end. Points are stored as three coordinates each, hence the division.
        for (const std::int32_t node : network.segments)
            EXPECT_LT(std::size_t(node), network.points.size() / 3) << entry.id;
    }
    EXPECT_EQ(UnitCellShape::objectById("UnitCellShapeBNOctetTruss").getBeamNetwork().segments.size(), 48u);
    EXPECT_EQ(UnitCellShape::objectById("UnitCellShapeBN2DHoneycomb").getDimensions()[1], 0.5773502691896258);
    EXPECT_EQ(UnitCellShape::objectById("UnitCellShapeGyroid").getDimensions()[1], 1);
    // An unknown id throws, so objectById can return a reference and its callers need no null
    // check.
    EXPECT_THROW(UnitCellShape::objectById("UnitCellShapeUnknown"), std::out_of_range);
}

TEST(UnitCellShape, RecognisesFormulasByTheirExactTextAndNetworksByName) {
    const std::string cross = UnitCellShape::objectById("UnitCellShapeBNCross").getBeamNetwork().name;
    // This shape has a formula and no network, yet is recognised as the catalogue's cross, which
    // is a beam network. The text must match to the last character, so it must not be reformatted.
    const UnitCellShape clampedCross(
        "min(0.999,1-1.41421*min(norm((x-floor(x))-0.5, (y-floor(y))-0.5), norm((y-floor(y))-0.5, (z-floor(z))-0.5), "
        "norm((z-floor(z))-0.5, (x-floor(x))-0.5)))",
        0);
    EXPECT_EQ(UnitCellShape::objectToId(clampedCross), "UnitCellShapeBNCross");
    const std::string gyroid = UnitCellShape::objectById("UnitCellShapeGyroid").getFormula();
    // Wrapping a formula in min(0.999, ...) is not undone in general: the clamped gyroid is not
    // recognised, and neither is one with a single space added.
    EXPECT_EQ(UnitCellShape::objectToId(UnitCellShape("min(0.999," + gyroid + ")", 0)), "");
    EXPECT_EQ(UnitCellShape::objectToId(UnitCellShape(gyroid + " ", 0)), "");

    // A network's name wins over a formula; geometry alone is no catalogue shape.
    const BeamNetwork network = UnitCellShape::objectById("UnitCellShapeBNXCell").getBeamNetwork();
    EXPECT_EQ(UnitCellShape::objectToId(UnitCellShape(gyroid, {}, network, 20)), "UnitCellShapeBNXCell");
    EXPECT_EQ(UnitCellShape::objectToId(UnitCellShape(std::vector{kNamed}, 0)), "");
}

TEST(UnitCellShape, SetsItsKindBitsAndSqueezesOnlyTheHoneycomb) {
    // The kind bits are added to the number passed in: geometry turns 0 into 10, which is 8 + 2, a
    // network turns 1 into 17, and a formula turns 0 into 4.
    EXPECT_EQ(UnitCellShape(std::vector{kNamed}, 0).getFeaturesAsNumber(), 10u);
    EXPECT_EQ(UnitCellShape(BeamNetwork{}, 1).getFeaturesAsNumber(), 17u);
    EXPECT_EQ(UnitCellShape("x", 0).getFeaturesAsNumber(), 4u);

    BeamNetwork honeycomb = UnitCellShape::objectById("UnitCellShapeBN2DHoneycomb").getBeamNetwork();
    // The name alone decides. With features 0 the honeycomb is still squeezed, while below, the
    // same network with 17 but a name that differs by one character keeps a dimension of 1.
    EXPECT_EQ(UnitCellShape("", {}, honeycomb, 0).getDimensions()[1], 0.5773502691896258);
    for (const char* name : {"BN2DHoneycomb_v2", "BN2DHoneycomb_v1 "}) {
        honeycomb.name = name;
        EXPECT_EQ(UnitCellShape("", {}, honeycomb, 17).getDimensions()[1], 1) << name;
    }
}

TEST(UnitCellShape, IsValidWithAFormulaOrNamedGeometry) {
    EXPECT_FALSE(UnitCellShape("", 0).isDataValid());
    // A list without entries is as invalid as a list whose only reference names nothing.
    EXPECT_FALSE(UnitCellShape(std::vector<GeomRefDesc>{}, 0).isDataValid());
    EXPECT_FALSE(UnitCellShape(std::vector{GeomRefDesc()}, 0).isDataValid());
    EXPECT_TRUE(UnitCellShape(std::vector{kNamed}, 0).isDataValid());
    // A network counts by being there: even one without points or segments is valid, and so is a
    // default shape.
    EXPECT_TRUE(UnitCellShape(BeamNetwork{}, 0).isDataValid());
    EXPECT_TRUE(UnitCellShape().isDataValid());
}

} // namespace
