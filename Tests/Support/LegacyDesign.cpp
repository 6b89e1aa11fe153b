/*
 * Writes designs in the earlier format by composing JSON texts, storing them in legacy entities
 * and then editing a saved file. The `Entries` functions make single entries, `description`
 * gathers them into the text of a representation, and `Container` keeps resources and
 * representations under one root entity until `attach` hands it to the component. `saveAsLegacy`
 * saves the asset normally, reopens the zip and replaces its document with one whose versions are
 * lowered. Its `rewrite` callback is the place for further changes to the document, such as those
 * of `asOlderClass` and `asOlderModelToMesh`.
 */
#include "Tests/Support/LegacyDesign.h"

#include "Platform/Host/Base/Base64.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/EntityTracking/TrackedEntity.h"
#include "Platform/Host/Timeline/DcParameter.h"
#include "VolField/Description/UnitCellShape.h"
#include "VolField/DesignCapture/DcVolFieldModelToMesh.h"
#include "VolField/Legacy/VolFieldDirectToParametricMigratorHelper.h"

#include <nlohmann/json.hpp>
#include <zip.h>
#include <zlib.h>

#include <cstdio>

namespace Test::LegacyDesign {
namespace {

using nlohmann::json;

json named(const std::string& name) {
    return json{{"name", name}};
}

std::string text(const json& value) {
    return value.dump();
}

// Compresses to the zlib format. `compressBound` gives the largest size the result can have, and
// `compress` then sets `size` to the bytes really written, to which the buffer is cut. A failure
// gives an empty vector.
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& bytes) {
    uLongf size = compressBound(bytes.size());
    std::vector<std::uint8_t> out(size);
    if (compress(out.data(), &size, bytes.data(), bytes.size()) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

/// The document entry of an opened design file.
std::string readEntry(zip_t* zip) {
    zip_stat_t stat;
    // A missing entry, one that does not open and a short read all end in an empty string, which
    // `saveAsLegacy` then rejects because it does not parse as JSON.
    if (zip_stat(zip, Zo::DesignFile::kDocumentEntry, 0, &stat) != 0)
        return {};
    std::string entry(stat.size, '\0');
    zip_file_t* file = zip_fopen(zip, Zo::DesignFile::kDocumentEntry, 0);
    if (!file)
        return {};
    const zip_int64_t read = zip_fread(file, entry.data(), entry.size());
    zip_fclose(file);
    return read == zip_int64_t(entry.size()) ? entry : std::string();
}

} // namespace

std::string Entries::constantDensity(double value) {
    // The number that ends the name is fixed at 0 here, as it is for the curve and gradient
    // entries; falloffs and offset geometries take theirs from the caller.
    json entry = named(std::string(ZaVF::LegacyNames::densityConst) + "0");
    entry["value"] = value;
    return text(entry);
}

std::string Entries::curveDensity(const std::string& curve, const std::string& transform) {
    json entry = named(std::string(ZaVF::LegacyNames::densityCurve) + "0");
    entry["curve"] = curve;
    entry["sourcetransformref"] = transform;
    return text(entry);
}

std::string Entries::gradient(const std::vector<std::array<double, 2>>& pairs) {
    json entry = named(std::string(ZaVF::LegacyNames::densityGradient) + "0");
    // Becomes an array of arrays: the pairs {0, 0.2} and {1, 0.8} are written as
    // [[0.0,0.2],[1.0,0.8]].
    entry["gradient"] = pairs;
    return text(entry);
}

std::string Entries::scale(double x, double y, double z) {
    json entry = named(ZaVF::LegacyNames::coordsScale);
    entry["scaleX"] = x;
    entry["scaleY"] = y;
    entry["scaleZ"] = z;
    return text(entry);
}

std::string Entries::placement(const ColumnMajor& matrix) {
    json entry = named(ZaVF::LegacyNames::coordsTransform);
    entry["matrix"] = matrix;
    return text(entry);
}

std::string Entries::falloff(unsigned i, double offset, double range, double peak) {
    json entry = named(ZaVF::LegacyNames::densityFalloff + std::to_string(i));
    entry["falloff params"] = {{"offset", offset}, {"range", range}, {"peak_density", peak}};
    return text(entry);
}

std::string Entries::offsetGeometry(unsigned i, unsigned j, const std::string& geometry, const std::string& transform) {
    // The name ends in both numbers: i = 1 and j = 2 give the ending "1_2".
    json entry = named(ZaVF::LegacyNames::densityGeomRef + std::to_string(i) + "_" + std::to_string(j));
    entry["geometry"] = geometry;
    entry["sourcetransformref"] = transform;
    return text(entry);
}

// Each entry is parsed again so that it is embedded as an object and not as a quoted string; text
// that is not valid JSON makes the parse throw. The entries keep their order, and an empty list is
// written as [].
std::string description(const std::string& boundary, const std::string& cell, const std::vector<std::string>& entries) {
    json refs = json::array();
    for (const std::string& entry : entries)
        refs.push_back(json::parse(entry));
    return text(json{{"boundary", boundary}, {"cellPattern", cell}, {"__refs__", refs}});
}

std::vector<std::string> sixMillimetreCells(double density) {
    // The scale counts cells per unit, so 1/6 makes one cell span 6 mm: 6 * 1/6 = 1.
    const double perMillimetre = 1.0 / 6.0;
    return {Entries::constantDensity(density), Entries::scale(perMillimetre, perMillimetre, perMillimetre),
            Entries::placement()};
}

// Taken from the unit cell shape itself, so that the fixtures follow any change to its formula.
std::string gyroidFormula() {
    return ZaVF::UnitCellShape::objectById("UnitCellShapeGyroid").getFormula();
}

Container::Container(Za::BrevantComponent& component)
    : m_component(component), m_container(ZaVF::VolFieldRootEntity::make(&component)) {}

ZaVF::VolFieldRootEntity& Container::entity() {
    return *m_container;
}

// Stores the text byte by byte. The model reference becomes a child of the container, beside the
// resource, which points to it through `m_modelRef`. Without `tracked` no reference is made at
// all, unlike in `cached`, where there is one that tracks nothing.
void Container::resource(const std::string& uuid, const std::string& content, Zo::Entity* tracked) {
    auto resource = ZaVF::ORUResourceEntity::make(m_container.get());
    resource->m_oruUuid = uuid;
    resource->m_serializedStore.assign(content.begin(), content.end());
    m_container->addChild(resource);
    if (!tracked)
        return;
    auto modelRef = ZaVF::ModelRefEntity::make(m_container.get());
    modelRef->m_trackedEntity = Zo::EntityTracking::TrackedEntity::make(modelRef.get(), tracked);
    resource->m_modelRef = modelRef;
    m_container->addChild(modelRef);
}

void Container::typed(const std::string& uuid, const std::string& type, const std::string& members,
                      Zo::Entity* tracked) {
    // `members` comes without outer braces: "\"elements\": [\"a\"]" becomes {"elements": ["a"]},
    // and an empty text becomes {}. The type is set afterwards, so it replaces a "__type__" among
    // the members.
    json object = json::parse("{" + members + "}");
    object["__type__"] = type;
    resource(uuid, text(json{{"resource", {{"object", object}}}}), tracked);
}

// A null `entity` gives a typed resource without a model reference.
void Container::tracked(const std::string& uuid, Zo::Entity* entity) {
    typed(uuid, ZaVF::LegacyResourceTypes::trackedOnly, "", entity);
}

// Builds the resource itself instead of going through `typed`, because `resource` makes a model
// reference only for an entity that is not null, and here a reference to nothing is wanted.
void Container::cached(const std::string& uuid, const std::string& type, const std::vector<std::uint8_t>& bytes) {
    auto resource = ZaVF::ORUResourceEntity::make(m_container.get());
    json object{{"__type__", type}, {"cachedmesh:zlib_b64", Zo::Base64::encodeBase64(deflated(bytes))}};
    const std::string content = text(json{{"resource", {{"object", object}}}});
    resource->m_oruUuid = uuid;
    resource->m_serializedStore.assign(content.begin(), content.end());
    // The entity it tracked is gone: only the cached form finds the geometry.
    auto modelRef = ZaVF::ModelRefEntity::make(m_container.get());
    modelRef->m_trackedEntity = Zo::EntityTracking::TrackedEntity::make(modelRef.get(), nullptr);
    resource->m_modelRef = modelRef;
    m_container->addChild(modelRef);
    m_container->addChild(resource);
}

void Container::transform(const std::string& uuid, const ColumnMajor& matrix) {
    // The array's text is spliced in as one JSON member, as `typed` expects; `group` does the same
    // with its elements.
    typed(uuid, ZaVF::LegacyResourceTypes::transform, "\"cachedmatrix\": " + json(matrix).dump());
}

void Container::group(const std::string& uuid, const std::vector<std::string>& elements) {
    typed(uuid, ZaVF::LegacyResourceTypes::group, "\"elements\": " + json(elements).dump());
}

// Unlike the resources from `typed`, a cell pattern has an empty "object" without a type. What
// describes it is the one entry in "__refs__", which stands beside "resource" at the top level.
// The formula is wrapped in an array, since "functions" holds a list.
void Container::formulaCell(const std::string& uuid, const std::string& formula) {
    json cell = named(ZaVF::LegacyNames::cellDensityField);
    cell["functions"] = {formula};
    resource(uuid, text(json{{"resource", {{"object", json::object()}}}, {"__refs__", {cell}}}));
}

void Container::geometryCell(const std::string& uuid, const std::string& geometry, const std::string& transform) {
    json cell = named(ZaVF::LegacyNames::cellGeomRef);
    cell["geometry"] = geometry;
    cell["sourcetransformref"] = transform;
    resource(uuid, text(json{{"resource", {{"object", json::object()}}}, {"__refs__", {cell}}}));
}

// The returned reference stays usable after the local one ends, because the container holds the
// entity as its child. Callers can use it to set further members.
ZaVF::VolFieldVRepEntity& Container::representation(const std::string& description, unsigned index,
                                                    const std::wstring& name) {
    auto vrep = ZaVF::VolFieldVRepEntity::make(m_container.get());
    vrep->m_vrepJSON = description;
    vrep->m_creationIndex = index;
    vrep->m_userName = name;
    m_container->addChild(vrep);
    return *vrep;
}

// The constructor only makes the container; this call registers it with the component under
// `containerName` and passes on whether that succeeded.
bool Container::attach() {
    return m_component.addClientContainer(ZaVF::VolFieldRootEntity::containerName, m_container);
}

// Erasing a member that an entity lacks changes nothing. With an empty `dropped` only the meta
// type's version changes, and `level` is not used.
void asOlderClass(json& document, std::string_view guid, std::string_view level, unsigned version,
                  const std::vector<std::string>& dropped) {
    for (auto& metaType : document["metaTypes"])
        if (metaType["id"] == guid)
            metaType["version"] = version;
    for (auto& entity : document["entities"])
        if (entity["type"] == guid)
            for (const std::string& member : dropped)
                entity["members"][std::string(level)].erase(member);
}

// Works in two passes, since a parameter may stand before the feature that names it. Say a
// feature's "paramElementSize" is 17: the first pass moves the 17 to "paramResolution" and notes
// it, and the second turns entity 17 into an integer parameter whose value is `resolution`. Each
// feature must name an element size, as a null there makes the conversion to an integer throw.
void asOlderModelToMesh(json& document, unsigned version, std::optional<int> resolution) {
    using ZaVF::DesignCapture::DcVolFieldModelToMesh;
    const std::string feature(DcVolFieldModelToMesh::kType.guid);
    const std::string integer(Za::DesignCapture::DcIntParameter::kType.guid);
    bool hasInteger = false;
    for (auto& metaType : document["metaTypes"]) {
        if (metaType["id"] == feature)
            metaType["version"] = version;
        hasInteger = hasInteger || metaType["id"] == integer;
    }
    // Entities are about to take this type, so the document must declare it, but only once.
    if (!hasInteger)
        document["metaTypes"].push_back(
            {{"id", integer}, {"name", "DcIntParameterMetaType"}, {"addIn", "Zo"}, {"version", 0}});
    std::vector<std::int64_t> sizes;
    for (auto& entity : document["entities"])
        if (entity["type"] == feature) {
            auto& members = entity["members"]["DcVolFieldModelToMesh"];
            // Noted before the member is erased below; the second pass finds the parameters by
            // these numbers.
            sizes.push_back(members["paramElementSize"]);
            members["paramResolution"] = members["paramElementSize"];
            members.erase("paramElementSize");
            if (version == 0) {
                members.erase("bRemoveSmallMeshes");
                members.erase("paramSmallMeshThreshold");
            }
        }
    // The element size's parameter becomes the integer parameter that held the cells along an edge. Without a
    // resolution the feature names none, and the parameter is left in its fragment unused.
    for (auto& entity : document["entities"]) {
        if (entity["type"] == feature && !resolution)
            entity["members"]["DcVolFieldModelToMesh"]["paramResolution"] = nullptr;
        if (std::ranges::find(sizes, entity["id"].get<std::int64_t>()) != sizes.end()) {
            entity["type"] = integer;
            auto& levels = entity["members"];
            // The members move to a level named after the new type, then the old level goes; only
            // "value" is replaced, and the others stay as saved.
            levels["DcIntParameter"] = levels["DcDoubleParameter"];
            levels.erase("DcDoubleParameter");
            levels["DcIntParameter"]["value"] = resolution.value_or(0);
        }
    }
}

// The order matters: the versions are lowered first and `rewrite` runs last, so that it sees the
// lowered document and can override any of it. If a step after the save fails, the result is false
// but the normally saved file remains at `path`.
bool saveAsLegacy(Zo::Asset& asset, const std::filesystem::path& path, unsigned assetVersion,
                  const std::function<void(json&)>& rewrite) {
    if (const Zo::Status saved = Zo::DesignFile::save(asset, path); !saved.isOk()) {
        std::fprintf(stderr, "could not save %s\n", path.c_str());
        return false;
    }
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), 0, &error);
    const std::string entry = zip ? readEntry(zip) : std::string();
    // Parses without exceptions. A zip that did not open gives an empty entry and is caught by the
    // same check, so `zip` is not null beyond it.
    json document = json::parse(entry, nullptr, false);
    if (document.is_discarded()) {
        if (zip)
            zip_discard(zip);
        std::fprintf(stderr, "could not read %s back\n", path.c_str());
        return false;
    }
    document["assetVersion"] = assetVersion;
    for (const auto& [guid, version] : {std::pair{ZaVF::VolFieldVRepEntity::kType.guid, 4u},
                                        {ZaVF::ORUResourceEntity::kType.guid, 1u},
                                        {ZaVF::ModelRefEntity::kType.guid, 0u},
                                        {ZaVF::VolFieldRootEntity::kType.guid, 2u}})
        asOlderClass(document, guid, "", version, {});
    if (rewrite)
        rewrite(document);
    // Must outlive `zip_close`: the source refers to this buffer without copying it, and libzip
    // reads it only when the archive is closed.
    const std::string written = document.dump(1);
    zip_source_t* source = zip_source_buffer(zip, written.data(), written.size(), 0);
    const bool added = source && zip_file_add(zip, Zo::DesignFile::kDocumentEntry, source, ZIP_FL_OVERWRITE) >= 0;
    // The archive owns the source once it is added; until then it has to be freed here.
    if (source && !added)
        zip_source_free(source);
    // A failed `zip_close` leaves the archive open, so it still has to be discarded.
    if (!added || zip_close(zip) != 0) {
        zip_discard(zip);
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace Test::LegacyDesign
