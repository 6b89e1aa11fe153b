/*
 * Feeds hand-built resource texts to the migrator helper and checks what its readers make of them:
 * geometry references, matrices, cell shapes and density offsets. A test first queues resources
 * under plain names, then calls a reader with one of those names. Tracked geometry comes back as
 * an object path; geometry read from a stored cache goes into the shared map under a new key,
 * which the reference carries. The size of that map therefore shows whether a cache was used.
 * Several tests place the bracket twice on purpose, which makes tracking ambiguous and forces the
 * readers onto the cache.
 */
#include "Platform/Host/Base/Base64.h"
#include "Platform/Host/EntityTracking/TrackedEntity.h"
#include "Tests/Support/Assembly.h"
#include "VolField/Legacy/Inflate.h"
#include "VolField/Legacy/LegacyEntities.h"
#include "VolField/Legacy/VolFieldDirectToParametricMigratorHelper.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/OruInterop/LittleEndian.h"

#include <gmock/gmock.h>
#include <zlib.h>

namespace {

using ZaVF::CachedRef;
using ZaVF::GeomRefDesc;
using ZaVF::VolFieldDirectToParametricMigratorHelper;
namespace Types = ZaVF::LegacyResourceTypes;

std::vector<std::uint8_t> deflated(const std::string& text) {
    // The buffer starts at zlib's worst-case size, and compress then sets the size to the bytes it
    // really wrote. Without the resize below, the stream would carry trailing zeros.
    uLongf size = compressBound(text.size());
    std::vector<std::uint8_t> bytes(size);
    EXPECT_EQ(compress(bytes.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size()), Z_OK);
    bytes.resize(size);
    return bytes;
}

std::string cachedText(const std::string& text) {
    return Zo::Base64::encodeBase64(deflated(text));
}

Zo::JSONNode json(const std::string& text) {
    auto parsed = Zo::JSONNode::parse(text);
    // A text that does not parse fails the test here but does not stop it; the caller goes on with
    // a default node.
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(Zo::JSONNode());
}

/// Resources queued as a legacy design's would be, over the bodies of the assembly.
class LegacyReaders : public Test::Assembly {
protected:
    /// A resource of that type; `object` holds the further members of "resource"."object". It tracks `tracked`
    /// when given, and with null an entity that is gone.
    void resource(const std::string& uuid, const std::string& type, const std::string& object = "",
                  std::optional<Zo::Entity*> tracked = std::nullopt, const std::string& refs = "") {
        auto entity = ZaVF::ORUResourceEntity::make(view().root);
        entity->m_oruUuid = uuid;
        // The fragments are pasted in as they are, so a caller passes valid JSON without a leading
        // comma. A type T with the member "elements": [] gives {"resource": {"object":
        // {"__type__": "T", "elements": []}}}, and refs, when given, follow as "__refs__" beside
        // "resource".
        const std::string text = "{\"resource\": {\"object\": {\"__type__\": \"" + type + "\"" +
                                 (object.empty() ? "" : ", " + object) + "}}" +
                                 (refs.empty() ? "" : ", \"__refs__\": " + refs) + "}";
        entity->m_serializedStore.assign(text.begin(), text.end());
        // This tests the optional and not the pointer in it. A null pointer still gets a model
        // reference, whose tracked entity is gone, while nullopt leaves the resource with no model
        // reference at all; the readers treat the two differently.
        if (tracked) {
            auto modelRef = ZaVF::ModelRefEntity::make(view().root);
            modelRef->m_trackedEntity = Zo::EntityTracking::TrackedEntity::make(modelRef.get(), *tracked);
            entity->m_modelRef = modelRef;
        }
        m_queued.push_back(entity);
    }

    void transform(const std::string& uuid) {
        // The elements are 1 to 16 in stored order, so a value read back tells which element it
        // came from.
        std::string matrix = "\"cachedmatrix\": [";
        for (int i = 0; i < 16; ++i)
            matrix += std::to_string(i + 1) + (i < 15 ? ", " : "]");
        resource(uuid, Types::transform, matrix);
    }

    // Built anew from the queue at each call, so resources queued between two calls are seen by
    // the second.
    VolFieldDirectToParametricMigratorHelper helper() const {
        return VolFieldDirectToParametricMigratorHelper(m_queued);
    }

    std::vector<Zo::StrongRef<Zo::Entity>> m_queued;
    // Filled by the readers and not cleared between calls, so the sizes that a test checks add up
    // over its earlier reads.
    std::unordered_map<std::string, CachedRef> m_cached;
};

TEST_F(LegacyReaders, FindsTheFirstEntryOfAName) {
    const Zo::JSONNode refs = json(R"([{"name": "a"}, {"name": "ui_coords_scale"}, {"name": "ui_coords_scale"}])");
    // The name occurs at 1 and 2, and the lower index wins. The next checks show that case matters
    // and that an object with a matching name is not taken for a list of entries.
    EXPECT_EQ(VolFieldDirectToParametricMigratorHelper::findNamedRef(refs, "ui_coords_scale"), 1u);
    EXPECT_FALSE(VolFieldDirectToParametricMigratorHelper::findNamedRef(refs, "UI_COORDS_SCALE"));
    EXPECT_FALSE(VolFieldDirectToParametricMigratorHelper::findNamedRef(json("[]"), "a"));
    EXPECT_FALSE(VolFieldDirectToParametricMigratorHelper::findNamedRef(json("{\"name\": \"a\"}"), "a"));
}

TEST_F(LegacyReaders, AGroupGivesTrackedBodiesByPathAndCachedGeometryByNewKeysInElementOrder) {
    resource("group", Types::group, R"("elements": ["mesh", "curve"])");
    // This body is found once, so its path is used and the cached text must stay unread. The curve
    // below tracks nothing that exists and has to come from its cache.
    resource("mesh", Types::meshes[0], "\"cachedmesh:zlib_b64\": \"" + cachedText("never read") + "\"",
             view().meshBody);
    resource("curve", Types::curve, "\"cachedmesh:zlib_b64\": \"" + cachedText("curve bytes") + "\"", nullptr);
    transform("placement");

    const std::vector<GeomRefDesc> refs = helper().readGeomRefs("group", "placement", m_cached);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].getObjectPath().leaf(), view().meshBody);
    EXPECT_EQ(refs[0].getObjectPath().size(), view().meshBodyPath().size()) << "from the root occurrence down";
    EXPECT_EQ(refs[0].getObjectPath().leafClientType(), ZaVF::meshBodyClientType);
    EXPECT_EQ(refs[0].getUuid(), "");

    EXPECT_TRUE(refs[1].getObjectPath().empty());
    ASSERT_TRUE(m_cached.contains(refs[1].getUuid()));
    const CachedRef& curve = m_cached.at(refs[1].getUuid());
    EXPECT_EQ(curve.refType(), CachedRef::Curve);
    EXPECT_EQ(std::string(curve.refBuffer().begin(), curve.refBuffer().end()), "curve bytes");

    ASSERT_TRUE(m_cached.contains(refs[1].getTransformUuid()));
    const CachedRef& placement = m_cached.at(refs[1].getTransformUuid());
    EXPECT_EQ(placement.refType(), CachedRef::Transform);
    // Sixteen doubles of 8 bytes each.
    ASSERT_EQ(placement.refBuffer().size(), 128u);
    // Stored column by column: element 1 is row 1 of column 0, and the byte form is row by row.
    EXPECT_EQ(ZaVF::LittleEndian::readDouble(placement.refBuffer(), 8 * 4), 2);
    // Element 4, with the value 5, is row 0 of column 1, so it lands at index 1 of the row-by-row
    // form.
    EXPECT_EQ(ZaVF::LittleEndian::readDouble(placement.refBuffer(), 8 * 1), 5);
    // One key for the curve and one for the placement. A third would mean that the cache of the
    // tracked mesh had been read.
    EXPECT_EQ(m_cached.size(), 2u);
}

TEST_F(LegacyReaders, FallsBackOnTheCacheOnlyWhereTheTrackedEntityIsNotFoundOnce) {
    const std::string cache = "\"cachedmesh:zlib_b64\": \"" + cachedText("mesh bytes") + "\"";
    resource("once", Types::meshes[1], cache, view().body);
    // The bracket placed a second time: its body is found twice, so the tracking cannot tell which is meant.
    view().root->componentBaseInstances()->add(view().bracket, RkGeMatrix3d::translation({0, 100, 0}));
    resource("twice", Types::meshes[1], cache, view().body);
    resource("untracked", Types::meshes[1], cache);
    resource("lost", Types::meshes[1], cache, nullptr);
    resource("tracked only", Types::trackedOnly, cache, view().body);

    // The cache of this resource is intact, but without a model reference it is not consulted.
    EXPECT_EQ(helper().readGeomRefs("untracked", "", m_cached).size(), 0u) << "no tracking, no geometry";
    // Its body is just as ambiguous as that of "twice", yet this type does not fall back on the
    // cache.
    EXPECT_EQ(helper().readGeomRefs("tracked only", "", m_cached).size(), 0u);
    EXPECT_EQ(helper().readGeomRefs("lost", "", m_cached).size(), 1u) << "found nowhere: the cache";
    const auto twice = helper().readGeomRefs("twice", "", m_cached);
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_TRUE(twice[0].getObjectPath().empty());
    EXPECT_EQ(m_cached.at(twice[0].getUuid()).refType(), CachedRef::Mesh);
    EXPECT_EQ(twice[0].getTransformUuid(), "") << "no transform resource";
    // One key each from "lost" and "twice"; the two reads that gave no geometry left none behind.
    EXPECT_EQ(m_cached.size(), 2u);
}

TEST_F(LegacyReaders, MatchesTypesInAnyCaseButOnlyInTheirStoredForm) {
    const std::string cache = "\"cachedmesh:zlib_b64\": \"" + cachedText("mesh bytes") + "\"";
    std::string lower = Types::meshes[2];
    // The character goes through unsigned char because tolower is undefined for negative values
    // other than EOF.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    resource("lower", lower, cache, view().body);
    // The second placement makes the body ambiguous, so a result of 1 below means that the type
    // was recognised as one that has a cache.
    view().root->componentBaseInstances()->add(view().bracket, RkGeMatrix3d::kIdentity);
    resource("short", Types::meshes[3], cache, view().body);
    resource("long", "0530B3E7-2CE3-4E3F-9EF5-D0A2A65EAEFC", cache, view().body);
    EXPECT_EQ(helper().readGeomRefs("lower", "", m_cached).size(), 1u);
    EXPECT_EQ(helper().readGeomRefs("short", "", m_cached).size(), 1u);
    EXPECT_EQ(helper().readGeomRefs("long", "", m_cached).size(), 0u);
}

TEST_F(LegacyReaders, DamagedOrEndlessInputGivesNothingAndEndsWell) {
    view().root->componentBaseInstances()->add(view().bracket, RkGeMatrix3d::kIdentity);
    resource("garbage", Types::meshes[0], R"("cachedmesh:zlib_b64": "not base64 at all!")", view().body);
    std::vector<std::uint8_t> stream = deflated(std::string(1000, 'x'));
    // A zlib stream ends with a 4-byte checksum. Taking 6 bytes removes it and the last 2 bytes of
    // compressed data, so the base64 is valid but the stream never reaches its end.
    stream.resize(stream.size() - 6);
    const std::string cut = Zo::Base64::encodeBase64(stream);
    resource("cut", Types::meshes[0], "\"cachedmesh:zlib_b64\": \"" + cut + "\"", view().body);
    resource("wrong type", Types::meshes[0], R"("cachedmesh:zlib_b64": 17)", view().body);
    // Reading "loop" goes to "inner", which names "loop" again and then the curve; back in "loop",
    // the second element is the group itself. With both repeats skipped, the curve is found once,
    // hence the 1 below.
    resource("loop", Types::group, R"("elements": ["inner", "loop"])");
    resource("inner", Types::group, R"("elements": ["loop", "curve"])");
    resource("curve", Types::curve, "\"cachedmesh:zlib_b64\": \"" + cachedText("curve bytes") + "\"", view().body);

    // Built by hand because resource() closes its JSON, and this text has to break off inside a
    // string.
    auto broken = ZaVF::ORUResourceEntity::make(view().root);
    broken->m_oruUuid = "malformed";
    broken->m_serializedStore = {'{', '"', 'r'};
    m_queued.push_back(broken);

    for (const char* uuid : {"garbage", "cut", "wrong type", "malformed", "missing"}) {
        SCOPED_TRACE(uuid);
        EXPECT_TRUE(helper().readGeomRefs(uuid, "", m_cached).empty());
    }
    EXPECT_EQ(helper().readGeomRefs("loop", "", m_cached).size(), 1u) << "each group is read once";
    // The key of the curve. The damaged resources read before it added none.
    EXPECT_TRUE(m_cached.size() == 1u);
    EXPECT_EQ(helper().readCachedMatrix("malformed").refType(), CachedRef::None);

    const std::vector<std::uint8_t> big = deflated(std::string(5000, 'x'));
    EXPECT_EQ(ZaVF::Legacy::inflateZlib(big).size(), 5000u);
    // One byte over the limit gives an empty result and not the first 4999 bytes.
    EXPECT_TRUE(ZaVF::Legacy::inflateZlib(big, 4999).empty()) << "larger than allowed";
}

TEST_F(LegacyReaders, ReadsACellAsACatalogueFormulaOrAsItsGeometry) {
    // Taken from the catalogue, so the cell's text matches the entry whatever its formula is.
    const std::string gyroid = ZaVF::UnitCellShape::objectById("UnitCellShapeGyroid").getFormula();
    ASSERT_FALSE(gyroid.empty());
    // The geometry entry comes first in the list, yet the formula decides the shape: the feature
    // number below is 6, where geometry gives 10.
    resource("formula cell", "", "", std::nullopt,
             R"([{"name": "ui_cell_geomref", "geometry": "curve"}, {"name": "ui_cell_density_field", "functions": [")" +
                 gyroid + R"("]}])");
    resource("unknown formula", "", "", std::nullopt, R"([{"name": "ui_cell_density_field", "functions": ["x*y"]}])");
    resource("geometry cell", "", "", std::nullopt, R"([{"name": "ui_cell_geomref", "geometry": "curve"}])");
    resource("curve", Types::curve, "\"cachedmesh:zlib_b64\": \"" + cachedText("curve bytes") + "\"", view().body);

    ZaVF::UnitCellShape shape;
    ASSERT_TRUE(helper().readCellShape("formula cell", shape, m_cached));
    EXPECT_EQ(shape.getFeaturesAsNumber(), 6u);
    EXPECT_EQ(shape.getFormula(), gyroid);
    // The same shape object is passed on from the successful read, so the next check can show that
    // a failed read leaves it alone.
    EXPECT_FALSE(helper().readCellShape("unknown formula", shape, m_cached));
    EXPECT_EQ(shape.getFormula(), gyroid) << "unchanged";
    ASSERT_TRUE(helper().readCellShape("geometry cell", shape, m_cached));
    EXPECT_EQ(shape.getFeaturesAsNumber(), 10u);
    EXPECT_EQ(shape.getCustomGeometry().size(), 1u);
    EXPECT_FALSE(helper().readCellShape("missing", shape, m_cached));
}

TEST_F(LegacyReaders, ReadsADensityOffsetUpToItsFirstMissingGeometry) {
    view().root->componentBaseInstances()->add(view().bracket, RkGeMatrix3d::kIdentity);
    for (const char* uuid : {"a", "b", "d"})
        resource(uuid, Types::curve, "\"cachedmesh:zlib_b64\": \"" + cachedText(uuid) + "\"", view().body);
    // The first number in a name is the offset's, the second counts its geometries from 0. Offset
    // 1 has geometries 0, 1 and 3, and offset 2 has a falloff but no geometry.
    const Zo::JSONNode refs = json(R"([
        {"name": "ui_density_falloff_1", "falloff params": {"offset": 1.5, "range": 0.5}},
        {"name": "ui_density_geomref_1_0", "geometry": "a"},
        {"name": "ui_density_geomref_1_1", "geometry": "b"},
        {"name": "ui_density_geomref_1_3", "geometry": "d"},
        {"name": "ui_density_falloff_2", "falloff params": {"offset": 1, "range": 1, "peak_density": 0.5}}])");

    ZaVF::DensityOffsetDesc offset;
    // No entry stores this flag, so it is set away from its default to show that the reader does
    // not reset the whole description.
    offset.setHollow(true);
    EXPECT_TRUE(helper().readDensityOffset(refs, 1, offset, m_cached));
    EXPECT_EQ(offset.getBaseOffset().value(), 1.5);
    EXPECT_EQ(offset.getBlendOffset().value(), 0.5);
    // The falloff of offset 1 gives no peak density, which reads as 0.
    EXPECT_EQ(offset.getPeakDensity().value(), 0.0);
    EXPECT_EQ(offset.getOperand(), ZaVF::DensityOffsetDesc::Maximum);
    EXPECT_TRUE(offset.getHollow()) << "kept";
    EXPECT_EQ(offset.getGeomRefs().size(), 2u) << "entry 3 follows a missing 2";

    ZaVF::DensityOffsetDesc second;
    EXPECT_FALSE(helper().readDensityOffset(refs, 2, second, m_cached)) << "no geometry";
    // A false result does not mean an untouched description: the falloff was read before the
    // geometry was found missing. Offset 3 has no falloff either, and there the defaults remain.
    EXPECT_EQ(second.getPeakDensity().value(), 0.5);
    ZaVF::DensityOffsetDesc third;
    EXPECT_FALSE(helper().readDensityOffset(refs, 3, third, m_cached));
    EXPECT_EQ(third.getBaseOffset().value(), ZaVF::DensityOffsetDesc().getBaseOffset().value()) << "unchanged";
}

// Texts that are not JSON, or JSON of other types than the readers look for, or nested past all reason: every reader
// ends with nothing, and hands out no key.
TEST_F(LegacyReaders, MalformedOrWronglyTypedTextsGiveNothingFromAnyReader) {
    // Deep enough that a parser recursing once for each bracket could run out of stack.
    const std::string deep(200000, '[');
    const std::string group = std::string("\"__type__\": \"") + Types::group + "\"";
    const std::string curve = std::string("\"__type__\": \"") + Types::curve + "\"";
    struct Case {
        const char* what;
        std::string text;
    };
    // The case with raw bytes passes its length of 5, because the zero at its third byte would
    // otherwise end the string there.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not JSON", "{\"resource\": {\"object\": "},
        {"bytes that are no text", std::string("\xff\xfe\0\x01{", 5)},
        {"nested too deep", deep},
        {"deep inside a resource", "{\"resource\": {\"object\": " + deep + "}}"},
        {"an array", "[1, 2, 3]"},
        {"a resource that is a string", R"({"resource": "object"})"},
        {"a type that is a number", R"({"resource": {"object": {"__type__": 7, "elements": ["curve"]}}})"},
        {"elements that are a string", "{\"resource\": {\"object\": {" + group + ", \"elements\": \"curve\"}}}"},
        {"elements that are no strings", "{\"resource\": {\"object\": {" + group + ", \"elements\": [1, null, {}]}}}"},
        {"a cache that is an array", "{\"resource\": {\"object\": {" + curve + ", \"cachedmesh:zlib_b64\": [1]}}}"},
        {"a cache of an empty stream", "{\"resource\": {\"object\": {" + curve + ", \"cachedmesh:zlib_b64\": \"\"}}}"},
        {"cell functions that are a string",
         R"({"resource": {"object": {}}, "__refs__": [{"name": "ui_cell_density_field", "functions": "x"}]})"},
        {"cell entries that are an object", R"({"resource": {"object": {}}, "__refs__": {"name": "ui_cell_geomref"}})"},
        {"names that are numbers", R"({"resource": {"object": {}}, "__refs__": [{"name": 5}, 7, null]})"},
    };
    // A sound curve with a usable cache, so a reader that took the string "curve" for a list of
    // elements, or ignored the numeric type, would produce a key and be noticed.
    resource("curve", Types::curve, "\"cachedmesh:zlib_b64\": \"" + cachedText("curve bytes") + "\"", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto broken = ZaVF::ORUResourceEntity::make(view().root);
        broken->m_oruUuid = c.what;
        broken->m_serializedStore.assign(c.text.begin(), c.text.end());
        auto modelRef = ZaVF::ModelRefEntity::make(view().root);
        // The reference exists but its entity is gone, which is the state that sends a reader to
        // the cache. Without it, geometry reads would end for want of tracking before the damaged
        // text mattered.
        modelRef->m_trackedEntity = Zo::EntityTracking::TrackedEntity::make(modelRef.get(), nullptr);
        broken->m_modelRef = modelRef;
        m_queued.push_back(broken);

        EXPECT_TRUE(helper().readGeomRefs(c.what, c.what, m_cached).empty());
        EXPECT_EQ(helper().readCachedMatrix(c.what).refType(), CachedRef::None);
        ZaVF::UnitCellShape shape;
        EXPECT_FALSE(helper().readCellShape(c.what, shape, m_cached));
        ZaVF::DensityOffsetDesc offset;
        // A text that does not parse becomes a default node, so these two readers are also tried
        // on a node without entries.
        const Zo::JSONNode refs = Zo::JSONNode::parse(c.text).value_or(Zo::JSONNode());
        EXPECT_FALSE(helper().readDensityOffset(refs, 1, offset, m_cached));
        EXPECT_FALSE(VolFieldDirectToParametricMigratorHelper::findNamedRef(refs, "ui_coords_scale"));
        // Checked within the loop, since the map is shared by the cases and a stray key is then
        // reported under the case that made it.
        EXPECT_TRUE(m_cached.empty());
    }
}

TEST_F(LegacyReaders, ATransformOfWrongTypesIsTheZeroMatrixWhereItsNumbersAreMissing) {
    // Only the second element is a number, and the string "1" is not converted. The 2 is element 1
    // in column order, so it appears at index 4 row by row; the wrong types and the twelve absent
    // elements read as 0, and the buffer still has its full 128 bytes.
    resource("placement", Types::transform, R"("cachedmatrix": ["1", 2, null, [4]])");
    const CachedRef placement = helper().readCachedMatrix("placement");
    ASSERT_EQ(placement.refType(), CachedRef::Transform);
    ASSERT_EQ(placement.refBuffer().size(), 128u);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(ZaVF::LittleEndian::readDouble(placement.refBuffer(), 8 * i), i == 4 ? 2.0 : 0.0) << i;
}

} // namespace
