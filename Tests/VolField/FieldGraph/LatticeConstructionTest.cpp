// A lattice description on a cube body becomes graphs whose solid is where the cell formula says.
#include "Tests/VolField/FieldGraph/ModelGraphFixture.h"
#include "VolField/Description/BaseModelDesc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using namespace ZaVF;
using Channel = orusdk::ChannelDescriptor;
constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2 * pi;

/// A cube from 0 to 20 in the bracket, the model's body in place of the block.
class LatticeOnCube : public Test::ModelGraph {
protected:
    // The base constructor has already put a model on the fixture's own body; useModelOn replaces
    // both m_model and m_context, so every test works on the cube's volume.
    LatticeOnCube() : m_cubePath(addBlock({0, 0, 0}, {20, 20, 20})) { useModelOn(m_cubePath); }

    BaseModelDesc lattice(const std::string& cell, double density, const ParameterTriple& scale,
                          const ParameterTriple& rotation = {}, const ParameterTriple& translation = {}) const {
        return BaseModelDesc(GeomRefDesc(m_cubePath, "", ""), UnitCellShape::objectById(cell), density, scale, rotation,
                             translation, BaseModelDesc::CellDimensions);
    }

    /// Whether each point is in the solid, by the sign of the volume's field.
    std::vector<bool> solidAt(const std::vector<oru::Vec3f>& points) {
        const auto [outcome, field] = m_context.volume->get_field();
        EXPECT_TRUE(outcome.ok()) << outcome.reason();
        // Filled with NaN so that a missing field still gives one value per point: NaN < 0 is
        // false, each point then counts as outside, and callers may index the result by point.
        std::vector<float> values(points.size(), NAN);
        if (field)
            field->evaluate(points, values);
        std::vector<bool> solid;
        for (const float value : values)
            solid.push_back(value < 0);
        return solid;
    }

    Zo::ObjectPath m_cubePath;
};

/// Points of a grid strictly inside the cube, clear of its faces.
std::vector<oru::Vec3f> interiorGrid() {
    std::vector<oru::Vec3f> points;
    // Each axis runs from 0.6 to 0.6 + 0.8 * 23 = 19.0, 13824 points in all, in the same order on
    // each call.
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j)
            for (int k = 0; k < 24; ++k)
                points.push_back({0.6f + 0.8f * i, 0.6f + 0.8f * j, 0.6f + 0.8f * k});
    return points;
}

// The three products add up to between -1.5 and 1.5, so a third of the sum plus 0.5 lies between 0
// and 1 and can be held against a density. At the origin each sine is 0 and the result is 0.5; at
// (0.125, 0.125, 0.125) each product is 0.5 and the result is 1 to within rounding.
double gyroid(const RkGePoint3d& c) {
    return (std::sin(c.x * twoPi) * std::cos(c.y * twoPi) + std::sin(c.y * twoPi) * std::cos(c.z * twoPi) +
            std::sin(c.z * twoPi) * std::cos(c.x * twoPi)) *
               0.333333333 +
           0.5;
}

// Runs from 0 at the cell's corners, where the cosines add up to 3 and the quotient is 6 / 6, to 1
// at its centre, where they add up to -3. The solid therefore gathers round the centre.
double schwarzP(const RkGePoint3d& c) {
    return 1 - (std::cos(c.x * twoPi) + std::cos(c.y * twoPi) + std::cos(c.z * twoPi) + 3.0) / 6.0;
}

struct LatticeCase {
    const char* name;
    const char* cell;
    std::function<double(const RkGePoint3d&)> formula;
    double density;
    std::array<double, 3> scale;
    std::array<double, 3> rotation; ///< radians
    std::array<double, 3> translation;
};

/// Into cell space as the cell mapping takes a point: the inverse of T Rx Ry Rz S, by hand.
RkGePoint3d cellPoint(const LatticeCase& lattice, const oru::Vec3f& p) {
    // The order matters because turns about different axes do not commute: the move is undone
    // first, then the turns about x, y and z, and the division by the cell size comes last. With
    // cells of 5 and no turn or move, (6, 7, 8) becomes (1.2, 1.4, 1.6).
    RkGePoint3d q{p[0] - lattice.translation[0], p[1] - lattice.translation[1], p[2] - lattice.translation[2]};
    q = RkGeMatrix3d::rotation(-lattice.rotation[0], {1, 0, 0}) * q;
    q = RkGeMatrix3d::rotation(-lattice.rotation[1], {0, 1, 0}) * q;
    q = RkGeMatrix3d::rotation(-lattice.rotation[2], {0, 0, 1}) * q;
    return {q.x / lattice.scale[0], q.y / lattice.scale[1], q.z / lattice.scale[2]};
}

TEST_F(LatticeOnCube, IsSolidWhereTheCellFormulaExceedsOneLessTheDensity) {
    // The second case gives each axis its own cell size and move, so a swapped axis or a wrong
    // order of the steps would show; the equal sizes of the others could hide it.
    const LatticeCase cases[] = {
        {"gyroid of 5 mm cells", "UnitCellShapeGyroid", gyroid, 0.4, {5, 5, 5}, {}, {}},
        {"gyroid stretched, turned and moved",
         "UnitCellShapeGyroid",
         gyroid,
         0.4,
         {4, 5, 8},
         {pi / 2, 0, pi / 6},
         {1, 2, 3}},
        {"Schwarz P at density 0.3", "UnitCellShapeSchwarzP", schwarzP, 0.3, {10, 10, 10}, {}, {}},
    };
    const std::vector<oru::Vec3f> points = interiorGrid();
    const OruModelContext empty = m_context;
    for (const LatticeCase& cell : cases) {
        SCOPED_TRACE(cell.name);
        // Each case starts from a clone without a lattice, so the nodes of one case are not there
        // when the next is built.
        m_context = empty.clone();

        auto triple = [](const std::array<double, 3>& values) {
            return ParameterTriple{values[0], values[1], values[2]};
        };
        BaseModelDesc desc =
            lattice(cell.cell, cell.density, triple(cell.scale), triple(cell.rotation), triple(cell.translation));
        ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, desc));
        EXPECT_TRUE(m_context.volume->lattice_enabled());
        EXPECT_FALSE(m_context.volume->voltex_enabled());

        const std::vector<bool> solid = solidAt(points);
        std::size_t inside = 0, expected = 0, disagreeing = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // A density of 0.4 puts the threshold at 0.6 and one of 0.3 puts it at 0.7: the denser
            // the lattice, the more of the cell is solid.
            const bool byFormula = cell.formula(cellPoint(cell, points[i])) > 1 - cell.density;
            inside += solid[i];
            expected += byFormula;
            // Counted point by point, because errors in both directions could cancel out in the
            // two shares.
            disagreeing += solid[i] != byFormula;
        }
        const double share = double(inside) / double(points.size());
        // 0.003 of 13824 points leaves room for 41 that differ.
        EXPECT_NEAR(share, double(expected) / double(points.size()), 0.003);
        // Without these limits a field and a formula that were both empty everywhere, or both
        // solid, would pass.
        EXPECT_GT(share, 0.05);
        EXPECT_LT(share, 0.95);
        EXPECT_LT(double(disagreeing) / double(points.size()), 0.003) << "only points on the surface may differ";
    }
}

TEST_F(LatticeOnCube, IsEmptyOutsideTheBodyAndBoundedByItsBox) {
    // At density 1.0 the formula's threshold is 0, so the cell leaves almost no gaps and the
    // body's boundary decides. The centre (10, 10, 10) is the cell point (2, 2, 2), where the
    // formula gives 0.5.
    BaseModelDesc desc = lattice("UnitCellShapeGyroid", 1.0, {5, 5, 5});
    ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, desc));
    EXPECT_EQ(solidAt({{10, 10, 10}, {25, 10, 10}, {10, -3, 10}, {10, 10, 21}}),
              (std::vector<bool>{true, false, false, false}));
    const orusdk::OruBBox<double>& bounds = m_context.volume->get_bounds();
    EXPECT_EQ(bounds.minP(), (oru::Vec3d{0, 0, 0}));
    EXPECT_EQ(bounds.maxP(), (oru::Vec3d{20, 20, 20}));
    // The diagonal is about 34.64 and a twentieth of it about 1.73. The point at x = 50 is 30 away
    // and reads this limit instead; the one at z = 19.5 lies within the band and reads its true
    // distance.
    const double band = std::sqrt(3.0) * 20 / 20.0;
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {50, 10, 10}), band, 1e-5) << "a twentieth of the box's diameter";
    EXPECT_NEAR(valueAt(Channel::boundary_sdf(), {10, 10, 19.5}), -0.5, 1e-5);
    EXPECT_FALSE(desc.getBoundaryBodyDesc().getUuid().empty()) << "the registration is written back";
    EXPECT_TRUE(m_context.refStore->checkRefExists(orusdk::OruUuid::from_string(desc.getBoundaryBodyDesc().getUuid())));
}

TEST_F(LatticeOnCube, EveryBoundaryBodyIsFiledUnderTheOneBoundaryKey) {
    GeomRefDesc cube(m_cubePath, "", ""), mesh(view().meshBodyPath(), "", "");
    const auto graph = m_context.volume->get_graph();
    // The cube has to be filed first, so that the second call meets a key already in use, keeps
    // its id and changes what it refers to. That call works on another volume's graph, so the id
    // is carried over by the context and not by the graph.
    ASSERT_TRUE(GraphMutators::addBoundarySDF(m_context, graph, cube));
    ASSERT_TRUE(GraphMutators::addBoundarySDF(
        m_context, orusdk::prepare_clean_textured_lattice_volume(m_context.context.get(), false)->get_graph(), mesh));
    EXPECT_EQ(mesh.getUuid(), cube.getUuid());
    EXPECT_EQ(m_context.refStore->getRefKeyFromUuid(orusdk::OruUuid::from_string(mesh.getUuid())),
              GraphMutators::boundaryBodyRefKey);
    const auto field = std::dynamic_pointer_cast<orusdk::ObservableReferenceSDF>(
        m_context.refStore->getRef(orusdk::OruUuid::from_string(mesh.getUuid())));
    ASSERT_TRUE(field);
    // The point lies 2 inside the mesh body but 32 above the cube, so the sign alone tells which
    // body the reference holds.
    EXPECT_NEAR(field->geom()->getSDF(std::nullopt)({2, 2, 52}), -2, 1e-4) << "the key now names the mesh body";
}

TEST_F(LatticeOnCube, AModelWithATextureKeepsItsBoundaryAndItsTexture) {
    orusdk::FieldGraph& graph = volumeGraph();
    // This feed is what createBaseLattice finds of a texture, so it has to come first; with it in
    // place the boundary channel is left as it was and the description gets no id.
    ASSERT_TRUE(GraphMutators::addConnector(graph, *constant(0.5), channel(Channel::voltex_density())).ok());
    BaseModelDesc desc = lattice("UnitCellShapeGyroid", 0.4, {5, 5, 5});
    ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, desc));
    EXPECT_TRUE(m_context.volume->voltex_enabled());
    EXPECT_FALSE(graph.is_channel_fed(Channel::boundary_sdf())) << "the texture's boundary, here none, stays";
    EXPECT_TRUE(desc.getBoundaryBodyDesc().getUuid().empty());
}

TEST_F(LatticeOnCube, AMappingChannelIsNamedExactly) {
    // Counted beforehand because a failed call still leaves its mapping node in the graph: a
    // return of false does not mean that nothing changed.
    const std::size_t nodes = volumeGraph().get_nodes().size();
    EXPECT_FALSE(GraphMutators::setCellMapping(m_context, {1, 1, 1}, {}, {}, "Lattice"));
    EXPECT_EQ(volumeGraph().get_nodes().size(), nodes + 1) << "the mapping stays, unconnected";
    EXPECT_FALSE(volumeGraph().is_channel_fed(Channel::lattice_cellmapping()));
    EXPECT_TRUE(GraphMutators::setCellMapping(m_context, {1, 1, 1}, {}, {}, GraphMutators::voltexMapping));
    EXPECT_TRUE(volumeGraph().is_channel_fed(Channel::voltex_cellmapping()));
}

TEST_F(LatticeOnCube, ACustomCellWithoutGeometryFeedsNothing) {
    BaseModelDesc desc = lattice("UnitCellShapeGyroid", 0.4, {5, 5, 5});
    // The gyroid is only a start and is replaced here. With no bodies in the list the lattice is
    // still created and reports success, so only the unfed channel shows that the cell has no
    // shape.
    desc.setCellShape(UnitCellShape(std::vector<GeomRefDesc>{}, UnitCellShape::CustomGeometry));
    ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, desc));
    EXPECT_FALSE(m_context.volume->get_cellgraph()->is_channel_fed(Channel::lattice_cellshape()));
}

TEST_F(LatticeOnCube, AnotherBodyAsACustomCellIsStretchedOntoTheUnitCell) {
    BaseModelDesc desc = lattice("UnitCellShapeGyroid", 0.4, {5, 5, 5});
    desc.setCellShape(UnitCellShape(std::vector<GeomRefDesc>{GeomRefDesc(view().meshBodyPath(), "", "")},
                                    UnitCellShape::CustomGeometry));
    ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, desc));
    const auto [outcome, cell] = m_context.volume->get_evaluator(Channel::lattice_cellshape());
    ASSERT_TRUE(outcome.ok()) << outcome.reason();
    // The mesh cube fills the unit cell: deepest at the centre, least at the corners.
    EXPECT_NEAR(cell->evaluate_4d({0.5, 0.5, 0.5})[0], 1.0, 1e-3);
    EXPECT_NEAR(cell->evaluate_4d({0, 0, 0})[0], 0.0, 1e-3);
    EXPECT_GT(cell->evaluate_4d({0.5, 0.5, 0.2})[0], cell->evaluate_4d({0.5, 0.5, 0.1})[0]);
}

TEST_F(LatticeOnCube, APlanarBeamCellIsTheSameAtEveryHeight) {
    BaseModelDesc desc = lattice("UnitCellShapeBN2DXCell", 0.3, {5, 5, 5});
    ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, desc));
    const auto [outcome, cell] = m_context.volume->get_evaluator(Channel::lattice_cellshape());
    ASSERT_TRUE(outcome.ok()) << outcome.reason();
    // Exact equality is asked for because the height should not enter the value at all.
    for (const oru::Vec3d& point : {oru::Vec3d{0.3, 0.1, 0}, oru::Vec3d{0.5, 0.5, 0}, oru::Vec3d{0.9, 0.2, 0}})
        EXPECT_EQ(cell->evaluate_4d(point)[0], cell->evaluate_4d({point[0], point[1], 0.7})[0]);
    EXPECT_GT(cell->evaluate_4d({0.5, 0.5, 0.3})[0], cell->evaluate_4d({0.5, 0.1, 0.3})[0])
        << "the crossing of the beams is nearer the material than a point between them";
}

TEST_F(LatticeOnCube, ALatticeModelMeasuresTheSameAfterSaveAndOpen) {
    BaseModelDesc desc = lattice("UnitCellShapeGyroid", 0.4, {4, 5, 8}, {0.3, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, desc));
    // createBaseLattice was given the context alone, so the model is told of the change before its
    // field is read and the assembly reopened.
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    const std::vector<oru::Vec3f> points = interiorGrid();
    auto fieldOf = [&](const VolFieldModel& model) {
        // NaN is unequal to itself, so if the field were missing both before and after, comparing
        // the two vectors would still fail.
        std::vector<float> values(points.size(), NAN);
        const auto [outcome, field] = model.getOruVolume()->get_field();
        EXPECT_TRUE(outcome.ok()) << outcome.reason();
        if (field)
            field->evaluate(points, values);
        return values;
    };
    const std::vector<float> before = fieldOf(*m_model);

    auto opened = reopen();
    View parts = viewOf(*opened);
    const auto model = VolFieldModel::getVolFieldModelForBody(parts.bracket->bodies()->allBodies().back());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Lattice);
    EXPECT_EQ(fieldOf(*model), before) << "to the bit";
}

/// A field over the box from 0 to 2 given by a function.
class FieldOfFunction final : public orusdk::ISDFAccess {
public:
    explicit FieldOfFunction(PointFunction function) : m_function(std::move(function)) {}
    int dimensions() const override { return 3; }
    orusdk::OruBBox<double> bounds() override { return {0, 0, 0, 2, 2, 2}; }
    PointFunction getSDF(std::optional<orusdk::OruInterval<1>> /*range*/) override { return m_function; }

private:
    PointFunction m_function;
};

TEST_F(LatticeOnCube, ACellMapRunsFromTheNearestSampleToTheFarthest) {
    // The map is returned by value, since the field and the node are local. A null node gives an
    // empty map, so the callers' size checks fail and no null pointer is followed.
    auto mapOf = [&](orusdk::ISDFAccess::PointFunction function) {
        FieldOfFunction field(std::move(function));
        const auto node = GraphMutators::makeControlPointMapNode(m_context, field);
        EXPECT_TRUE(node);
        return node ? std::get<orusdk::ControlPointMap<double>>(node->node_properties().get("control point map"))
                    : orusdk::ControlPointMap<double>();
    };
    // Over the box this is least at the origin, 0 + 0 - 1 = -1, and greatest where x and z are 2,
    // 2 + 4 - 1 = 5.
    const auto sloped = mapOf([](const oru::Vec3d& p) { return p[0] + 2 * p[2] - 1; });
    ASSERT_EQ(sloped.points.size(), 2u);
    EXPECT_EQ(sloped.points[0].parameter, -1.0);
    EXPECT_EQ(sloped.points[0].value, 1.0) << "the nearest is the core of the material";
    EXPECT_EQ(sloped.points[1].parameter, 5.0);
    EXPECT_EQ(sloped.points[1].value, 0.0);

    // The cut at 1.5 falls between two samples, so the farthest number left is the one at y = 1.4.
    const auto holed = mapOf([](const oru::Vec3d& p) { return p[1] > 1.5 ? NAN : p[1]; });
    ASSERT_EQ(holed.points.size(), 2u);
    EXPECT_EQ(holed.points[1].parameter, 1.4) << "samples that are not numbers widen nothing";

    EXPECT_EQ(mapOf([](const oru::Vec3d&) { return 0.25; }).points.size(), 1u) << "a constant has one point";
}

struct BeamScaling {
    BaseModelDesc::ScalingMode mode;
    std::array<double, 3> scale;
    oru::Vec3d network;
};

TEST_F(LatticeOnCube, ABeamCellIsScaledToItsLargestAxisOnlyWhenAskedTo) {
    // Relative to the largest size, 4, the sizes become 2/4, 3/4 and 4/4. With CellDimensions the
    // network keeps a scaling of 1 whatever the sizes.
    const BeamScaling cases[] = {
        {BaseModelDesc::RelativeToLargestScale, {2, 3, 4}, {0.5, 0.75, 1.0}},
        {BaseModelDesc::CellDimensions, {2, 3, 4}, {1, 1, 1}},
    };
    for (const BeamScaling& scaling : cases) {
        BaseModelDesc desc =
            lattice("UnitCellShapeBNXCell", 0.3, {scaling.scale[0], scaling.scale[1], scaling.scale[2]});
        desc.setScalingMode(scaling.mode);
        OruModelContext context = m_context.clone();
        ASSERT_TRUE(GraphMutators::createBaseLattice(context, desc));
        std::shared_ptr<orusdk::ConcreteBeamNetworkSDF> network;
        // The network is reached through the node whose "geometry" property holds an id, and that
        // id is looked up in the clone's own context, where the lattice was built. The cast gives
        // null for another kind of geometry.
        for (orusdk::Node* node : context.volume->get_cellgraph()->get_nodes())
            if (const auto* uuid = std::get_if<orusdk::OruUuid>(&node->node_properties().get("geometry")))
                network =
                    std::dynamic_pointer_cast<orusdk::ConcreteBeamNetworkSDF>(context.context->find_reference(*uuid));
        ASSERT_TRUE(network);
        EXPECT_EQ(network->scaling(), scaling.network);
    }
}

} // namespace
