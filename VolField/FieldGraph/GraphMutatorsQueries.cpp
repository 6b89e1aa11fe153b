// What a lattice's graphs tell of it once built: its constant density, its cell size and its cell's distance range.
// Each reads the nodes that `createBaseLattice` placed, by their kind's name, and changes nothing.
#include "VolField/FieldGraph/NodeRecipe.h"

#include <algorithm>
#include <cmath>

namespace ZaVF::GraphMutators {
namespace {

namespace Kind = FieldNodeCatalogue;
using Channel = orusdk::ChannelDescriptor;

bool isOfKind(const orusdk::Node& node, const orusdk::NodeDescription& kind) {
    return node.get_type_info().name == kind.type_info.name;
}

/// The nodes that feed the graph's channel; empty when there is no such channel or the query fails.
std::vector<orusdk::Node*> feedersOf(const std::shared_ptr<orusdk::FieldGraph>& graph, const Channel& channel) {
    const orusdk::Node* node = graph ? graph->get_channel(channel) : nullptr;
    if (!node)
        return {};
    auto [read, inputs] = graph->get_inputs_to_node(node->get_uuid());
    return read.ok() ? std::move(inputs) : std::vector<orusdk::Node*>{};
}

/// The first feeder of the kind whose property holds a `Value`.
template <class Value>
const Value* firstPropertyOf(const std::vector<orusdk::Node*>& feeders, const orusdk::NodeDescription& kind,
                             std::string_view key) {
    for (const orusdk::Node* node : feeders)
        if (node && isOfKind(*node, kind))
            if (const auto* value = std::get_if<Value>(&node->node_properties().get(key)))
                return value;
    return nullptr;
}

} // namespace

bool getLatticeDensityValue(OruModelContext& context, double& density) {
    const auto graph = context.isValid() ? context.volume->get_graph() : nullptr;
    // A profile along a curve or an operator in front of the channel leaves no constant on it.
    const double* value =
        firstPropertyOf<double>(feedersOf(graph, Channel::lattice_density()), Kind::ConstantScalar, "value");
    if (!value)
        return false;
    density = *value;
    return true;
}

bool getLatticeCellSize(OruModelContext& context, double size[3]) {
    std::fill(size, size + 3, 1.0);
    const auto graph = context.isValid() ? context.volume->get_graph() : nullptr;
    if (!graph)
        return false;
    // The mapping is from model space into cell space. Stored by columns, m[c], m[4 + c] and m[8 + c] are the
    // entries of its row c, whose length is the reciprocal of the cell's size along axis c whatever the rotation.
    if (const auto m = graph->check_if_channel_is_transform(Channel::lattice_cellmapping()))
        for (int c = 0; c < 3; ++c)
            size[c] = 1.0 / std::sqrt((*m)[c] * (*m)[c] + (*m)[4 + c] * (*m)[4 + c] + (*m)[8 + c] * (*m)[8 + c]);
    return true;
}

bool getCellShapeValueRange(OruModelContext& context, std::pair<double, double>& range) {
    const auto cells = context.isValid() ? context.volume->get_cellgraph() : nullptr;
    // A formula cell has no map; a cell whose sampled distance was constant has a map of one point.
    const auto* map = firstPropertyOf<orusdk::ControlPointMap<double>>(
        feedersOf(cells, Channel::lattice_cellshape()), Kind::ControlPointMapScalarToScalar, "control point map");
    if (!map || map->points.size() != 2)
        return false;
    range = std::minmax(map->points[0].parameter, map->points[1].parameter);
    return true;
}

} // namespace ZaVF::GraphMutators
