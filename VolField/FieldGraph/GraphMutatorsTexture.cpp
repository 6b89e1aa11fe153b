// Texture construction: a texture description becomes the texture half of the volume. The cell graph holds the
// pattern's noise, shaped never to be negative; the volume graph holds the texture density, 1 within the depth of the
// textured faces and falling to 0 a little beyond it, and the mapping into the texture's cells.
#include "VolField/FieldGraph/NodeRecipe.h"

namespace ZaVF::GraphMutators {
namespace {

namespace Kind = FieldNodeCatalogue;
using Channel = orusdk::ChannelDescriptor;

/// The width of every falloff of a texture, and the band kept beyond its depth.
constexpr double falloffWidth = 0.1;
/// How deep the grooves of leather are: the peak of the falloff from its cells' borders.
constexpr double leatherGrooveDepth = 0.1;
/// The distance to the textured faces is to surfaces and curves alike: never signed.
constexpr int unsignedDistance = 1;
/// Negative noise would raise the surface out of the body: it carves nothing instead.
constexpr const char* nonNegative = "max(0,x)";

/// A noise cell in the cell graph with the cell settings, then `more`, which may override them.
std::shared_ptr<orusdk::Node> addNoiseCell(const OruModelContext& context, orusdk::FieldGraph& cells,
                                           const orusdk::NodeDescription& kind, const TextureDesc::CellDesc& cell,
                                           std::initializer_list<Property> more) {
    std::shared_ptr<orusdk::Node> node = addNode(context, cells, kind, {}, NodeOrder::AddThenSet);
    return node && setNoiseCellProperties(node, cell) && setProperties(*node, more) ? node : nullptr;
}

/// Leather: grooves along the borders of Voronoi cells, where the nearest and the second nearest point are about as
/// far. The second nearest keeps the cell's fractal depth, the nearest takes one octave.
std::shared_ptr<orusdk::Node> addLeather(const OruModelContext& context, orusdk::FieldGraph& cells,
                                         const TextureDesc::CellDesc& cell) {
    const auto second =
        addNoiseCell(context, cells, Kind::VoronoiNoiseCell, cell,
                     {{"FNumber", 2}, {"Persistence", cell.persistence.value()}, {"Manhattan", cell.isManhattan}});
    const auto nearest = second ? addNoiseCell(context, cells, Kind::VoronoiNoiseCell, cell,
                                               {{"FNumber", 1},
                                                {"Persistence", cell.persistence.value()},
                                                {"Manhattan", cell.isManhattan},
                                                {"FractalDepth", 1}})
                                : nullptr;
    const auto gap = nearest ? addNode(context, cells, Kind::BinaryOperatorScalar, {{"op", "subtract"}}) : nullptr;
    if (!gap || !addConnector(cells, *second, *gap, 0, 0).ok() || !addConnector(cells, *nearest, *gap, 0, 1).ok())
        return nullptr;
    const auto grooves =
        addNode(context, cells, Kind::FalloffMapping, {{"range", falloffWidth}, {"peak density", leatherGrooveDepth}},
                NodeOrder::AddThenSet);
    return grooves && chain(cells, {gap.get(), grooves.get()}) ? grooves : nullptr;
}

/// The pattern's noise in the cell graph, in `noise`. Only Perlin (0), Voronoi (1) and leather have one: any other
/// pattern leaves `noise` empty and answers true, and the texture then fails where its noise would be connected.
bool addPatternNoise(const OruModelContext& context, orusdk::FieldGraph& cells, const TextureDesc& desc,
                     std::shared_ptr<orusdk::Node>& noise) {
    const TextureDesc::CellDesc& cell = desc.getCellDesc();
    switch (int(desc.getPattern())) {
    case 0: noise = addNoiseCell(context, cells, Kind::PerlinNoiseCell, cell, {}); break;
    case 1:
        noise = addNoiseCell(context, cells, Kind::VoronoiNoiseCell, cell,
                             {{"FNumber", cell.fNumber.value()},
                              {"Persistence", cell.persistence.value()},
                              {"Manhattan", cell.isManhattan}});
        break;
    case TextureDesc::Leather: noise = addLeather(context, cells, cell); break;
    default: return true;
    }
    return noise != nullptr;
}

/// The texture density: 1 within the depth of the textured faces, falling to 0 over the falloff's width beyond it.
bool addFaceDensity(OruModelContext& context, orusdk::FieldGraph& graph, TextureDesc& desc) {
    std::shared_ptr<orusdk::ConcreteSDFGroup> faces;
    if (!addGeomRefsToSDFGroup(context, desc.getFaces(), faces, AllRefKinds) || !faces || faces->get_uuid().is_nil())
        return false;
    const orusdk::Node* channel = graph.get_channel(Channel::voltex_density());
    // The faces are placed by their occurrences, the volume by that of the model's component.
    const orusdk::OruUuid placement = context.refStore->ensureRefFromObjectPath(context.parentComponentPath, 0);
    const double depth = desc.getDepth().value();
    const auto distance = addNode(context, graph, Kind::ReferencedGeometrySDF,
                                  {{"geometry", faces->get_uuid()},
                                   {"thin band limit", depth + falloffWidth},
                                   {"distance type", unsignedDistance},
                                   {"target tfm ref", placement}},
                                  NodeOrder::AddThenSet);
    const auto density =
        distance ? addNode(context, graph, Kind::FalloffMapping,
                           {{"peak density", 1.0}, {"offset", depth}, {"range", falloffWidth}}, NodeOrder::AddThenSet)
                 : nullptr;
    return density && chain(graph, {distance.get(), density.get(), channel});
}

} // namespace

bool createTexture(OruModelContext& context, TextureDesc& desc) {
    if (!context.isValid() || !context.volume->get_graph())
        return false;
    orusdk::TexturedLatticeVolume& volume = *context.volume;
    if (!switchOnHalf(context, VolumeHalf::Texture, desc.getBoundaryBodyDesc()))
        return false;
    if (!setCellMapping(context, valuesOf(desc.getScale()), degreesOf(desc.getRotation()),
                        valuesOf(desc.getTranslation()), voltexMapping))
        return false;

    const std::shared_ptr<orusdk::FieldGraph> cells = volume.get_cellgraph();
    const orusdk::Node* cellShape = cells ? cells->get_channel(Channel::voltex_cellshape()) : nullptr;
    std::shared_ptr<orusdk::Node> noise;
    if (!cellShape || !addPatternNoise(context, *cells, desc, noise))
        return false;
    const auto shaped =
        addNode(context, *cells, Kind::FunctionScalarToScalar, {{"function", nonNegative}}, NodeOrder::AddThenSet);
    if (!shaped || !chain(*cells, {noise.get(), shaped.get(), cellShape}))
        return false;
    return addFaceDensity(context, *volume.get_graph(), desc);
}

bool setNoiseCellProperties(std::shared_ptr<orusdk::Node>& node, const TextureDesc::CellDesc& cell) {
    return node && setProperties(*node, {{"AmplitudeScalar", cell.amplitudeScalar.value()},
                                         {"FractalDepth", cell.fractalDepth.value()},
                                         {"CountX", cell.countXYZ[0].value()},
                                         {"CountY", cell.countXYZ[1].value()},
                                         {"CountZ", cell.countXYZ[2].value()},
                                         {"Seed", cell.seed.value()}});
}

} // namespace ZaVF::GraphMutators
