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
#include "Platform/Kernel/References/ISDFAccess.h"
#include "Platform/Kernel/Values/ControlPointMap.h"
#include "VolField/Description/GeomRefDesc.h"
#include "VolField/Description/TextureDesc.h"
#include "VolField/FieldGraph/OruModelContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class RkGeMatrix3d;

namespace ZaVF {

class BaseModelDesc;
class DensityAlongCurveDesc;
class DensityOffsetDesc;

namespace GraphMutators {

/// Stored in designs: changing this key orphans the boundary reference of every saved model. Every model files its
/// boundary body under it, whatever body that is.
inline constexpr std::uint64_t boundaryBodyRefKey = 234565432;

/// What `setCellMapping` names the two mappings by.
inline constexpr const char* latticeMapping = "lattice";
inline constexpr const char* voltexMapping = "voltex";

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
/// The same box as the kernel's volumes take it.
orusdk::OruBBox<double> oruBoxOf(const Zo::BBox& box);
/// The length of the diagonal of the volume's bounds; 0 for an invalid context.
double volumeDiagonal(const OruModelContext& context);

/// Adds a point at `parameter`, keeping the map in order, and gives its identifier; `noControlPoint`, and the map
/// unchanged, when a point is there already.
std::uint32_t insertControlPoint(orusdk::ControlPointMap<double>& map, double parameter, const double& value,
                                 orusdk::InterpolationMode mode);

// Lattice construction.

/// The graphs of a lattice model from its description: the body's distance as the boundary (unless a texture has
/// already made one), the mapping into cell space, the constant density, and the cell's own field in the cell graph.
/// Writes the registered uuids back into the description.
bool createBaseLattice(OruModelContext& context, BaseModelDesc& desc);

/// The body's distance field, filed under `boundaryBodyRefKey` and limited to a band of a twentieth of its box's
/// diameter, feeding the graph's boundary channel.
bool addBoundarySDF(OruModelContext& context, const std::shared_ptr<orusdk::FieldGraph>& graph, GeomRefDesc& body);

/// A `TransformCoords` from model space into cell space feeding the volume graph's mapping channel `which`, one of
/// `latticeMapping` and `voltexMapping`. For another name the node stays in the graph, unconnected.
bool setCellMapping(OruModelContext& context, const oru::Vec3d& scaling, const oru::Vec3d& rotationDegrees,
                    const oru::Vec3d& translation, const std::string& which);

/// A constant feeding the graph's lattice density channel, which must be unfed.
bool setLatticeDensity(OruModelContext& context, const std::shared_ptr<orusdk::FieldGraph>& graph, double density);

/// The cell graph's cell shape: the formula, or the distance to the cell's geometry or beams mapped onto 1 at the
/// nearest and 0 at the farthest sampled point. A custom cell without geometry feeds nothing, and succeeds.
bool createLatticeCellShape(OruModelContext& context, BaseModelDesc& desc);

/// A map, in no graph yet, from the geometry's distance onto 1 at the smallest and 0 at the largest of 11 x 11 x 11
/// samples over its bounds; a constant distance gives a single point. Empty when the map is refused.
std::shared_ptr<orusdk::Node> makeControlPointMapNode(OruModelContext& context, orusdk::ISDFAccess& geometry);

// Density along a curve.

/// Replaces the constant lattice density by a profile of densities at normalised positions along the first curve of
/// the description: a point takes the density of the position on the curve nearest to it. Writes the curve's
/// registration back into the description. False, with nothing added, without a curve or a fed density channel.
bool addDensityAlongCurve(OruModelContext& context, DensityAlongCurveDesc& desc);

// Lattice queries. None of them changes the graphs.

/// The constant that feeds the lattice density channel directly; false when none does.
bool getLatticeDensityValue(OruModelContext& context, double& density);
/// The cell size along each axis of cell space, from the lattice mapping's transform; (1, 1, 1) when the mapping is
/// not a transform. False without a volume graph.
bool getLatticeCellSize(OruModelContext& context, double size[3]);
/// The smallest and largest sampled distance of a geometry or beam cell; false for a formula cell.
bool getCellShapeValueRange(OruModelContext& context, std::pair<double, double>& range);

// Density offsets.

/// Raises the lattice density near the description's geometry (operand 0), lowers it (1), or clears the texture there
/// (2): a falloff of the distance to the geometry, signed to whole bodies and unsigned to curves and parts of bodies,
/// put in front of the density channel. The falloffs of the two kinds join by their higher value for a raise and by
/// their lower for the others, so that each is kept near its own geometry. False for any other operand, with the
/// falloffs left in the graph unconnected.
bool addDensityOffset(OruModelContext& context, DensityOffsetDesc& desc);

// Textures.

/// The texture half of the volume: the pattern's noise cell, made never negative, in the cell graph, and a texture
/// density of 1 within the depth of the textured faces, falling to 0 a tenth beyond it. Only the patterns 0 (Perlin
/// noise), 1 (Voronoi noise) and `Leather` have a noise; any other fails. On a volume without a lattice the texture
/// stands alone on the body's distance and box; a lattice's boundary and bounds stay.
bool createTexture(OruModelContext& context, TextureDesc& desc);
/// Sets the six properties that every noise cell takes from the cell settings, in order.
bool setNoiseCellProperties(std::shared_ptr<orusdk::Node>& node, const TextureDesc::CellDesc& cell);

// Boundary edits.

/// The starting graph of a custom model: the body's distance alone, lattice and texture off, bounds of the body.
/// Nothing changes when the body gives no distance.
bool createCustomBase(OruModelContext& context, Zo::ObjectPath boundaryBody);
/// Moves the bounds and the body's distance nodes in the volume graph with the body's occurrence transform; true
/// when a node was re-pointed. The bounds move even when none was.
bool updateBoundaryTransform(OruModelContext& context, const Zo::ObjectPath& boundaryBody,
                             const RkGeMatrix3d& transform);
/// Grows the bounds and the boundary field outward by `offset` before meshing: the boundary channel then reads
/// ((its former input + the texture's term) - offset), the term only when the texture density is fed. The bounds stay
/// grown when the graph edit fails.
bool offsetBoundarySDF(OruModelContext& context, double offset);
/// Adds to the boundary field `select(x, offset, offset - x, 0)` of the largest distance x to textured faces (those
/// feeding a falloff whose base density is 0), which takes the offset back along them. A texture density fed by no
/// such distance, as a hand-made graph can have, leaves the boundary as it is and succeeds. The offset is written
/// with six decimals and a point, whatever the locale.
bool addTextureTermToBoundarySDF(OruModelContext& context, std::shared_ptr<orusdk::FieldGraph> graph, double offset);

} // namespace GraphMutators
} // namespace ZaVF
