/// The operations that build, edit and read a model's field graphs. Each answers false, an empty pointer, an empty
/// box or a marker value on failure and undoes nothing it did before the failing step: the caller reports its own
/// message and discards the half-built model.
///
/// A model's volume has two graphs: the volume graph over the model's body and the cell graph over one unit cell.
/// Each graph has fixed channel nodes, each fed by the single node connected to its input.
#pragma once

#include "Platform/Host/Base/BBox.h"
#include "Platform/Kernel/References/ConcreteBeamNetworkSDF.h"
#include "Platform/Kernel/References/ConcreteSDFGroup.h"
#include "Platform/Kernel/Values/ControlPointMap.h"
#include "VolField/Description/GeomRefDesc.h"
#include "VolField/FieldGraph/OruModelContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZaVF {

class BaseModelDesc;

namespace GraphMutators {

/// What `insertControlPoint` answers for a parameter that the map already holds.
inline constexpr std::uint32_t noControlPoint = 0xFFFFFFFF;

/// Which geometry references `addGeomRefsToSDFGroup` takes.
enum RefKind : std::uint32_t {
    /// A solid, a face or a mesh: anything that is not a curve and names its whole leaf.
    WholeGeometry = 0,
    /// A curve, a part of its leaf named by a qualifier, or a reference without a path.
    PartialGeometry = 1,
    AllRefKinds = 0xFFFFFFFF,
};

// Primitives.

/// Connects output `fromOutput` of `from` to input `toInput` of `to`.
orusdk::Outcome addConnector(orusdk::FieldGraph& graph, const orusdk::Node& from, const orusdk::Node& to,
                             std::uint32_t fromOutput = 0, std::uint32_t toInput = 0);

/// Puts a `BinaryOperatorScalar` "op" in front of `target`: the target then takes op(a = its former feeder, b =
/// `operand`). The target must have exactly one connector, an input; otherwise false, with the operator already in
/// the graph and fed by the operand.
bool insertBinaryOperator(OruModelContext& context, const std::shared_ptr<orusdk::FieldGraph>& graph,
                          const std::string& op, const std::shared_ptr<orusdk::Node>& operand, orusdk::Node* target,
                          std::shared_ptr<orusdk::Node>* created = nullptr);

/// Whether the volume graph's channel is fed; false for an invalid context.
bool hasColorInput(const OruModelContext& context);
bool hasLatticeDensityInput(const OruModelContext& context);
bool hasVoltexDensityInput(const OruModelContext& context);

/// The nodes without inputs upstream of `start`, depth first, a node reached along two ways listed twice.
std::vector<orusdk::Node*> collectSourceNodes(OruModelContext& context,
                                              const std::shared_ptr<orusdk::FieldGraph>& graph, orusdk::Node* start);

/// Registers the geometry in the store under `refKey` (0: the key of its path), and writes the uuids of the geometry
/// and of its component's occurrence back into `ref`. A path that no longer registers keeps a uuid that the store
/// still holds.
bool ensureGeomRef(OruModelContext& context, GeomRefDesc& ref, std::uint64_t refKey);

/// Registers the references of one kind and adds their distance fields to `group`, which is made on first use.
/// References that are not distance fields are skipped.
bool addGeomRefsToSDFGroup(OruModelContext& context, std::vector<GeomRefDesc>& refs,
                           std::shared_ptr<orusdk::ConcreteSDFGroup>& group, std::uint32_t kind);

/// New kernel objects of the context; empty when the context refuses them.
std::shared_ptr<orusdk::ConcreteSDFGroup> makeConcreteSDFGroup(orusdk::Context* context);
std::shared_ptr<orusdk::ConcreteBeamNetworkSDF> makeConcreteBeamNetworkSDF(orusdk::Context* context);

/// The box of the solid or mesh body at the path; empty for anything else.
Zo::BBox boundaryBodyBBox(const OruModelContext& context, const Zo::ObjectPath& body);
/// The length of the diagonal of the volume's bounds; 0 for an invalid context.
double volumeDiagonal(const OruModelContext& context);

/// Adds a point at `parameter`, keeping the map in order, and gives its identifier; `noControlPoint`, and the map
/// unchanged, when a point is there already.
std::uint32_t insertControlPoint(orusdk::ControlPointMap<double>& map, double parameter, const double& value,
                                 orusdk::InterpolationMode mode);

} // namespace GraphMutators
} // namespace ZaVF
