// Lattice construction: a body and a lattice description become the volume graph and the cell graph.
#include "Platform/Host/Base/Utility.h"
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/FieldGraph/NodeRecipe.h"

#include <algorithm>
#include <cmath>

namespace ZaVF::GraphMutators {
namespace {

namespace Kind = FieldNodeCatalogue;
using Channel = orusdk::ChannelDescriptor;

/// A band of a twentieth of the body's size holds every distance that the lattice and the display need.
constexpr double thinBandDivisor = 20.0;
/// Samples along each axis of a cell's box when its distance range is measured.
constexpr int cellSamples = 11;
/// A beam network's distance is to the beams' surfaces, never signed.
constexpr int unsignedDistance = 1;

/// Maps [0, 1]^3 onto the box.
RkGeMatrix3d unitBoxMatrix(const orusdk::OruBBox<double>& box) {
    // A diagonal of the box's extents and a shift to its minimum corner: with a minimum of -2 and
    // an extent of 4 on an axis, 0 goes to -2 and 1 goes to 2.
    RkGeMatrix3d matrix;
    for (int axis = 0; axis < 3; ++axis)
        matrix(axis, axis) = box.extents()[axis];
    matrix.setTranslation({box.minP()[0], box.minP()[1], box.minP()[2]});
    return matrix;
}

/// The cell's map from its geometry's distance onto a cell shape, in the cell graph; null when refused.
std::shared_ptr<orusdk::Node> addCellMap(OruModelContext& context, orusdk::FieldGraph& cells,
                                         orusdk::ISDFAccess& geometry) {
    // The map node comes back outside any graph, so it is added here; a caller that gets null must
    // not chain to it.
    std::shared_ptr<orusdk::Node> map = makeControlPointMapNode(context, geometry);
    return map && cells.add_node(map).ok() ? map : nullptr;
}

// The formula feeds the channel directly, with no control point map between them, so
// `getCellShapeValueRange` finds no range for such a cell.
bool createFormulaCell(OruModelContext& context, orusdk::FieldGraph& cells, const orusdk::Node& channel,
                       const UnitCellShape& shape) {
    const auto formula = addNode(context, cells, Kind::FunctionVectorToScalar, {{"function", shape.getFormula()}});
    return formula && chain(cells, {formula.get(), &channel});
}

bool createCustomGeometryCell(OruModelContext& context, orusdk::FieldGraph& cells, const orusdk::Node& channel,
                              UnitCellShape& shape) {
    // No geometry chosen yet counts as success: nothing is placed and the channel keeps no feeder
    // from here.
    if (shape.getCustomGeometry().empty())
        return true;
    std::shared_ptr<orusdk::ConcreteSDFGroup> group = makeConcreteSDFGroup(context.context.get());
    // The group needs a uuid, because the distance node below refers to it by uuid and not by
    // pointer.
    if (!group || !addGeomRefsToSDFGroup(context, shape.getCustomGeometry(), group, AllRefKinds) ||
        group->get_uuid().is_nil())
        return false;
    // The cell graph evaluates over the unit cube: the geometry's box is stretched onto it.
    const orusdk::OruUuid unitBox =
        context.refStore->ensureRefFromTransformMatrix(unitBoxMatrix(group->geom()->bounds()));
    // The store must also be able to find the reference again, since the node is given only its
    // uuid.
    if (unitBox.is_nil() || !context.refStore->getRef(unitBox))
        return false;
    const auto distance = addNode(context, cells, Kind::ReferencedGeometrySDF,
                                  {{"geometry", group->get_uuid()}, {"target tfm ref", unitBox}});
    // The range is measured over the group's own bounds, the same box that the unit cube is
    // stretched onto.
    const auto map = distance ? addCellMap(context, cells, *group->geom()) : nullptr;
    return map && chain(cells, {distance.get(), map.get(), &channel});
}

// Builds the chain distance, map, channel over a network made from the shape's points, segments
// and radii. A planar shape gets one more node in front of the distance.
bool createBeamNetworkCell(OruModelContext& context, orusdk::FieldGraph& cells, const orusdk::Node& channel,
                           const BaseModelDesc& desc) {
    const UnitCellShape& shape = desc.getCellShape();
    const std::shared_ptr<orusdk::ConcreteBeamNetworkSDF> network = makeConcreteBeamNetworkSDF(context.context.get());
    if (!network)
        return false;
    const BeamNetwork& beams = shape.getBeamNetwork();
    network->set(beams.points, std::vector<int>(beams.segments.begin(), beams.segments.end()), beams.radii);

    oru::Vec3d scaling{shape.getDimensions()[0], shape.getDimensions()[1], shape.getDimensions()[2]};
    // With dimensions of 10 on each axis and scales 1, 2 and 4, the scaling becomes 2.5, 5 and 10.
    // When the largest scale is 0 the division is skipped and the plain dimensions stay.
    if (desc.getScalingMode() == BaseModelDesc::RelativeToLargestScale) {
        const oru::Vec3d scale = valuesOf(desc.getScale());
        // The largest axis keeps its dimension; the others shrink with their scale, so that beams stay round.
        if (const double largest = std::max({scale[0], scale[1], scale[2]}); largest != 0.0)
            for (int axis = 0; axis < 3; ++axis)
                scaling[axis] = scaling[axis] * scale[axis] / largest;
    }
    auto isOne = [](double s) { return Zo::Utility::essentiallyZero(s - 1.0); };
    // The scaling is set only when some axis differs from 1 by more than the tolerance.
    if (!isOne(scaling[0]) || !isOne(scaling[1]) || !isOne(scaling[2]))
        network->set_scaling(scaling);
    // Tested once the network has its beams and scaling, because its geometry is sampled and its
    // uuid stored in a node below.
    if (!network->geom() || network->get_uuid().is_nil())
        return false;

    const auto distance = addNode(context, cells, Kind::ReferencedGeometrySDF,
                                  {{"geometry", network->get_uuid()}, {"distance type", unsignedDistance}});
    const auto map = distance ? addCellMap(context, cells, *network->geom()) : nullptr;
    if (!map)
        return false;
    if (shape.hasAttribute(UnitCellShape::Planar2D)) {
        // A planar cell is the network's distance on the cell's plane z = 0, whatever z is.
        const auto planar = addNode(context, cells, Kind::FunctionVectorToVector, {{"x", "x"}, {"y", "y"}, {"z", "0"}});
        // The planar node feeds the distance node's input, so the distance sees (x, y, 0) for a
        // point (x, y, z). The map still goes behind the distance in the last chain.
        if (!planar || !chain(cells, {planar.get(), distance.get()}))
            return false;
    }
    return chain(cells, {distance.get(), map.get(), &channel});
}

} // namespace

// Runs in a fixed order: boundary and bounds, cell mapping, density, then cell shape. A failure
// stops it there and leaves the nodes already placed in the graphs, so false does not mean an
// unchanged volume.
bool createBaseLattice(OruModelContext& context, BaseModelDesc& desc) {
    if (!context.isValid() || !context.volume->get_graph())
        return false;
    orusdk::TexturedLatticeVolume& volume = *context.volume;
    if (!switchOnHalf(context, VolumeHalf::Lattice, desc.getBoundaryBodyDesc()))
        return false;
    const std::array<double, 3>& dimensions = desc.getCellShape().getDimensions();
    const oru::Vec3d scale = valuesOf(desc.getScale());
    // Each axis takes the cell's dimension times its scale: a dimension of 10 at scale 0.5 gives
    // 5.
    const oru::Vec3d scaling{dimensions[0] * scale[0], dimensions[1] * scale[1], dimensions[2] * scale[2]};
    if (!setCellMapping(context, scaling, degreesOf(desc.getRotation()), valuesOf(desc.getTranslation()),
                        latticeMapping))
        return false;
    if (!setLatticeDensity(context, volume.get_graph(), desc.getDensity().value()))
        return false;
    return createLatticeCellShape(context, desc);
}

// Feeds the volume's boundary channel with the distance to the body. It fails before adding a node
// when the body's data is invalid, the channel is missing or the reference cannot be ensured.
bool addBoundarySDF(OruModelContext& context, const std::shared_ptr<orusdk::FieldGraph>& graph, GeomRefDesc& body) {
    const orusdk::Node* channel = graph ? graph->get_channel(Channel::boundary_sdf()) : nullptr;
    if (!body.isDataValid() || !channel || !ensureGeomRef(context, body, boundaryBodyRefKey))
        return false;
    // A body whose box has a diameter of 200 gets a band of 10, so the band follows the size of
    // the model.
    const double band = boundaryBodyBBox(context, body.getObjectPath()).diameter() / thinBandDivisor;
    const auto distance = addNode(
        context, *graph, Kind::ReferencedGeometrySDF,
        {{"geometry", orusdk::OruUuid::from_string(body.getUuid())}, {"thin band limit", band}}, NodeOrder::AddThenSet);
    return distance && chain(*graph, {distance.get(), channel});
}

// Serves both halves of the volume: `which` chooses the channel that the transform feeds. The
// rotation must already be in degrees, which is why callers pass it through `degreesOf`.
bool setCellMapping(OruModelContext& context, const oru::Vec3d& scaling, const oru::Vec3d& rotationDegrees,
                    const oru::Vec3d& translation, const std::string& which) {
    const std::shared_ptr<orusdk::FieldGraph> graph = context.isValid() ? context.volume->get_graph() : nullptr;
    if (!graph)
        return false;
    const auto mapping = addNode(context, *graph, Kind::TransformCoords,
                                 {{"scaling", scaling}, {"rotation", rotationDegrees}, {"translation", translation}});
    // Any other name gives a null channel and the result false; the mapping node is then already
    // in the graph, unconnected.
    const orusdk::Node* channel = which == voltexMapping    ? graph->get_channel(Channel::voltex_cellmapping())
                                  : which == latticeMapping ? graph->get_channel(Channel::lattice_cellmapping())
                                                            : nullptr;
    return mapping && channel && chain(*graph, {mapping.get(), channel});
}

bool setLatticeDensity(OruModelContext& context, const std::shared_ptr<orusdk::FieldGraph>& graph, double density) {
    const orusdk::Node* channel = graph ? graph->get_channel(Channel::lattice_density()) : nullptr;
    if (!channel)
        return false;
    // One constant gives the same density everywhere. `getLatticeDensityValue` reads it back by
    // this node kind and the key "value", so both must change together.
    const auto constant = addNode(context, *graph, Kind::ConstantScalar, {{"value", density}});
    return constant && chain(*graph, {constant.get(), channel});
}

// The attributes are tested in order and the first match wins: a shape with both a formula and
// custom geometry is built from its formula. A shape with none of the three is refused.
bool createLatticeCellShape(OruModelContext& context, BaseModelDesc& desc) {
    const std::shared_ptr<orusdk::FieldGraph> cells = context.isValid() ? context.volume->get_cellgraph() : nullptr;
    const orusdk::Node* channel = cells ? cells->get_channel(Channel::lattice_cellshape()) : nullptr;
    if (!channel)
        return false;
    UnitCellShape& shape = desc.getCellShape();
    if (shape.hasAttribute(UnitCellShape::ImplicitFormula))
        return createFormulaCell(context, *cells, *channel, shape);
    if (shape.hasAttribute(UnitCellShape::CustomGeometry))
        return createCustomGeometryCell(context, *cells, *channel, shape);
    if (shape.hasAttribute(UnitCellShape::BeamNetworkCell))
        return createBeamNetworkCell(context, *cells, *channel, desc);
    return false;
}

// Samples the distance on a grid of 11 x 11 x 11 = 1331 points over the geometry's box and maps
// the smallest value found to 1 and the largest to 0. The node is returned without being added to
// a graph.
std::shared_ptr<orusdk::Node> makeControlPointMapNode(OruModelContext& context, orusdk::ISDFAccess& geometry) {
    const orusdk::OruBBox<double> box = geometry.bounds();
    const orusdk::ISDFAccess::PointFunction distance = geometry.getSDF(std::nullopt);
    const oru::Vec3d& min = box.minP();
    const oru::Vec3d& max = box.maxP();
    double lo = distance(min), hi = lo;
    constexpr int steps = cellSamples - 1;
    // Runs from b down to a: between 0 and 10, step 0 gives 10, step 3 gives 7 and step 10 gives
    // 0. Both ends are sampled, and the direction does not matter for a minimum and maximum.
    auto between = [](double a, double b, int i) { return ((steps - i) * b + i * a) / double(steps); };
    for (int i = 0; i < cellSamples; ++i)
        for (int j = 0; j < cellSamples; ++j)
            for (int k = 0; k < cellSamples; ++k) {
                const double value =
                    distance({between(min[0], max[0], i), between(min[1], max[1], j), between(min[2], max[2], k)});
                // A sample that is not a number widens nothing.
                if (std::isnan(value))
                    continue;
                // The sample must stay the first argument here and in the next line. Should the
                // starting corner's distance be not a number, the comparison is false and the
                // first argument is returned, so the first valid sample replaces it.
                lo = std::min(value, lo);
                hi = std::max(value, hi);
            }
    auto node = orusdk::create_field_node(context.context.get(), Kind::ControlPointMapScalarToScalar);
    if (!node)
        return nullptr;
    orusdk::ControlPointMap<double> map;
    // Linear between the two points: with lo = 0 and hi = 5, a distance of 2 maps to 0.6.
    insertControlPoint(map, lo, 1.0, orusdk::InterpolationMode::Linear);
    insertControlPoint(map, hi, 0.0, orusdk::InterpolationMode::Linear);
    // `getCellShapeValueRange` looks the map up under this same key and takes its two parameters
    // as the cell's range.
    return node->node_properties().set("control point map", map) ? node : nullptr;
}

} // namespace ZaVF::GraphMutators
