/*
 * Places nodes in a graph, links them, and prepares the volume before either half is built.
 * Builders call `switchOnHalf` first, then make nodes with `addNode` and join them with `chain` or
 * `feed`. Failures are reported as null or false, and links and nodes made before one remain.
 */
#include "VolField/FieldGraph/NodeRecipe.h"

#include <algorithm>
#include <iterator>

namespace ZaVF::GraphMutators {

std::shared_ptr<orusdk::Node> addNode(const OruModelContext& context, orusdk::FieldGraph& graph,
                                      const orusdk::NodeDescription& kind, std::initializer_list<Property> properties,
                                      NodeOrder order) {
    std::shared_ptr<orusdk::Node> node = orusdk::create_field_node(context.context.get(), kind);
    if (!node)
        return nullptr;
    // Setting first keeps a node with a refused property out of the graph. Adding first leaves it
    // there, unconnected, although the caller gets null.
    const bool done = order == NodeOrder::SetThenAdd ? setProperties(*node, properties) && graph.add_node(node).ok()
                                                     : graph.add_node(node).ok() && setProperties(*node, properties);
    return done ? node : nullptr;
}

bool setProperties(orusdk::Node& node, std::initializer_list<Property> properties) {
    return std::ranges::all_of(
        properties, [&](const Property& property) { return node.node_properties().set(property.key, property.value); });
}

bool switchOnHalf(OruModelContext& context, VolumeHalf half, GeomRefDesc& body) {
    orusdk::TexturedLatticeVolume& volume = *context.volume;
    const bool lattice = half == VolumeHalf::Lattice;
    volume.set_lattice_enabled(true);
    volume.set_voltex_enabled(true);
    // A density input on the other half means that it was built earlier, so both halves stay on
    // and its boundary and bounds are kept.
    if (lattice ? hasVoltexDensityInput(context) : hasLatticeDensityInput(context))
        return true;
    if (lattice)
        volume.set_voltex_enabled(false);
    else
        volume.set_lattice_enabled(false);
    if (!addBoundarySDF(context, volume.get_graph(), body))
        return false;
    // Reached only once the boundary is connected, so a failed boundary leaves the bounds as they
    // were.
    volume.set_bounds(oruBoxOf(boundaryBodyBBox(context, body.getObjectPath())));
    return true;
}

bool chain(orusdk::FieldGraph& graph, std::initializer_list<const orusdk::Node*> nodes) {
    // A list of one node or none makes no link and succeeds. A null node is refused, but links
    // made before it stay.
    for (auto from = nodes.begin(); from != nodes.end() && std::next(from) != nodes.end(); ++from)
        if (!*from || !*std::next(from) || !addConnector(graph, **from, **std::next(from)).ok())
            return false;
    return true;
}

bool feed(orusdk::FieldGraph& graph, std::initializer_list<const orusdk::Node*> operands, const orusdk::Node& to) {
    std::uint32_t input = 0;
    // The input number rises with each operand, so the order of the list decides, for instance,
    // what is subtracted from what.
    for (const orusdk::Node* operand : operands)
        if (!operand || !addConnector(graph, *operand, to, 0, input++).ok())
            return false;
    return true;
}

bool isOfKind(const orusdk::Node& node, const orusdk::NodeDescription& kind) {
    return node.get_type_info().uuid == kind.type_info.uuid;
}

oru::Vec3d valuesOf(const ParameterTriple& triple) {
    return {triple[0].value(), triple[1].value(), triple[2].value()};
}

oru::Vec3d degreesOf(const ParameterTriple& radians) {
    const oru::Vec3d r = valuesOf(radians);
    return {r[0] * 180.0 / 3.141592653589793, r[1] * 180.0 / 3.141592653589793, r[2] * 180.0 / 3.141592653589793};
}

} // namespace ZaVF::GraphMutators
