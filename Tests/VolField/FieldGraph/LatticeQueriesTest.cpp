// What the lattice queries read back from a model's graphs: the constant density, the cell size per axis and the
// cell's sampled distance range.
#include "Tests/VolField/FieldGraph/ModelGraphFixture.h"
#include "VolField/Description/BaseModelDesc.h"

#include <gtest/gtest.h>

namespace {

using namespace ZaVF;
using Channel = orusdk::ChannelDescriptor;

class LatticeQueries : public Test::ModelGraph {
protected:
    LatticeQueries() : m_cubePath(addBlock({0, 0, 0}, {20, 20, 20})) { useModelOn(m_cubePath); }

    BaseModelDesc lattice(const char* cell, double density) const {
        return BaseModelDesc(GeomRefDesc(m_cubePath, "", ""), UnitCellShape::objectById(cell), density, {5, 5, 5}, {},
                             {}, BaseModelDesc::CellDimensions);
    }
    std::array<double, 3> cellSize() {
        // Starts at -1, which is no possible size, so an axis the query leaves unwritten shows in
        // the comparison.
        std::array<double, 3> size{-1, -1, -1};
        EXPECT_TRUE(GraphMutators::getLatticeCellSize(m_context, size.data()));
        return size;
    }
    /// A map of these points feeding the cell shape, in front of what fed it.
    void feedCellShapeWith(const std::vector<double>& parameters) {
        orusdk::FieldGraph& cells = *m_context.volume->get_cellgraph();
        auto map =
            orusdk::create_field_node(m_context.context.get(), FieldNodeCatalogue::ControlPointMapScalarToScalar);
        orusdk::ControlPointMap<double> points;
        // Each point gets the same value, 1.0, because the tests look only at the parameters the
        // range is read from.
        for (const double parameter : parameters)
            GraphMutators::insertControlPoint(points, parameter, 1.0, orusdk::InterpolationMode::Linear);
        // A failed ASSERT leaves only this helper and not the test that called it; the test then
        // goes on with the cell shape it had.
        ASSERT_TRUE(map->node_properties().set("control point map", points));
        ASSERT_TRUE(cells.add_node(map).ok());
        ASSERT_TRUE(GraphMutators::addConnector(cells, *map, *cells.get_channel(Channel::lattice_cellshape())).ok());
    }

    Zo::ObjectPath m_cubePath;
};

TEST_F(LatticeQueries, ReadTheConstantDensityOnlyWhileItFeedsTheChannelItself) {
    double density = -1;
    EXPECT_FALSE(GraphMutators::getLatticeDensityValue(m_context, density)) << "no lattice yet";
    BaseModelDesc desc = lattice("UnitCellShapeGyroid", 0.35);
    ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, desc));
    ASSERT_TRUE(GraphMutators::getLatticeDensityValue(m_context, density));
    EXPECT_EQ(density, 0.35);

    // The constant 0.35 stays in the graph but now feeds the operator, and the operator feeds the
    // channel. The query looks only at the channel's direct feeder, so it finds no constant there.
    ASSERT_TRUE(GraphMutators::insertBinaryOperator(m_context, m_context.volume->get_graph(), "maximum", constant(0.5),
                                                    &channel(Channel::lattice_density())));
    // Reset so that the check below can tell that a failed query leaves the caller's value alone.
    density = -1;
    EXPECT_FALSE(GraphMutators::getLatticeDensityValue(m_context, density)) << "an operator stands in front of it";
    EXPECT_EQ(density, -1);
    OruModelContext invalid;
    EXPECT_FALSE(GraphMutators::getLatticeDensityValue(invalid, density));
}

TEST_F(LatticeQueries, ReadTheCellSizeFromTheMappingWhateverItsTurn) {
    EXPECT_EQ(cellSize(), (std::array<double, 3>{1, 1, 1})) << "an unfed mapping is no transform";
    const OruModelContext empty = m_context;
    for (const oru::Vec3d& turn : {oru::Vec3d{0, 0, 0}, oru::Vec3d{30, 40, 50}, oru::Vec3d{90, 0, -120}}) {
        SCOPED_TRACE(turn.x);
        m_context = empty.clone();
        // Rows of the model-to-cell matrix of lengths 0.5, 0.25 and 0.2.
        ASSERT_TRUE(
            GraphMutators::setCellMapping(m_context, {2, 4, 5}, turn, {7, 8, 9}, GraphMutators::latticeMapping));
        const std::array<double, 3> size = cellSize();
        // The mapping goes from model to cell, so its rows are the turned axes divided by the cell
        // size: a size of 4 gives a row of length 0.25, and 1 / 0.25 gives 4 back. A turn keeps
        // the length of a row and the move is not part of it, so all three turns must give the
        // same sizes.
        EXPECT_NEAR(size[0], 2, 1e-12);
        EXPECT_NEAR(size[1], 4, 1e-12);
        EXPECT_NEAR(size[2], 5, 1e-12);
    }
}

TEST_F(LatticeQueries, TakeACellOfOneUnitWhereTheMappingIsNoTransform) {
    auto formula = orusdk::create_field_node(m_context.context.get(), FieldNodeCatalogue::FunctionVectorToVector);
    // The formula does scale, but the query reads sizes only from a transform, so the doubling of
    // x is not seen and each axis counts as 1.
    ASSERT_TRUE(formula->node_properties().set("x", "2*x"));
    ASSERT_TRUE(volumeGraph().add_node(formula).ok());
    ASSERT_TRUE(GraphMutators::addConnector(volumeGraph(), *formula, channel(Channel::lattice_cellmapping())).ok());
    EXPECT_EQ(cellSize(), (std::array<double, 3>{1, 1, 1}));

    OruModelContext withoutGraphs = m_context;
    // Only the copy's pointer is replaced, so m_context keeps its volume and its graphs.
    withoutGraphs.volume = std::make_shared<orusdk::TexturedLatticeVolume>(
        m_context.context.get(), orusdk::OruVolume::Graphs{}, orusdk::OruUuid());
    double size[3] = {-1, -1, -1};
    EXPECT_FALSE(GraphMutators::getLatticeCellSize(withoutGraphs, size));
    EXPECT_EQ(size[0], 1.0) << "set before the graph is looked for";
}

TEST_F(LatticeQueries, ReadTheSampledRangeOfABeamCellAndOfNoFormulaCell) {
    std::pair<double, double> range{-1, -1};
    BaseModelDesc gyroid = lattice("UnitCellShapeGyroid", 0.4);
    // The gyroid goes into a clone so that m_context is still without a lattice when the beam cell
    // is built in it below.
    OruModelContext formula = m_context.clone();
    ASSERT_TRUE(GraphMutators::createBaseLattice(formula, gyroid));
    EXPECT_FALSE(GraphMutators::getCellShapeValueRange(formula, range));

    BaseModelDesc cross = lattice("UnitCellShapeBNCross", 0.4);
    ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, cross));
    ASSERT_TRUE(GraphMutators::getCellShapeValueRange(m_context, range));
    EXPECT_NEAR(range.first, 0.0, 1e-12) << "the centre, where the beams cross";
    // From the corner (0, 0, 0) to the beam along x through the centre, at y = z = 0.5, it is
    // sqrt(0.25 + 0.25), about 0.7071.
    EXPECT_NEAR(range.second, std::sqrt(0.5), 1e-6) << "a corner, half a face's diagonal from the nearest beam";
}

TEST_F(LatticeQueries, FindNoRangeInAMapOfOnePoint) {
    feedCellShapeWith({0.25});
    std::pair<double, double> range{-1, -1};
    // One point spans no range, so the query fails and leaves the pair untouched.
    EXPECT_FALSE(GraphMutators::getCellShapeValueRange(m_context, range));
    EXPECT_EQ(range.first, -1);
}

TEST_F(LatticeQueries, GiveTheRangeOfTwoPointsInOrder) {
    // Given from high to low on purpose: the result has to be the least and the greatest
    // parameter, whatever the order they came in.
    feedCellShapeWith({0.7, -0.2});
    std::pair<double, double> range;
    ASSERT_TRUE(GraphMutators::getCellShapeValueRange(m_context, range));
    EXPECT_EQ(range, (std::pair<double, double>{-0.2, 0.7}));
}

} // namespace
