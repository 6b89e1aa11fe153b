// A texture description on a cube body becomes a noise in the cell graph and a density near the textured faces, which
// carve the body there and nowhere else.
#include "Tests/VolField/FieldGraph/ModelGraphFixture.h"
#include "VolField/Description/BaseModelDesc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace ZaVF;
using Channel = orusdk::ChannelDescriptor;
namespace Kind = FieldNodeCatalogue;
using Test::feederOf;
using Test::nodesOfKind;
constexpr double pi = std::numbers::pi;
constexpr double side = 20;

/// The nodes of the kind in the graph, in the order they were added.
template <class T>
T property(const orusdk::Node& node, std::string_view key) {
    // The stored type has to be exactly T, since get_if converts nothing: a double asked for as an
    // int gives null. That is recorded as a failure under the key, and a default value is returned
    // so that the test can go on.
    const auto* value = std::get_if<T>(&node.node_properties().get(key));
    EXPECT_TRUE(value) << key;
    return value ? *value : T();
}

/// A 20 mm cube whose top face, at z = 20, is the one to texture.
class TextureOnCube : public Test::ModelGraph {
protected:
    // makeCubeModel has to run before faceThrough, which needs the cube's path and the context of
    // the cube's model. Members are initialised in the order they are declared, so m_cube must
    // stay declared ahead of m_top.
    TextureOnCube() : m_cube(makeCubeModel(side)), m_top(faceThrough(m_cube, {10, 10, side})) {}

    // The pattern is a plain number, cast here, so that tests can also pass values for which no
    // noise is built, such as -1.
    TextureDesc texture(int pattern, double depth = 1.0) const {
        TextureDesc desc(GeomRefDesc(m_cube, "", ""), {GeomRefDesc(m_top, "", "")},
                         TextureDesc::TexturePattern(pattern), depth, {5, 5, 5}, {}, {});
        return desc;
    }

    orusdk::FieldGraph& cellGraph() { return *m_context.volume->get_cellgraph(); }

    /// The volume's field, negative inside.
    double fieldAt(const oru::Vec3d& point) {
        const auto [outcome, field] = m_context.volume->get_field();
        EXPECT_TRUE(outcome.ok()) << outcome.reason();
        // NaN fails the comparisons made with it, so a missing field cannot pass as a distance.
        return field ? field->evaluate_4d(point)[0] : NAN;
    }

    Zo::ObjectPath m_cube;
    Zo::ObjectPath m_top;
};

TEST_F(TextureOnCube, OnABodyWithoutALatticeStandsAloneOnTheBodysDistance) {
    // faceThrough returns an empty path when it finds no face, and the texture would then have
    // nothing to lie on.
    ASSERT_FALSE(m_top.empty());
    TextureDesc desc = texture(0);
    ASSERT_TRUE(GraphMutators::createTexture(m_context, desc));
    EXPECT_TRUE(m_context.volume->voltex_enabled());
    EXPECT_FALSE(m_context.volume->lattice_enabled());
    // With no lattice to provide a boundary, the texture has to feed this channel itself, and it
    // takes the volume's bounds from the body.
    EXPECT_TRUE(volumeGraph().is_channel_fed(Channel::boundary_sdf()));
    EXPECT_EQ(m_context.volume->get_bounds().minP(), (oru::Vec3d{0, 0, 0}));
    EXPECT_EQ(m_context.volume->get_bounds().maxP(), (oru::Vec3d{side, side, side}));
    EXPECT_FALSE(desc.getBoundaryBodyDesc().getUuid().empty()) << "the registration is written back";

    // The density is 1 within the depth of the top face, falls off over 0.1 beyond it, and is 0 elsewhere.
    EXPECT_NEAR(valueAt(Channel::voltex_density(), {10, 10, side}), 1.0, 1e-6);
    EXPECT_NEAR(valueAt(Channel::voltex_density(), {3, 17, side - 1.0}), 1.0, 1e-6);
    // The falloff runs from a depth of 1.0 to 1.1, so at 1.05 the density is (1.1 - 1.05) / 0.1 =
    // 0.5, and at 1.2 it has long reached 0.
    EXPECT_NEAR(valueAt(Channel::voltex_density(), {10, 10, side - 1.05}), 0.5, 1e-3) << "half way down the falloff";
    EXPECT_NEAR(valueAt(Channel::voltex_density(), {10, 10, side - 1.2}), 0.0, 1e-6);
    EXPECT_NEAR(valueAt(Channel::voltex_density(), {side, 10, 10}), 0.0, 1e-6) << "another face";
}

TEST_F(TextureOnCube, CarvesTheTexturedFaceWithinItsDepthAndLeavesTheRestAsTheBody) {
    TextureDesc desc = texture(0);
    ASSERT_TRUE(GraphMutators::createTexture(m_context, desc));
    // Along vertical lines through the top face and horizontal ones through a side face, clear of the cube's edges and
    // within the boundary's band.
    int carved = 0;
    // The lines stand at u = 3 to 3 + 0.35 * 39 = 16.65, so the nearest face stays the top one at
    // each depth tried.
    for (int i = 0; i < 40; ++i) {
        const double u = 3 + 0.35 * i;
        // The depths end at about 1.6, short of the band of about 1.73 beyond which the boundary's
        // distance is cut off and no longer equals the depth.
        for (double depth = 0; depth <= 1.6; depth += 0.05) {
            const double top = fieldAt({u, 10, side - depth});
            // The plain body reads -depth here. Carving takes material away and can only raise the
            // field, so a lower value would mean added material.
            EXPECT_GE(top, -depth - 1e-4) << "a texture only carves";
            // The texture ends at 1.0 plus the falloff of 0.1. The small margin keeps a summed
            // depth that lands a rounding error above 1.1 from counting as below it.
            if (depth > 1.1 + 1e-9) {
                EXPECT_NEAR(top, -depth, 1e-4) << "below the depth the body is untouched";
            }
            // A sample counts as carved when it reads more than 0.05 above the plain body's
            // distance. About 800 samples lie in the band, 40 lines of some 20 depths, so the 100
            // asked for below are roughly an eighth.
            carved += depth < 1.0 && top > -depth + 0.05;
            // Here y runs from 3.5 to about 10.3 at z = 8, far enough from the edges that the side
            // face is the nearest.
            EXPECT_NEAR(fieldAt({side - depth, u / 2 + 2, 8}), -depth, 1e-4) << "the side face is not";
        }
    }
    EXPECT_GT(carved, 100) << "the noise carves a good share of the top face's band";
}

TEST_F(TextureOnCube, OnALatticeKeepsItsBoundaryAndSwitchesBothHalvesOn) {
    BaseModelDesc lattice(GeomRefDesc(m_cube, "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), 0.4, {5, 5, 5},
                          {}, {}, BaseModelDesc::CellDimensions);
    ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, lattice));
    // Made wider than the cube's own box, so that bounds reset to the body by createTexture would
    // be noticed.
    m_context.volume->set_bounds({-1, -1, -1, 21, 21, 21});
    // Counted after the lattice has added its boundary, so the difference below is the texture's
    // share alone.
    const std::size_t distances = nodesOfKind(volumeGraph(), Kind::ReferencedGeometrySDF).size();

    TextureDesc desc = texture(1);
    ASSERT_TRUE(GraphMutators::createTexture(m_context, desc));
    EXPECT_TRUE(m_context.volume->voltex_enabled());
    EXPECT_TRUE(m_context.volume->lattice_enabled());
    EXPECT_EQ(nodesOfKind(volumeGraph(), Kind::ReferencedGeometrySDF).size(), distances + 1)
        << "the faces' distance, and no second boundary";
    EXPECT_EQ(m_context.volume->get_bounds().minP(), (oru::Vec3d{-1, -1, -1})) << "the lattice's bounds stay";
    EXPECT_TRUE(desc.getBoundaryBodyDesc().getUuid().empty()) << "the boundary was not registered again";
}

TEST_F(TextureOnCube, MapsIntoItsCellsInDegrees) {
    TextureDesc desc = texture(0);
    desc.setRotation({pi / 2, 0, pi});
    desc.setScale({2, 3, 4});
    desc.setTranslation({1, -2, 0.5});
    ASSERT_TRUE(GraphMutators::createTexture(m_context, desc));
    const orusdk::Node* mapping = feederOf(volumeGraph(), channel(Channel::voltex_cellmapping()));
    ASSERT_TRUE(mapping);
    const orusdk::Node& transform = *mapping;
    // The description holds radians and the node degrees: pi / 2 becomes 90 and pi becomes 180.
    // The three values of each property differ, so swapped axes would show as well.
    EXPECT_EQ(property<oru::Vec3d>(transform, "rotation"), (oru::Vec3d{90, 0, 180}));
    EXPECT_EQ(property<oru::Vec3d>(transform, "scaling"), (oru::Vec3d{2, 3, 4}));
    EXPECT_EQ(property<oru::Vec3d>(transform, "translation"), (oru::Vec3d{1, -2, 0.5}));
}

TEST_F(TextureOnCube, ReadsTheFacesWithinABandOfItsDepthAndAFalloffOfATenth) {
    TextureDesc desc = texture(0, 0.2);
    ASSERT_TRUE(GraphMutators::createTexture(m_context, desc));
    const orusdk::Node* fed = feederOf(volumeGraph(), channel(Channel::voltex_density()));
    ASSERT_TRUE(fed);
    const orusdk::Node& falloff = *fed;
    ASSERT_EQ(falloff.get_type_info().name, "FalloffMapping") << "the density is the falloff itself";
    EXPECT_EQ(property<double>(falloff, "peak density"), 1.0);
    // The offset is the texture's depth, up to which the density stays at its peak; the range is
    // the stretch over which it then falls.
    EXPECT_EQ(property<double>(falloff, "offset"), 0.2);
    EXPECT_EQ(property<double>(falloff, "range"), 0.1);
    EXPECT_EQ(property<double>(falloff, "base density"), 0.0) << "left at the kernel's default";

    ASSERT_TRUE(feederOf(volumeGraph(), falloff));
    const orusdk::Node& distance = *feederOf(volumeGraph(), falloff);
    // The distance has to be known as far as the falloff reaches, so the limit is offset plus
    // range. The comparison is exact, and a literal 0.3 would fail it.
    EXPECT_EQ(property<double>(distance, "thin band limit"), 0.30000000000000004) << "0.2 + 0.1 in doubles";
    EXPECT_EQ(property<int>(distance, "distance type"), 1);
    EXPECT_EQ(property<orusdk::OruUuid>(distance, "target tfm ref"),
              m_context.refStore->ensureRefFromObjectPath(m_context.parentComponentPath, 0));
    // Checked apart, because two nil ids would also be equal above.
    EXPECT_FALSE(property<orusdk::OruUuid>(distance, "target tfm ref").is_nil()) << "the bracket is placed";
}

TEST_F(TextureOnCube, PutsFacesEdgesAndBodiesOfEveryKindInOneGroup) {
    TextureDesc desc = texture(0);
    Zo::ObjectPath edge = m_cube;
    edge.setLeafQualifier(
        Zo::BREP::Body::qualifierOf(dynamic_cast<Zo::BREP::Body*>(m_cube.leaf())->getEntityPtr()->edges()[0]));
    desc.setFaces({GeomRefDesc(m_top, "", ""), GeomRefDesc(edge, "", ""), GeomRefDesc(view().meshBodyPath(), "", "")});
    ASSERT_TRUE(GraphMutators::createTexture(m_context, desc));
    // The nodes come in the order they were added, the boundary first, so the textured geometry is
    // at index 1. Three references share that one node because they are joined in a group.
    const auto distances = nodesOfKind(volumeGraph(), Kind::ReferencedGeometrySDF);
    ASSERT_EQ(distances.size(), 2u) << "the boundary and the one of the textured geometry";
    const auto group = std::dynamic_pointer_cast<orusdk::ConcreteSDFGroup>(
        m_context.context->find_reference(property<orusdk::OruUuid>(*distances[1], "geometry")));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->members().size(), 3u);
    EXPECT_EQ(property<int>(*distances[1], "distance type"), 1);
}

struct NoiseCase {
    const char* name;
    int pattern;
    /// Each noise cell's "FNumber" and "FractalDepth", in the order added; what the properties of the first are.
    std::vector<std::pair<int, int>> cells;
    double persistence;
};

TEST_F(TextureOnCube, BuildsTheNoiseOfEachPatternFromTheCellSettings) {
    // The numeric settings all differ from the defaults the cases expect to override them, and the
    // three counts differ from each other, so a value written to the wrong property shows.
    TextureDesc::CellDesc cell;
    cell.amplitudeScalar = 0.7;
    cell.fractalDepth = 4;
    cell.countXYZ = {2, 3, 5};
    cell.seed = 11;
    cell.fNumber = 3;
    cell.isManhattan = true;
    cell.persistence = 0.25;
    // Perlin keeps a persistence of 0.5 in spite of the 0.25 set above, and its 0 for "FNumber" is
    // not compared. Voronoi takes the settings as they are. Leather replaces the "FNumber" of 3 by
    // 2 and 1 in its two cells, and the second has a fractal depth of 1 where 4 was set.
    const NoiseCase cases[] = {
        {"Perlin", 0, {{0, 4}}, 0.5},
        {"Voronoi", 1, {{3, 4}}, 0.25},
        {"Leather", 3, {{2, 4}, {1, 1}}, 0.25},
    };
    const OruModelContext empty = m_context;
    for (const NoiseCase& noise : cases) {
        SCOPED_TRACE(noise.name);
        m_context = empty.clone();
        m_context.parentComponentPath = empty.parentComponentPath;
        TextureDesc desc = texture(noise.pattern);
        desc.setCellDesc(cell);
        ASSERT_TRUE(GraphMutators::createTexture(m_context, desc));

        const auto& kind = noise.pattern == 0 ? Kind::PerlinNoiseCell : Kind::VoronoiNoiseCell;
        const auto cells = nodesOfKind(cellGraph(), kind);
        // An assertion, since the loop below indexes both lists by the same i.
        ASSERT_EQ(cells.size(), noise.cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(property<double>(*cells[i], "AmplitudeScalar"), 0.7);
            EXPECT_EQ(property<int>(*cells[i], "FractalDepth"), noise.cells[i].second);
            EXPECT_EQ(property<int>(*cells[i], "CountX"), 2);
            EXPECT_EQ(property<int>(*cells[i], "CountY"), 3);
            EXPECT_EQ(property<int>(*cells[i], "CountZ"), 5);
            EXPECT_EQ(property<int>(*cells[i], "Seed"), 11);
            EXPECT_EQ(property<double>(*cells[i], "Persistence"), noise.persistence);
            if (noise.pattern != 0) {
                EXPECT_EQ(property<int>(*cells[i], "FNumber"), noise.cells[i].first);
                EXPECT_TRUE(property<bool>(*cells[i], "Manhattan"));
            }
        }
        // The cell shape is the noise made never negative.
        const orusdk::Node* shaping = feederOf(cellGraph(), *cellGraph().get_channel(Channel::voltex_cellshape()));
        ASSERT_TRUE(shaping);
        // A noise of -0.3 thus becomes 0, while 0.3 passes unchanged.
        EXPECT_EQ(property<std::string>(*shaping, "function"), "max(0,x)");
        const orusdk::Node* shaped = feederOf(cellGraph(), *shaping);
        ASSERT_TRUE(shaped);
        // For Perlin and Voronoi the noise feeds this function directly, so the walk back ends
        // here; only Leather has a falloff and a difference in between.
        if (noise.pattern != 3) {
            EXPECT_EQ(shaped, cells[0]);
            continue;
        }
        // Leather: grooves a tenth deep where the second nearest point is hardly farther than the nearest.
        ASSERT_EQ(shaped->get_type_info().name, "FalloffMapping");
        EXPECT_EQ(property<double>(*shaped, "range"), 0.1);
        EXPECT_EQ(property<double>(*shaped, "peak density"), 0.1);
        const orusdk::Node* gap = feederOf(cellGraph(), *shaped);
        ASSERT_TRUE(gap);
        EXPECT_EQ(property<std::string>(*gap, "op"), "subtract");
        // The order of the inputs matters because subtraction is a - b: swapped, the gap between
        // the two distances would change its sign and the falloff would read it the wrong way
        // round.
        EXPECT_EQ(feederOf(cellGraph(), *gap, 0), cells[0]) << "a: the second nearest";
        EXPECT_EQ(feederOf(cellGraph(), *gap, 1), cells[1]) << "b: the nearest";
    }
}

TEST_F(TextureOnCube, FailsForAPatternWithoutANoiseAndWithoutFaces) {
    const OruModelContext empty = m_context;
    for (const int pattern : {2, 4, 5, 6, 7, 8, -1}) {
        SCOPED_TRACE(pattern);
        // A fresh clone for each pattern, so the unfed channels below speak of this call and not
        // of an earlier one.
        m_context = empty.clone();
        TextureDesc desc = texture(pattern);
        EXPECT_FALSE(GraphMutators::createTexture(m_context, desc));
        EXPECT_FALSE(m_context.volume->get_cellgraph()->is_channel_fed(Channel::voltex_cellshape()));
        EXPECT_FALSE(GraphMutators::hasVoltexDensityInput(m_context));
    }
    // A description left at its default pattern therefore makes createTexture fail until another
    // pattern is set.
    EXPECT_EQ(TextureDesc().getPattern(), TextureDesc::Noise) << "the default is among them";

    m_context = empty.clone();
    // Pattern 0 succeeds in the other tests, so here the failure can only come from the empty list
    // of faces.
    TextureDesc bare = texture(0);
    bare.setFaces({});
    EXPECT_FALSE(GraphMutators::createTexture(m_context, bare));
    EXPECT_FALSE(GraphMutators::hasVoltexDensityInput(m_context));
    OruModelContext none;
    EXPECT_FALSE(GraphMutators::createTexture(none, bare));
}

} // namespace
