/// The recipe by which every graph builder places a node: make it from its kind, set its properties, add it to the
/// graph, connect it. Each step is tested, and the first refusal ends the builder; nothing before it is undone.
#pragma once

#include "VolField/FieldGraph/FieldNodeCatalogue.h"
#include "VolField/FieldGraph/GraphMutators.h"

#include <initializer_list>
#include <memory>
#include <string_view>

namespace ZaVF::GraphMutators {

/// One property of a node being made, by key.
struct Property {
    std::string_view key;
    orusdk::PropertyValue value;
};

/// Whether a refused property leaves the node in the graph: each builder says which it wants.
enum class NodeOrder { SetThenAdd, AddThenSet };

/// A node of the kind with the properties, in the graph; null at the first refusal.
std::shared_ptr<orusdk::Node> addNode(const OruModelContext& context, orusdk::FieldGraph& graph,
                                      const orusdk::NodeDescription& kind, std::initializer_list<Property> properties,
                                      NodeOrder order = NodeOrder::SetThenAdd);

/// Sets the properties in order; false at the first refusal, with those before it set.
bool setProperties(orusdk::Node& node, std::initializer_list<Property> properties);

/// The two halves of a model's volume.
enum class VolumeHalf { Lattice, Texture };

/// Switches the half on, the other too while it is built. Where the other half is not built yet, it is switched off
/// again and the volume gets the body's distance as its boundary and the body's box as its bounds; a half built
/// before has set them, and keeps them. False when the boundary cannot be made.
bool switchOnHalf(OruModelContext& context, VolumeHalf half, GeomRefDesc& body);

/// Connects output 0 of each node to input 0 of the next; false at the first refusal.
bool chain(orusdk::FieldGraph& graph, std::initializer_list<const orusdk::Node*> nodes);

/// Connects output 0 of each of the operands to the inputs of `to` in order, the first to input 0 ("a" of an
/// operator); false at the first refusal.
bool feed(orusdk::FieldGraph& graph, std::initializer_list<const orusdk::Node*> operands, const orusdk::Node& to);

/// Whether the node is of the kind, by the kind's type uuid.
bool isOfKind(const orusdk::Node& node, const orusdk::NodeDescription& kind);

/// The three values of a description's triple.
oru::Vec3d valuesOf(const ParameterTriple& triple);
/// Angles of a description, in radians, as the kernel's `TransformCoords` takes them: r x 180 / pi, in that order.
oru::Vec3d degreesOf(const ParameterTriple& radians);

} // namespace ZaVF::GraphMutators
