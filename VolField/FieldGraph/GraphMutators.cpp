// The primitives that every graph builder and query is written with.
#include "VolField/FieldGraph/GraphMutators.h"

#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Geometry/Geometry3D.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/Types/IGeometryTypeSource.h"
#include "VolField/FieldGraph/FieldNodeCatalogue.h"

#include <algorithm>
#include <cmath>

namespace ZaVF::GraphMutators {
namespace {

// True only if the volume's graph has a node for the channel and something feeds that node. An
// invalid context, a volume without a graph, a missing channel and a failed query all count as no
// input, so a caller cannot tell them apart.
bool hasVolumeChannelInput(const OruModelContext& context, const orusdk::ChannelDescriptor& channel) {
    const std::shared_ptr<orusdk::FieldGraph> graph = context.isValid() ? context.volume->get_graph() : nullptr;
    const orusdk::Node* node = graph ? graph->get_channel(channel) : nullptr;
    if (!node)
        return false;
    const auto [outcome, inputs] = graph->get_inputs_to_node(node->get_uuid());
    return outcome.ok() && !inputs.empty();
}

// A reference counts as partial if its path is empty, ends in a curve, or is qualified and can be
// popped; everything else is whole. The empty path is tested first, so leaf() is asked only of a
// path that has one.
std::uint32_t refKindOf(const GeomRefDesc& ref) {
    const Zo::ObjectPath path = ref.getObjectPath();
    const bool partial =
        path.empty() || dynamic_cast<Zo::Geometry::Curve3D*>(path.leaf()) || path.isQualifiedAndPoppable();
    return partial ? PartialGeometry : WholeGeometry;
}

/// The uuid that the store gives the path, else the stored one while the store still holds it; nil otherwise.
orusdk::OruUuid registeredOrKnown(OruRefStore& store, const Zo::ObjectPath& path, std::uint64_t refKey,
                                  const std::string& storedText) {
    const orusdk::OruUuid uuid = store.ensureRefFromObjectPath(path, refKey);
    if (!uuid.is_nil() || storedText.empty())
        return uuid;
    // The stored text is only a claim: the store may have dropped the reference since, so the uuid
    // is used only after the store confirms it.
    const orusdk::OruUuid stored = orusdk::OruUuid::from_string(storedText);
    return store.checkRefExists(stored) ? stored : orusdk::OruUuid();
}

// Null if the context refuses the registration; the new object is then released together with its
// only pointer.
template <class Object>
std::shared_ptr<Object> makeRegistered(orusdk::Context* context) {
    auto object = std::make_shared<Object>(context);
    if (!orusdk::OruSdkObjectFactory::register_instance(context, object).ok())
        return nullptr;
    return object;
}

} // namespace

// The nodes come first and the pins after them: (a, b, 0, 1) leads output 0 of a to input 1 of b.
orusdk::Outcome addConnector(orusdk::FieldGraph& graph, const orusdk::Node& from, const orusdk::Node& to,
                             std::uint32_t fromOutput, std::uint32_t toInput) {
    return graph.add_connector({.from_node = from.get_uuid(),
                                .from_output = int(fromOutput),
                                .to_node = to.get_uuid(),
                                .to_input = int(toInput)});
}

// Puts an operator node on the one connection that feeds the target. Where feeder -> target stood,
// the feeder now enters input 0 of the operator, the operand enters input 1, and the operator's
// result goes to the target. The order of the inputs matters for an operator that is not
// symmetric. The new node is handed out through created only on success.
bool insertBinaryOperator(OruModelContext& context, const std::shared_ptr<orusdk::FieldGraph>& graph,
                          const std::string& op, const std::shared_ptr<orusdk::Node>& operand, orusdk::Node* target,
                          std::shared_ptr<orusdk::Node>* created) {
    if (!graph || !operand || !target)
        return false;
    const std::shared_ptr<orusdk::Node> node =
        orusdk::create_field_node(context.context.get(), FieldNodeCatalogue::BinaryOperatorScalar);
    if (!node || !node->node_properties().set("op", op) || !graph->add_node(node).ok())
        return false;
    if (!addConnector(*graph, *operand, *node, 0, 1).ok())
        return false;
    const auto [connectorsRead, connectors] = graph->get_connectors_for_node(target->get_uuid());
    const auto [inputsRead, inputs] = graph->get_inputs_to_node(target->get_uuid());
    // Only a target with a single feeder and nothing leaving it can be split without losing a connection.
    if (!connectorsRead.ok() || !inputsRead.ok() || connectors.size() != 1 || inputs.size() != 1)
        return false;
    // With one connector and one input, the connector found is the incoming one. It is removed
    // before the new ones are added, so the target never has two feeders; the feeder itself was
    // read beforehand, as the graph no longer reports it for the target afterwards.
    if (!graph->remove_connector(connectors.front()).ok())
        return false;
    if (!addConnector(*graph, *inputs.front(), *node, 0, 0).ok() || !addConnector(*graph, *node, *target).ok())
        return false;
    if (created)
        *created = node;
    return true;
}

bool hasColorInput(const OruModelContext& context) {
    return hasVolumeChannelInput(context, orusdk::ChannelDescriptor::color());
}

bool hasLatticeDensityInput(const OruModelContext& context) {
    return hasVolumeChannelInput(context, orusdk::ChannelDescriptor::lattice_density());
}

bool hasVoltexDensityInput(const OruModelContext& context) {
    return hasVolumeChannelInput(context, orusdk::ChannelDescriptor::voltex_density());
}

// Walks upstream from the start node and gathers the nodes that have no inputs. A start node
// without inputs is its own source. A source reached along two branches is listed twice, so a
// caller that counts or edits sources has to allow for repeats. A node whose inputs cannot be read
// is left out and the walk goes on.
std::vector<orusdk::Node*> collectSourceNodes(OruModelContext& /*context*/,
                                              const std::shared_ptr<orusdk::FieldGraph>& graph, orusdk::Node* start) {
    std::vector<orusdk::Node*> sources;
    if (!graph || !start)
        return sources;
    // Graphs are acyclic, so the walk ends without a visited set.
    std::vector<orusdk::Node*> pending{start};
    while (!pending.empty()) {
        orusdk::Node* node = pending.back();
        pending.pop_back();
        const auto [outcome, inputs] = graph->get_inputs_to_node(node->get_uuid());
        if (!outcome.ok())
            continue;
        if (inputs.empty())
            sources.push_back(node);
        for (orusdk::Node* input : inputs)
            if (input)
                pending.push_back(input);
    }
    return sources;
}

// Brings the reference's uuids in line with the store, and must run before a caller looks the
// reference up by uuid. Only the geometry decides the result: without a uuid for it the
// description stays untouched, while a transform that cannot be found is written as the nil uuid
// and still counts as success.
bool ensureGeomRef(OruModelContext& context, GeomRefDesc& ref, std::uint64_t refKey) {
    OruRefStore& store = *context.refStore;
    const orusdk::OruUuid uuid = registeredOrKnown(store, ref.getObjectPath(), refKey, ref.getUuid());
    if (uuid.is_nil())
        return false;
    ref.setUuid(uuid.to_string());
    // The geometry is placed by the occurrences down to its component.
    Zo::ObjectPath componentPath = ref.getObjectPath();
    // Works on a copy, so the reference keeps its full path down to the geometry.
    componentPath.pop_to(componentPath.nearest<Za::BrevantComponent>());
    // The caller's key belongs to the geometry alone; the transform is registered under key 0.
    const orusdk::OruUuid transform = registeredOrKnown(store, componentPath, 0, ref.getTransformUuid());
    ref.setTransformUuid(transform.to_string());
    return true;
}

// The group is created on the first reference that needs it, so true can come back with the group
// still null when the list is empty or nothing matches. A failure stops the loop, and the
// references added before it stay in the group.
bool addGeomRefsToSDFGroup(OruModelContext& context, std::vector<GeomRefDesc>& refs,
                           std::shared_ptr<orusdk::ConcreteSDFGroup>& group, std::uint32_t kind) {
    for (GeomRefDesc& ref : refs) {
        // Filtered before the store is asked, so a reference of the other kind is neither
        // registered nor given new uuids.
        if (kind != AllRefKinds && refKindOf(ref) != kind)
            continue;
        if (!ensureGeomRef(context, ref, 0))
            return false;
        const auto field = std::dynamic_pointer_cast<orusdk::ObservableReferenceSDF>(
            context.refStore->getRef(orusdk::OruUuid::from_string(ref.getUuid())));
        // A stored reference that is not a distance field is passed over and is no failure; the
        // remaining references are still added.
        if (!field)
            continue;
        const auto transform = std::dynamic_pointer_cast<orusdk::ObservableReferenceTransform>(
            context.refStore->getRef(orusdk::OruUuid::from_string(ref.getTransformUuid())));
        if (!group)
            group = makeConcreteSDFGroup(context.context.get());
        // A group that the context refuses has nowhere to put the reference.
        if (!group)
            return false;
        group->add_reference(field, transform);
    }
    return true;
}

std::shared_ptr<orusdk::ConcreteSDFGroup> makeConcreteSDFGroup(orusdk::Context* context) {
    return makeRegistered<orusdk::ConcreteSDFGroup>(context);
}

std::shared_ptr<orusdk::ConcreteBeamNetworkSDF> makeConcreteBeamNetworkSDF(orusdk::Context* context) {
    return makeRegistered<orusdk::ConcreteBeamNetworkSDF>(context);
}

// Returns the default box when the context is invalid, the path does not end in a managed entity,
// the entity is neither a solid nor a mesh body, or the solid's box cannot be computed. Callers
// must be ready for a box that was never set.
Zo::BBox boundaryBodyBBox(const OruModelContext& context, const Zo::ObjectPath& body) {
    Zo::BBox box;
    auto* leaf = dynamic_cast<Zo::Managed::ManagedEntity*>(body.leaf());
    if (!context.isValid() || !leaf)
        return box;
    if (auto* solid = dynamic_cast<Zo::BREP::Body*>(leaf)) {
        RkGePoint3d min, max;
        if (Zo::BREP::Body::boundingBox(solid->getEntityPtr(), min, max))
            box.set(min, max);
    } else if (auto* source = dynamic_cast<Zo::IGeometryTypeSource*>(leaf);
               source && dynamic_cast<ZaMesh::MREP::IMeshBody*>(leaf)) {
        box = source->boundingBox();
    }
    return box;
}

orusdk::OruBBox<double> oruBoxOf(const Zo::BBox& box) {
    return {box.min().x, box.min().y, box.min().z, box.max().x, box.max().y, box.max().z};
}

// The length of the space diagonal of the volume's bounds: extents of 3, 4 and 12 give the root of
// 9 + 16 + 144, which is 13. An invalid context gives 0, so test the result before dividing by it.
double volumeDiagonal(const OruModelContext& context) {
    if (!context.isValid())
        return 0.0;
    const orusdk::OruBBox<double>& bounds = context.volume->get_bounds();
    const auto extents = bounds.extents();
    return std::sqrt(extents[0] * extents[0] + extents[1] * extents[1] + extents[2] * extents[2]);
}

// Needs the points sorted by parameter, for the binary search, and keeps them so. With points at
// 0, 0.5 and 1, a new one at 0.25 goes in before 0.5, while one at 0.5 is refused with
// noControlPoint and changes nothing. Parameters are compared exactly, so a value that differs
// only by rounding becomes a point of its own.
std::uint32_t insertControlPoint(orusdk::ControlPointMap<double>& map, double parameter, const double& value,
                                 orusdk::InterpolationMode mode) {
    const auto at = std::ranges::lower_bound(map.points, parameter, {}, &orusdk::ControlPoint<double>::parameter);
    if (at != map.points.end() && at->parameter == parameter)
        return noControlPoint;
    // Taken only after the duplicate test, so a refused point uses up no id. The id follows the
    // order of insertion and says nothing about the position in the list.
    const std::uint32_t id = map.next_id++;
    map.points.insert(at, {.id = id, .parameter = parameter, .value = value, .mode = mode});
    return id;
}

} // namespace ZaVF::GraphMutators
