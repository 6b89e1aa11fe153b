/*
 * Resolves the identifiers in legacy JSON into the geometry references, matrices, cell shapes and
 * density offsets that a new model is described with. Each lookup scans the queued entities for
 * resources with the identifier and parses their text afresh. Geometry that is still found in the
 * design becomes an object path; otherwise its cached copy is inflated and stored in the caller's
 * cachedRefs under a new key. Descriptions hold just those keys, so the map has to travel with
 * them to whatever builds the model.
 */
#include "VolField/Legacy/VolFieldDirectToParametricMigratorHelper.h"

#include "Platform/Host/Base/Base64.h"
#include "Platform/Host/EntityTracking/TrackedEntity.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Kernel/Values/OruUuid.h"
#include "VolField/Legacy/Inflate.h"
#include "VolField/Legacy/LegacyEntities.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/OruInterop/LittleEndian.h"

#include <algorithm>
#include <cctype>

namespace ZaVF {
namespace {

std::string upperCase(std::string text) {
    // The parameter is unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

std::string stringOf(const Zo::JSONNode& node) {
    return node.asString().value_or("");
}

// The result points into the argument, so the parsed node must outlive it; callers keep the node
// in a local or a loop variable.
const Zo::JSONNode& objectOf(const Zo::JSONNode& resource) {
    return resource["resource"]["object"];
}

/// The resource's text; one that does not parse reads as null, on which every lookup finds nothing.
Zo::JSONNode jsonOf(const ORUResourceEntity& resource) {
    const std::string text(resource.m_serializedStore.begin(), resource.m_serializedStore.end());
    return Zo::JSONNode::parse(text).value_or(Zo::JSONNode());
}

CachedRef::CachedRefType cachedTypeOf(const std::string& type) {
    if (std::ranges::find(LegacyResourceTypes::meshes, type) != std::end(LegacyResourceTypes::meshes))
        return CachedRef::Mesh;
    return type == LegacyResourceTypes::curve ? CachedRef::Curve : CachedRef::None;
}

/// The path of the single place where the tracked entity is found; none for no place or several.
std::optional<Zo::ObjectPath> uniqueMatch(const Zo::EntityTracking::TrackedEntity& tracked) {
    Zo::EntityTracking::TrackingMatches matches;
    tracked.match(matches);
    // With several matches there is no telling which place the legacy model meant, so the caller
    // falls back to the cached copy just as if nothing had matched.
    if (matches.size() != 1)
        return std::nullopt;
    Zo::ObjectPath path = matches[0];
    if (dynamic_cast<ZaMesh::MREP::IMeshBody*>(path.leaf()))
        path.setLeafClientType(meshBodyClientType);
    return path;
}

} // namespace

// Only a view is kept: the queued entities must stay in place for as long as this object is used.
VolFieldDirectToParametricMigratorHelper::VolFieldDirectToParametricMigratorHelper(
    std::span<const Zo::StrongRef<Zo::Entity>> queued)
    : m_queued(queued) {}

std::optional<unsigned> VolFieldDirectToParametricMigratorHelper::findNamedRef(const Zo::JSONNode& refs,
                                                                               const std::string& name) {
    const Zo::JSONNode::Array* entries = refs.asArray();
    // A node that is not an array gives a null pointer and ends the loop at once. An entry without
    // a text name yields an empty optional, which equals no string.
    for (std::size_t i = 0; entries && i < entries->size(); ++i)
        if ((*entries)[i]["name"].asString() == name)
            return unsigned(i);
    return std::nullopt;
}

// Identifiers need not be unique in the queue, so all matches are returned. The pointers own
// nothing and rely on the strong references behind m_queued.
std::vector<const ORUResourceEntity*>
VolFieldDirectToParametricMigratorHelper::resourceEntities(const std::string& uuid) const {
    std::vector<const ORUResourceEntity*> found;
    for (const Zo::StrongRef<Zo::Entity>& entity : m_queued)
        if (const auto* resource = dynamic_cast<const ORUResourceEntity*>(entity.get());
            resource && resource->m_oruUuid == uuid)
            found.push_back(resource);
    return found;
}

std::vector<Zo::JSONNode> VolFieldDirectToParametricMigratorHelper::resources(const std::string& uuid) const {
    std::vector<Zo::JSONNode> texts;
    for (const ORUResourceEntity* resource : resourceEntities(uuid))
        texts.push_back(jsonOf(*resource));
    return texts;
}

std::vector<GeomRefDesc>
VolFieldDirectToParametricMigratorHelper::readGeomRefs(const std::string& uuid, const std::string& transformUuid,
                                                       std::unordered_map<std::string, CachedRef>& cachedRefs) const {
    // The set of groups lasts for one call, so a group read for one reference can be read again
    // for another.
    std::set<std::string> groupsRead;
    std::vector<GeomRefDesc> refs;
    readGeomRefs(uuid, transformUuid, cachedRefs, groupsRead, refs);
    return refs;
}

// Appends to refs, in order of preference, the tracked place of a resource or its cached bytes. A
// group contributes its elements by recursion, all with the transform passed in at the top. What
// cannot be resolved is left out without an error, so callers judge by what arrives in refs.
void VolFieldDirectToParametricMigratorHelper::readGeomRefs(const std::string& uuid, const std::string& transformUuid,
                                                            std::unordered_map<std::string, CachedRef>& cachedRefs,
                                                            std::set<std::string>& groupsRead,
                                                            std::vector<GeomRefDesc>& refs) const {
    for (const ORUResourceEntity* resource : resourceEntities(uuid)) {
        const Zo::JSONNode json = jsonOf(*resource);
        const Zo::JSONNode& object = objectOf(json);
        const std::string type = upperCase(stringOf(object["__type__"]));

        if (type == LegacyResourceTypes::group) {
            // The identifier is recorded before the elements are read, which is what ends a cycle:
            // if A lists B and B lists A, the second visit to A fails to insert and stops.
            // Identifiers are not taken out again, so a group listed twice also contributes once.
            if (!groupsRead.insert(uuid).second)
                continue;
            if (const Zo::JSONNode::Array* elements = object["elements"].asArray())
                for (const Zo::JSONNode& element : *elements)
                    readGeomRefs(stringOf(element), transformUuid, cachedRefs, groupsRead, refs);
            continue;
        }
        const auto* modelRef = dynamic_cast<const ModelRefEntity*>(resource->m_modelRef.get());
        if (!modelRef || !modelRef->m_trackedEntity)
            continue;
        if (std::optional<Zo::ObjectPath> path = uniqueMatch(*modelRef->m_trackedEntity)) {
            refs.emplace_back(*path, "", "");
            // Ends the search for this identifier only: queued resources that share it are not
            // looked at, while a group that called this goes on with its next element.
            return;
        }
        if (type == LegacyResourceTypes::trackedOnly)
            continue;

        const CachedRef::CachedRefType cachedType = cachedTypeOf(type);
        if (cachedType == CachedRef::None)
            continue;
        std::vector<std::uint8_t> bytes =
            Legacy::inflateZlib(Zo::Base64::decodeBase64(stringOf(object["cachedmesh:zlib_b64"])));
        // Inflating gives no bytes for damaged or oversized data as well as for missing data;
        // either way no reference is made.
        if (bytes.empty())
            continue;
        // A fresh key for each reading keeps entries apart, even when the same resource is read
        // twice with different transforms.
        const std::string key = orusdk::OruUuid::generate().to_string();
        cachedRefs[key] = CachedRef(cachedType, bytes);
        std::string transformKey;
        // The transform is stored only beside cached geometry; a tracked path is recorded without
        // one.
        if (CachedRef transform = readCachedMatrix(transformUuid); transform.refType() != CachedRef::None) {
            transformKey = orusdk::OruUuid::generate().to_string();
            cachedRefs[transformKey] = std::move(transform);
        }
        refs.emplace_back(Zo::ObjectPath(), key, transformKey);
    }
}

// The first queued resource of the transform type decides; others with the same identifier but
// another type are skipped.
CachedRef VolFieldDirectToParametricMigratorHelper::readCachedMatrix(const std::string& uuid) const {
    for (const Zo::JSONNode& json : resources(uuid)) {
        const Zo::JSONNode& object = objectOf(json);
        if (upperCase(stringOf(object["__type__"])) != LegacyResourceTypes::transform)
            continue;
        // Stored column by column; the byte form of a transform is row by row.
        double matrix[4][4] = {};
        // Number 13, for example, goes to row 1, column 3, and is then written as the eighth
        // double, at byte 56 of 128. Missing numbers read as zero.
        for (std::size_t i = 0; i < 16; ++i)
            matrix[i % 4][i / 4] = object["cachedmatrix"][i].asDouble().value_or(0.0);
        std::vector<std::uint8_t> bytes;
        for (const auto& row : matrix)
            for (const double value : row)
                LittleEndian::appendDouble(bytes, value);
        return CachedRef(CachedRef::Transform, bytes);
    }
    return {};
}

bool VolFieldDirectToParametricMigratorHelper::readCellShape(
    const std::string& uuid, UnitCellShape& shape, std::unordered_map<std::string, CachedRef>& cachedRefs) const {
    for (const Zo::JSONNode& json : resources(uuid)) {
        // A cell pattern's entries sit at the top level of its JSON, unlike the geometry and
        // matrices, which are under the resource's object.
        const Zo::JSONNode& refs = json["__refs__"];
        if (const auto field = findNamedRef(refs, LegacyNames::cellDensityField)) {
            const std::string formula = stringOf(refs[*field]["functions"][0]);
            // The shape built here is only a probe: a formula without a catalogue identifier is
            // refused before the caller's shape is touched. A formula takes precedence over
            // geometry in the same resource.
            if (UnitCellShape::objectToId(UnitCellShape(formula, 0)).empty())
                return false;
            shape = UnitCellShape(formula, 2);
            return true;
        }
        if (const auto geometry = findNamedRef(refs, LegacyNames::cellGeomRef)) {
            const Zo::JSONNode& entry = refs[*geometry];
            shape = UnitCellShape(
                readGeomRefs(stringOf(entry["geometry"]), stringOf(entry["sourcetransformref"]), cachedRefs), 0);
            return true;
        }
    }
    return false;
}

bool VolFieldDirectToParametricMigratorHelper::readDensityOffset(
    const Zo::JSONNode& refs, unsigned i, DensityOffsetDesc& offset,
    std::unordered_map<std::string, CachedRef>& cachedRefs) const {
    // For i = 2 this looks for ui_density_falloff_2, and the loop below for
    // ui_density_geomref_2_0, ui_density_geomref_2_1 and so on. The migrator stops at the first
    // offset for which this method returns false, so the offsets after it are not read either.
    const auto falloff = findNamedRef(refs, LegacyNames::densityFalloff + std::to_string(i));
    if (!falloff)
        return false;
    const Zo::JSONNode& params = refs[*falloff]["falloff params"];
    offset.setBaseOffset(params["offset"].asDouble().value_or(0.0));
    offset.setBlendOffset(params["range"].asDouble().value_or(0.0));
    offset.setPeakDensity(params["peak_density"].asDouble().value_or(0.0));
    offset.setOperand(DensityOffsetDesc::Operand(0));
    for (unsigned j = 0; j <= 255; ++j) {
        const auto entry =
            findNamedRef(refs, LegacyNames::densityGeomRef + std::to_string(i) + "_" + std::to_string(j));
        // Entries are numbered without gaps: the first missing number ends the list, and at most
        // 256 are read.
        if (!entry)
            break;
        // One entry can name a group and yield several references, so they are added to those
        // gathered from earlier entries instead of replacing them.
        std::vector<GeomRefDesc> geometry = offset.getGeomRefs();
        for (GeomRefDesc& ref :
             readGeomRefs(stringOf(refs[*entry]["geometry"]), stringOf(refs[*entry]["sourcetransformref"]), cachedRefs))
            geometry.push_back(std::move(ref));
        offset.setGeomRefs(geometry);
    }
    // Validity is judged once everything is filled in; on false the offset may hold partial data,
    // and the migrator drops it.
    return offset.isDataValid();
}

} // namespace ZaVF
