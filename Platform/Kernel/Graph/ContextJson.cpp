// The context's whole state as JSON. Objects keep their order and their uuids, and nlohmann writes each double in
// the shortest text that reads back to the same bits, whatever the locale: so an unchanged context gives the same
// text, also after a round trip.
#include "Platform/Kernel/Graph/Context.h"
#include "Platform/Kernel/Graph/GraphJson.h"
#include "Platform/Kernel/References/ConcreteBeamNetworkSDF.h"
#include "Platform/Kernel/References/ConcreteSDFGroup.h"
#include "Platform/Kernel/Values/Failure.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"

namespace orusdk {
namespace {

// Written into each state and compared for equality on loading, so raising it makes this code
// refuse every state saved before.
constexpr int kFormat = 1;

Json vec3(const oru::Vec3d& v) {
    return {v.x, v.y, v.z};
}
oru::Vec3d readVec3(const Json& json) {
    return {json.at(0).get<double>(), json.at(1).get<double>(), json.at(2).get<double>()};
}

// The class name written here is what objectFromJson later uses to choose the type, and each key
// must match the one read there.
Json volumeToJson(const OruVolume& volume) {
    Json json{{"class", volume.get_type_info().name}, {"uuid", volume.get_uuid().to_string()}};
    // Only this class has the two switches; objectFromJson reads them under the same condition.
    if (const auto* textured = dynamic_cast<const TexturedLatticeVolume*>(&volume)) {
        json["lattice"] = textured->lattice_enabled();
        json["voltex"] = textured->voltex_enabled();
    }
    const auto& bounds = volume.get_bounds();
    // Bounds that are not valid are saved as null, and the reader then leaves the new volume's
    // bounds untouched. Valid ones become two corners, such as [[0,0,0],[1,2,3]].
    json["bounds"] = bounds.isValid() ? Json{vec3(bounds.minP()), vec3(bounds.maxP())} : Json(nullptr);
    json["graph"] = graphToJson(*volume.get_graph());
    json["cellgraph"] = graphToJson(*volume.get_cellgraph());
    return json;
}

Json objectToJson(const OruSdkObject& object) {
    if (const auto* volume = dynamic_cast<const OruVolume*>(&object))
        return volumeToJson(*volume);
    Json json{{"class", object.get_type_info().name}, {"uuid", object.get_uuid().to_string()}};
    if (const auto* network = dynamic_cast<const ConcreteBeamNetworkSDF*>(&object)) {
        json["points"] = network->points();
        json["segments"] = network->segments();
        json["radii"] = network->radii();
        json["scaling"] = vec3(network->scaling());
    } else if (const auto* group = dynamic_cast<const ConcreteSDFGroup*>(&object)) {
        // Starts as an explicit array so that an empty group is saved as [] and not as null. Each
        // member becomes a pair, the geometry's uuid first and the transform's second; the reader
        // relies on that order.
        Json members = Json::array();
        for (const auto& member : group->members())
            members.push_back({member.geometry.to_string(), member.transform.to_string()});
        json["members"] = members;
    }
    return json;
}

// Makes the object under its saved uuid but does not register it. A missing key or a value of the
// wrong type makes nlohmann throw, which ends the load through the attempt in create_from_json.
std::shared_ptr<OruSdkObject> objectFromJson(Context* context, const Json& json) {
    const std::string kind = json.at("class").get<std::string>();
    const OruUuid uuid = OruUuid::from_string(json.at("uuid").get<std::string>());
    // Both volume classes share the graphs and the bounds, and only the middle part differs. The
    // graphs are built first because the constructors take them.
    if (kind == TexturedLatticeVolume::class_type_info().name || kind == CellPatternVolume::class_type_info().name) {
        OruVolume::Graphs graphs{graphFromJson(context, json.at("graph")),
                                 graphFromJson(context, json.at("cellgraph"))};
        std::shared_ptr<OruVolume> volume;
        if (kind == CellPatternVolume::class_type_info().name) {
            volume = std::make_shared<CellPatternVolume>(context, std::move(graphs), uuid);
        } else {
            auto textured = std::make_shared<TexturedLatticeVolume>(context, std::move(graphs), uuid);
            textured->set_lattice_enabled(json.at("lattice").get<bool>());
            textured->set_voltex_enabled(json.at("voltex").get<bool>());
            volume = textured;
        }
        if (const Json& bounds = json.at("bounds"); !bounds.is_null())
            volume->set_bounds({readVec3(bounds.at(0)), readVec3(bounds.at(1))});
        return volume;
    }
    if (kind == ConcreteBeamNetworkSDF::class_type_info().name) {
        auto network = std::make_shared<ConcreteBeamNetworkSDF>(context, uuid);
        // The setters check the data themselves; passing their outcomes to require keeps a refusal
        // from going unnoticed.
        require(network->set(json.at("points").get<std::vector<double>>(), json.at("segments").get<std::vector<int>>(),
                             json.at("radii").get<std::vector<double>>()));
        require(network->set_scaling(readVec3(json.at("scaling"))));
        return network;
    }
    if (kind == ConcreteSDFGroup::class_type_info().name) {
        auto group = std::make_shared<ConcreteSDFGroup>(context, uuid);
        // Only uuids are handed over, so a group may stand in the list before the objects it
        // names.
        for (const Json& member : json.at("members"))
            group->add_member({OruUuid::from_string(member.at(0).get<std::string>()),
                               OruUuid::from_string(member.at(1).get<std::string>())});
        return group;
    }
    // Skipping an unknown object instead would lose it silently at the next save.
    throw Failure("The state holds an object of the unknown class \"" + kind + "\".");
}

} // namespace

std::string Context::serialize_to_json() const {
    Json objects = Json::array();
    for (const auto& object : m_objects)
        objects.push_back(objectToJson(*object));
    // Objects are written in registration order, which loading repeats; this keeps the text the
    // same after a round trip.
    return Json{{"format", kFormat}, {"objects", objects}}.dump();
}

Result<std::shared_ptr<Context>> Context::create_from_json(std::string_view text, ExternalObjectLookup lookup) {
    auto context = std::make_shared<Context>();
    context->m_lookup = std::move(lookup);
    const auto [outcome, ok] = attempt([&] {
        const Json json = Json::parse(text);
        // Checked before any object is read, so that a state of another format is reported as such
        // and not as a missing key.
        if (json.at("format").get<int>() != kFormat)
            throw Failure("The state is of a format that this kernel does not read.");
        // Each object is registered as soon as it is made. A uuid that appears twice is refused by
        // register_instance, and the whole load fails with it.
        for (const Json& object : json.at("objects"))
            require(OruSdkObjectFactory::register_instance(context.get(), objectFromJson(context.get(), object)));
        return true;
    });
    // Nothing partly loaded gets out: the context and the objects registered so far are released
    // on return, and the caller gets only the reason.
    if (!outcome.ok())
        return {Outcome::failure("The kernel state does not load: " + outcome.reason())};
    return {Outcome(), context};
}

} // namespace orusdk
