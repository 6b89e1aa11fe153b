// Models on a 20 mm cube turned into meshes through the real kernel and mesh kit, judged by the one mesh check.
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"

#include "Platform/Host/Base/OperationInterrupter.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Component/OccurrencePath.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/MeshCheck.h"
#include "Tests/VolField/FieldGraph/ModelGraphFixture.h"
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/Description/DensityOffsetDesc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <set>

namespace {

using namespace ZaVF;
using Converter = VolFieldModelToMeshConverter;
using Testing::checkMesh;
using Testing::isWatertight;

constexpr double side = 20;
constexpr double cubeVolume = side * side * side;

enum class BodyKind { Solid, Mesh };

/// A cube from 0 to 20 in the bracket, as a solid body or as a mesh body, with a model on it.
class ModelOnCube : public Test::ModelGraph {
protected:
    /// A mesh body is made as a cube placed by `placement`, so that it lies from 0 to 20.
    void makeModel(BodyKind kind, const RkGeVector3d& placement = {}) {
        Za::BrevantComponent* bracket = view().bracket;
        View parts = view();
        if (kind == BodyKind::Solid) {
            Zo::BREP::Body::make(*bracket->bodies(), Zo::JVNInterface::createBlock(0, side));
            parts.body = bracket->bodies()->allBodies().back();
            m_cubePath = parts.bodyPath();
        } else {
            auto facets = ::Test::cubeFacets(float(side));
            for (std::size_t i = 0; i < facets.positions.size(); ++i)
                facets.positions[i] -= float(placement[int(i % 3)]);
            parts.meshBody = ZaMesh::MREP::MeshBody::make(*bracket->meshBodies(), std::move(facets));
            parts.meshBody->setTransform(RkGeMatrix3d::translation(placement));
            m_cubePath = parts.meshBodyPath();
        }
        m_model = VolFieldModel::ensureVolFieldModelForBodyPath(m_cubePath);
        m_context = m_model->oruModelContext();
    }

    void fill(const char* cell, double density, double cellSize = 5) {
        BaseModelDesc desc(GeomRefDesc(m_cubePath, "", ""), UnitCellShape::objectById(cell), density,
                           {cellSize, cellSize, cellSize}, {}, {}, BaseModelDesc::CellDimensions);
        ASSERT_TRUE(GraphMutators::createBaseLattice(m_context, desc));
    }

    /// Colours that vary across the cube in waves of about 3 mm, so that a colour read at the wrong place, or only
    /// interpolated between the corners of a cut face, shows.
    void paintByPosition() {
        const auto node = orusdk::create_field_node(m_context.context.get(), FieldNodeCatalogue::FunctionVectorToColor);
        ASSERT_TRUE(node);
        for (const auto& [key, formula] :
             {std::pair{"r", "0.5+0.5*sin(2*x)"}, {"g", "0.5+0.5*sin(2*y)"}, {"b", "0.5+0.5*sin(2*z)"}, {"a", "1"}})
            ASSERT_TRUE(node->node_properties().set(key, std::string(formula)));
        ASSERT_TRUE(volumeGraph().add_node(node).ok());
        ASSERT_TRUE(
            GraphMutators::addConnector(volumeGraph(), *node, channel(orusdk::ChannelDescriptor::color())).ok());
    }

    /// Textures the cube's top face, at z = 20, with the pattern a millimetre deep in cells of 5 mm.
    void textureTop(int pattern, BodyKind kind, double depth = 1.0) {
        Zo::ObjectPath top = m_cubePath;
        if (kind == BodyKind::Solid)
            top = faceThrough(m_cubePath, {side / 2, side / 2, side});
        else
            top.setLeafQualifier(ZaMesh::MREP::IMeshBody::faceGroupQualifier(5)); // the cube's faces are +z last
        ASSERT_FALSE(top.empty());
        TextureDesc texture(GeomRefDesc(m_cubePath, "", ""), {GeomRefDesc(top, "", "")},
                            TextureDesc::TexturePattern(pattern), depth, {5, 5, 5}, {}, {});
        ASSERT_TRUE(GraphMutators::createTexture(m_context, texture));
        ASSERT_TRUE(m_model->onGraphChanged(false, false));
    }

    double elementSizeOfSide(double sideResolution) {
        return Converter::elementSizeForSideResolution(*m_model, sideResolution, Converter::GeometricMean);
    }

    Zo::ObjectPath m_cubePath;
};

/// The face plane of the cube, as 2 x axis + (0 for the plane at 0, 1 for the plane at 20), on which every vertex of
/// the triangles lies; none when there is no such plane.
std::optional<int> cubeFaceOf(const IndexedMesh& mesh, const std::vector<std::uint32_t>& triangles) {
    constexpr float tolerance = 1e-4f;
    for (int axis = 0; axis < 3; ++axis)
        for (const int far : {0, 1}) {
            const float plane = far ? float(side) : 0.0f;
            bool onPlane = true;
            for (const std::uint32_t t : triangles) {
                int corners[3];
                mesh.getTriangle(t, corners);
                for (const int corner : corners) {
                    float p[3];
                    mesh.getVertex(std::uint32_t(corner), p);
                    onPlane = onPlane && std::abs(p[axis] - plane) <= tolerance;
                }
            }
            if (onPlane)
                return 2 * axis + far;
        }
    return std::nullopt;
}

/// The triangles of each face group, by group.
std::map<std::uint64_t, std::vector<std::uint32_t>> trianglesByGroup(const IndexedMesh& mesh) {
    std::map<std::uint64_t, std::vector<std::uint32_t>> groups;
    for (std::uint32_t t = 0; t < mesh.triangleCount(); ++t) {
        std::uint64_t group = 0;
        mesh.getGroupId(t, group);
        groups[group].push_back(t);
    }
    return groups;
}

/// The faces of the cube, numbered as `cubeFaceOf` does, on which the cut closed the extracted surface, after checking
/// that every face group but the extracted surface's lies on its own face and that the groups are numbered from 0.
std::set<int> cutFacesOnTheCube(const IndexedMesh& mesh) {
    std::set<int> faces;
    EXPECT_TRUE(mesh.hasGroupIds());
    const auto groups = trianglesByGroup(mesh);
    for (const auto& [group, triangles] : groups)
        if (const auto face = cubeFaceOf(mesh, triangles))
            faces.insert(*face);
    EXPECT_EQ(faces.size() + 1, groups.size()) << "every group but the extracted one lies on a face, each on its own";
    EXPECT_EQ(groups.empty() ? 0 : groups.rbegin()->first + 1, groups.size()) << "numbered from 0";
    return faces;
}

/// The volume of the part of a closed mesh above the plane z = `height`. By the divergence theorem with the field
/// (0, 0, z - height), which is naught on the plane: the sum over the surface above it of (z - height) n_z dA.
double volumeAbove(const IndexedMesh& mesh, double height) {
    using Point = std::array<double, 3>;
    double volume = 0;
    for (std::uint32_t t = 0; t < mesh.triangleCount(); ++t) {
        int corners[3];
        mesh.getTriangle(t, corners);
        std::vector<Point> triangle, clipped;
        for (const int corner : corners) {
            float p[3];
            mesh.getVertex(std::uint32_t(corner), p);
            triangle.push_back({p[0], p[1], p[2]});
        }
        // The triangle cut to the side above the plane.
        for (std::size_t i = 0; i < 3; ++i) {
            const Point& a = triangle[i];
            const Point& b = triangle[(i + 1) % 3];
            if (a[2] >= height)
                clipped.push_back(a);
            if ((a[2] >= height) != (b[2] >= height)) {
                const double s = (height - a[2]) / (b[2] - a[2]);
                clipped.push_back({a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), height});
            }
        }
        for (std::size_t i = 1; i + 1 < clipped.size(); ++i) {
            const Point &a = clipped[0], &b = clipped[i], &c = clipped[i + 1];
            const double projectedArea = ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
            volume += projectedArea * ((a[2] + b[2] + c[2]) / 3 - height);
        }
    }
    return volume;
}

/// Whether the point lies on one of the cube's faces other than its top.
bool onAnUntexturedFace(const float p[3]) {
    constexpr float tolerance = 1e-4f;
    auto on = [&](float value, float plane) { return std::abs(value - plane) <= tolerance; };
    return on(p[0], 0) || on(p[0], float(side)) || on(p[1], 0) || on(p[1], float(side)) || on(p[2], 0);
}

struct AdvancedCase {
    const char* name;
    BodyKind body;
    bool coloured;
    RkGeVector3d placement;
};

class AdvancedConversion : public ModelOnCube, public testing::WithParamInterface<AdvancedCase> {};

TEST_P(AdvancedConversion, GivesAClosedManifoldWhoseCutFacesLieOnTheBody) {
    makeModel(GetParam().body, GetParam().placement);
    fill("UnitCellShapeGyroid", 0.4);
    if (GetParam().coloured)
        paintByPosition();
    const std::string stateBefore = m_model->getORUContextPersistedState();

    Converter converter(*m_model);
    const auto mesh = converter.indexedMeshFromModelAdvanced(elementSizeOfSide(64));
    ASSERT_TRUE(mesh);
    const auto report = checkMesh(*mesh);
    EXPECT_TRUE(isWatertight(report)) << report;
    EXPECT_GT(report.volume, 0.2 * cubeVolume);
    EXPECT_LT(report.volume, 0.8 * cubeVolume);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(report.min[axis], -1e-4f);
        EXPECT_LE(report.max[axis], float(side) + 1e-4f);
    }

    EXPECT_EQ(cutFacesOnTheCube(*mesh).size(), 6u);

    EXPECT_EQ(mesh->hasColors(), GetParam().coloured);
    if (GetParam().coloured) {
        // The cut faces' vertices are painted from the model. The corners that a cut in tiles makes on the lattice's
        // triangles, on the tiles' planes, take the colour that their triangle has there, which departs from the
        // model's as far as the lattice's interpolation of it: up to (edge^2 / 8) x 2 for 0.5 + 0.5 sin(2x) over the
        // edges of a cell, of up to its diagonal.
        std::vector<bool> onCutFace(mesh->vertexCount(), false);
        for (const auto& [group, triangles] : trianglesByGroup(*mesh))
            if (cubeFaceOf(*mesh, triangles))
                for (const std::uint32_t t : triangles) {
                    int corners[3];
                    mesh->getTriangle(t, corners);
                    for (const int corner : corners)
                        onCutFace[std::size_t(corner)] = true;
                }
        const double diagonal = std::sqrt(3.0) * elementSizeOfSide(64);
        const double interpolated = 0.01 + diagonal * diagonal / 4;
        std::size_t wrong = 0;
        for (std::uint32_t v = 0; v < mesh->vertexCount(); ++v) {
            float p[3], rgba[4];
            mesh->getVertex(v, p);
            mesh->getColor(v, rgba);
            for (int c = 0; c < 3; ++c)
                wrong += std::abs(rgba[c] - (0.5 + 0.5 * std::sin(2 * p[c]))) > (onCutFace[v] ? 0.01 : interpolated);
        }
        EXPECT_EQ(wrong, 0u) << "colours that are not the model's where they lie";
    }
    EXPECT_EQ(m_model->getORUContextPersistedState(), stateBefore) << "the model is never changed";
}

INSTANTIATE_TEST_SUITE_P(Bodies, AdvancedConversion,
                         testing::Values(AdvancedCase{"SolidBody", BodyKind::Solid, false},
                                         AdvancedCase{"ColouredSolidBody", BodyKind::Solid, true},
                                         AdvancedCase{"MeshBody", BodyKind::Mesh, false},
                                         AdvancedCase{"ColouredMeshBody", BodyKind::Mesh, true},
                                         AdvancedCase{"PlacedMeshBody", BodyKind::Mesh, false, {-30, 5, 12}}),
                         [](const auto& info) { return info.param.name; });

struct TexturedCase {
    const char* name;
    BodyKind body;
    int pattern;
    /// The least volume that the pattern carves from the top face, in mm^3.
    double leastCarved;
    RkGeVector3d placement;
};

class TexturedConversion : public ModelOnCube, public testing::WithParamInterface<TexturedCase> {};

TEST_P(TexturedConversion, CarvesTheTexturedFaceWithinItsDepthAndLeavesTheRestOfTheBodyAsItIs) {
    constexpr double depth = 1.0;
    makeModel(GetParam().body, GetParam().placement);
    textureTop(GetParam().pattern, GetParam().body, depth);
    const std::string stateBefore = m_model->getORUContextPersistedState();

    Converter converter(*m_model);
    const double size = elementSizeOfSide(128);
    const auto mesh = converter.indexedMeshFromModelAdvanced(size);
    ASSERT_TRUE(mesh);
    const auto report = checkMesh(*mesh);
    ASSERT_TRUE(isWatertight(report)) << report;
    EXPECT_TRUE(Testing::isFreeOfSelfIntersections(*mesh));
    const std::set<int> cut = cutFacesOnTheCube(*mesh);
    EXPECT_TRUE(std::ranges::includes(cut, std::set<int>{0, 1, 2, 3, 4})) << "each untextured face is cut flat";
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(report.min[axis], -1e-4f);
        EXPECT_LE(report.max[axis], float(side) + 1e-4f);
    }

    // Below the texture's band, a falloff's width and a grid cell under its depth, the mesh is the cube exactly.
    const double band = side - depth - 0.1 - size;
    const double carved = side * side * (side - band) - volumeAbove(*mesh, band);
    EXPECT_NEAR(report.volume - volumeAbove(*mesh, band), side * side * band, 1e-5 * cubeVolume);
    EXPECT_GT(carved, GetParam().leastCarved);
    EXPECT_LT(carved, side * side * (depth + 0.1));
    std::size_t strayed = 0, below = 0;
    float deepest = float(side);
    for (std::uint32_t v = 0; v < mesh->vertexCount(); ++v) {
        float p[3];
        mesh->getVertex(v, p);
        if (onAnUntexturedFace(p))
            continue;
        strayed += p[2] < band;
        deepest = std::min(deepest, p[2]);
        below += p[2] < side - 0.01f;
    }
    EXPECT_EQ(strayed, 0u) << "a vertex inside the body below the texture's band";
    EXPECT_GT(below, mesh->vertexCount() / 20) << "too few vertices carved below the top face";
    RecordProperty("carvedVolume", std::to_string(carved));
    RecordProperty("deepestCarve", std::to_string(side - deepest));
    EXPECT_EQ(m_model->getORUContextPersistedState(), stateBefore) << "the model is never changed";
}

INSTANTIATE_TEST_SUITE_P(Patterns, TexturedConversion,
                         testing::Values(TexturedCase{"PerlinOnASolid", BodyKind::Solid, 0, 5.0},
                                         TexturedCase{"VoronoiOnASolid", BodyKind::Solid, 1, 40.0},
                                         TexturedCase{"LeatherOnASolid", BodyKind::Solid, 3, 0.8},
                                         TexturedCase{"VoronoiOnAMeshBody", BodyKind::Mesh, 1, 40.0},
                                         TexturedCase{"PerlinOnAPlacedMeshBody", BodyKind::Mesh, 0, 5.0, {-30, 5, 12}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ModelOnCube, ALatticeWithATextureShowsBothInAMovedAndTurnedOccurrence) {
    ASSERT_FALSE(Zo::Comp::OccurrencePath(view().bodyPath()).transform().isEqualTo(RkGeMatrix3d::kIdentity));
    makeModel(BodyKind::Solid);
    fill("UnitCellShapeGyroid", 0.4);
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    const double size = elementSizeOfSide(64);
    Converter plain(*m_model);
    const auto lattice = plain.indexedMeshFromModelAdvanced(size);
    ASSERT_TRUE(lattice);

    textureTop(1, BodyKind::Solid);
    Converter converter(*m_model);
    const auto textured = converter.indexedMeshFromModelAdvanced(size);
    ASSERT_TRUE(textured);
    const auto report = checkMesh(*textured);
    ASSERT_TRUE(isWatertight(report)) << report;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(report.min[axis], -1e-4f) << "in the body's own coordinates, where the occurrence places it";
        EXPECT_LE(report.max[axis], float(side) + 1e-4f);
    }

    // Below the texture's band the lattice is as it was; within it the texture takes more away.
    const double band = side - 1.1 - size;
    const double latticeBelow = checkMesh(*lattice).volume - volumeAbove(*lattice, band);
    EXPECT_NEAR(report.volume - volumeAbove(*textured, band), latticeBelow, 1e-5 * cubeVolume);
    EXPECT_GT(latticeBelow, 0.2 * side * side * band);
    EXPECT_LT(latticeBelow, 0.8 * side * side * band);
    const double carved = volumeAbove(*lattice, band) - volumeAbove(*textured, band);
    EXPECT_GT(carved, 10.0);
    EXPECT_GT(volumeAbove(*textured, band), 0.2 * side * side * (side - band)) << "the lattice is still there";
    RecordProperty("carvedFromTheLattice", std::to_string(carved));
}

TEST_F(ModelOnCube, AClearanceKeepsTheTextureAwayFromItsGeometryAndChangesNothingElse) {
    makeModel(BodyKind::Solid);
    textureTop(1, BodyKind::Solid);
    const double size = elementSizeOfSide(128);
    const auto textured = Converter(*m_model).indexedMeshFromModelAdvanced(size);
    ASSERT_TRUE(textured);

    // A peg through the middle of the top face: within 1 mm of it no texture, blending back over half a millimetre.
    const Zo::ObjectPath peg = addBlock({9, 9, 19}, {11, 11, 21});
    DensityOffsetDesc clearance(1.0, 0.5, DensityOffsetDesc::Cosine, 1.0, DensityOffsetDesc::TextureClearance, false,
                                false, {GeomRefDesc(peg, "", "")});
    ASSERT_TRUE(GraphMutators::addDensityOffset(m_context, clearance));
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    const auto cleared = Converter(*m_model).indexedMeshFromModelAdvanced(size);
    ASSERT_TRUE(cleared);
    const auto report = checkMesh(*cleared);
    ASSERT_TRUE(isWatertight(report)) << report;

    // Vertices carved below the top face, about the peg and well away from it.
    const auto carved = [&](const IndexedMesh& mesh, double nearest, double farthest) {
        std::size_t count = 0;
        for (std::uint32_t v = 0; v < mesh.vertexCount(); ++v) {
            float p[3];
            mesh.getVertex(v, p);
            // How far the vertex lies from the peg, across the face.
            const double dx = std::max({9.0 - p[0], p[0] - 11.0, 0.0}), dy = std::max({9.0 - p[1], p[1] - 11.0, 0.0});
            const double away = std::hypot(dx, dy);
            count += p[2] < side - 0.01f && !onAnUntexturedFace(p) && away >= nearest && away < farthest;
        }
        return count;
    };
    EXPECT_GT(carved(*textured, 0, 0.9), 20u) << "the texture reached the middle before";
    EXPECT_EQ(carved(*cleared, 0, 0.9), 0u) << "within the clearance the top face is left whole";
    const double beyond = 1.5 + 2 * size;
    EXPECT_EQ(carved(*cleared, beyond, 100), carved(*textured, beyond, 100)) << "beyond it, nothing changed";
    EXPECT_GT(carved(*textured, beyond, 100), 100u);
}

TEST_F(ModelOnCube, AFullDensityGivesTheBodyItself) {
    makeModel(BodyKind::Solid);
    fill("UnitCellShapeGyroid", 1.0);
    Converter converter(*m_model);
    const auto mesh = converter.indexedMeshFromModelAdvanced(elementSizeOfSide(32));
    ASSERT_TRUE(mesh);
    const auto report = checkMesh(*mesh);
    EXPECT_TRUE(isWatertight(report)) << report;
    EXPECT_EQ(report.shells, 1u);
    EXPECT_EQ(report.genus(), 0);
    EXPECT_NEAR(report.volume, cubeVolume, 1e-4 * cubeVolume);
}

// The built-in cells as their definitions give them, at a point of the unit cell: 1 at the core of the material, 0
// farthest from it. Written from the formulas and networks directly, sharing nothing with the kernel.

double gyroidCell(const oru::Vec3d& q) {
    const double x = 2 * std::numbers::pi * q.x, y = 2 * std::numbers::pi * q.y, z = 2 * std::numbers::pi * q.z;
    return (std::sin(x) * std::cos(y) + std::sin(y) * std::cos(z) + std::sin(z) * std::cos(x)) * 0.333333333 + 0.5;
}

double schwarzPCell(const oru::Vec3d& q) {
    const double x = 2 * std::numbers::pi * q.x, y = 2 * std::numbers::pi * q.y, z = 2 * std::numbers::pi * q.z;
    return 1 - (std::cos(x) + std::cos(y) + std::cos(z) + 3.0) / 6.0;
}

double schwarzDCell(const oru::Vec3d& q) {
    const double x = 2 * std::numbers::pi * q.x, y = 2 * std::numbers::pi * q.y, z = 2 * std::numbers::pi * q.z;
    const double d = std::sin(x) * std::sin(y) * std::sin(z) + std::sin(x) * std::cos(y) * std::cos(z) +
                     std::cos(x) * std::sin(y) * std::cos(z) + std::cos(x) * std::cos(y) * std::sin(z);
    return std::min(0.999, (d + 1.41) / 2.82);
}

/// A beam network's cell: the distance to its beams, with the cell's dimensions applied to beams and point alike and
/// the third coordinate dropped in a planar cell, mapped linearly from 1 at the least to 0 at the greatest distance
/// of 11 x 11 x 11 samples over the box of its nodes.
class BeamCell {
public:
    explicit BeamCell(const UnitCellShape& shape)
        : m_planar(shape.hasAttribute(UnitCellShape::Planar2D)), m_scale(shape.getDimensions()) {
        const BeamNetwork& network = shape.getBeamNetwork();
        auto node = [&](int i) {
            return oru::Vec3d{network.points[3 * i], network.points[3 * i + 1], network.points[3 * i + 2]};
        };
        oru::Vec3d low = node(0), high = node(0);
        for (std::size_t i = 0; i + 1 < network.segments.size(); i += 2)
            m_beams.push_back({scaled(node(network.segments[i])), scaled(node(network.segments[i + 1]))});
        for (std::size_t i = 0; i < network.points.size() / 3; ++i)
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], node(int(i))[axis]);
                high[axis] = std::max(high[axis], node(int(i))[axis]);
            }
        m_least = m_greatest = distance(low);
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j)
                for (int k = 0; k <= 10; ++k) {
                    const double d = distance({low.x + (high.x - low.x) * i / 10, low.y + (high.y - low.y) * j / 10,
                                               low.z + (high.z - low.z) * k / 10});
                    m_least = std::min(m_least, d);
                    m_greatest = std::max(m_greatest, d);
                }
    }

    double operator()(const oru::Vec3d& q) const {
        const double d = distance(m_planar ? oru::Vec3d{q.x, q.y, 0} : q);
        return std::clamp(1 - (d - m_least) / (m_greatest - m_least), 0.0, 1.0);
    }

private:
    oru::Vec3d scaled(const oru::Vec3d& p) const { return {p.x * m_scale[0], p.y * m_scale[1], p.z * m_scale[2]}; }

    double distance(const oru::Vec3d& point) const {
        const oru::Vec3d p = scaled(point);
        double least = std::numeric_limits<double>::infinity();
        for (const auto& [a, b] : m_beams) {
            const oru::Vec3d ab = b - a;
            const double t = std::clamp(oru::dot(p - a, ab) / oru::dot(ab, ab), 0.0, 1.0);
            least = std::min(least, oru::length(p - (a + ab * t)));
        }
        return least;
    }

    bool m_planar;
    std::array<double, 3> m_scale;
    std::vector<std::pair<oru::Vec3d, oru::Vec3d>> m_beams;
    double m_least = 0, m_greatest = 0;
};

/// The i-th point of the unit cube's additive recurrence of the plastic number (Roberts' R3): points that fill the
/// cube more evenly than random ones, with no period.
oru::Vec3d evenlySpread(int i) {
    constexpr double g = 1.2207440846057596; // x^4 = x + 1
    const double a[3] = {1 / g, 1 / (g * g), 1 / (g * g * g)};
    oru::Vec3d p;
    for (int axis = 0; axis < 3; ++axis) {
        const double t = 0.5 + a[axis] * i;
        p[axis] = t - std::floor(t);
    }
    return p;
}

struct BuiltInCell {
    const char* id;
    std::function<double(const oru::Vec3d&)> definition; ///< empty: the beam network of the catalogue's shape
};

TEST_F(ModelOnCube, EachBuiltInCellFillsTheShareThatItsDefinitionGives) {
    const BuiltInCell cells[] = {
        {"UnitCellShapeGyroid", gyroidCell},
        {"UnitCellShapeSchwarzD", schwarzDCell},
        {"UnitCellShapeSchwarzP", schwarzPCell},
        {"UnitCellShapeBNOctetTruss", {}},
        {"UnitCellShapeBNXCell", {}},
        {"UnitCellShapeBNCross", {}},
        {"UnitCellShapeBN2DXCell", {}},
        {"UnitCellShapeBN2DHoneycomb", {}},
    };
    constexpr double density = 0.4, cellSize = 5;
    makeModel(BodyKind::Solid);
    for (const BuiltInCell& cell : cells) {
        SCOPED_TRACE(cell.id);
        const UnitCellShape& shape = UnitCellShape::objectById(cell.id);
        const std::function<double(const oru::Vec3d&)> definition = cell.definition ? cell.definition : BeamCell(shape);
        // Each cell on the model's graphs afresh, as a rebuilt lattice starts.
        ASSERT_TRUE(m_model->reinitialize(m_cubePath, true));
        m_context = m_model->oruModelContext();
        fill(cell.id, density, cellSize);

        // The definition sampled directly at a million points spread evenly over the cube. A regular grid would share
        // a period with the cells and be a few percent off, more than the mesh is.
        constexpr int n = 1 << 20;
        std::size_t solid = 0;
        for (int i = 0; i < n; ++i) {
            const oru::Vec3d p = side * evenlySpread(i);
            oru::Vec3d q;
            for (int axis = 0; axis < 3; ++axis) {
                const double c = p[axis] / (cellSize * shape.getDimensions()[axis]);
                q[axis] = c - std::floor(c);
            }
            solid += definition(q) > 1 - density;
        }
        const double sampledShare = double(solid) / n;

        Converter converter(*m_model);
        const auto mesh = converter.indexedMeshFromModelBasic(elementSizeOfSide(128));
        ASSERT_TRUE(mesh);
        const auto report = checkMesh(*mesh);
        EXPECT_TRUE(isWatertight(report)) << report;
        const double meshedShare = report.volume / cubeVolume;
        EXPECT_NEAR(meshedShare, sampledShare, 0.03 * sampledShare);
        RecordProperty(std::string("fill of the mesh, ") + cell.id, std::to_string(meshedShare));
        RecordProperty(std::string("fill by definition, ") + cell.id, std::to_string(sampledShare));
    }
}

TEST_F(ModelOnCube, TheBasicPathMeshesTheLiveVolumeColouredOnlyAsAMeshOfTheKit) {
    makeModel(BodyKind::Solid);
    fill("UnitCellShapeGyroid", 0.4);
    paintByPosition();
    Converter converter(*m_model);
    const double size = elementSizeOfSide(48);

    const auto plain = converter.indexedMeshFromModelBasic(size);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->hasColors());
    EXPECT_TRUE(isWatertight(*plain));

    HBQ::MESH* coloured = converter.hbkMeshFromModelBasic(size);
    ASSERT_TRUE(coloured);
    const auto back = converter.indexedMeshFromHbkMesh(coloured);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasColors());
    EXPECT_NEAR(checkMesh(*back).volume, checkMesh(*plain).volume, 1e-6 * cubeVolume);
    EXPECT_EQ(converter.getMeshTriangleCount(coloured), plain->triangleCount());
    EXPECT_EQ(converter.indexedMeshFromHbkMeshForRendering(coloured)->vertexCount(), 3 * plain->triangleCount());
}

TEST_F(ModelOnCube, AnElementSizeThatIsNotPositiveAndFiniteGivesNoMesh) {
    makeModel(BodyKind::Solid);
    fill("UnitCellShapeGyroid", 0.4);
    Converter converter(*m_model);
    for (const double size : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(converter.hbkMeshFromModelBasic(size));
        EXPECT_FALSE(converter.hbkMeshFromModelAdvanced(size));
        EXPECT_FALSE(converter.indexedMeshFromModelBasic(size));
        EXPECT_FALSE(converter.indexedMeshFromModelAdvanced(size));
        EXPECT_EQ(Converter::sideResolutionForElementSize(*m_model, size, Converter::GeometricMean), 0);
        EXPECT_EQ(Converter::sideResolutionForElementSize(*m_model, size, Converter::PerAxis), 0);
    }
}

TEST_F(ModelOnCube, AnEmptyLatticeGivesNoAdvancedMesh) {
    makeModel(BodyKind::Solid);
    fill("UnitCellShapeGyroid", 0.0);
    Converter converter(*m_model);
    EXPECT_FALSE(converter.hbkMeshFromModelAdvanced(elementSizeOfSide(32))) << "no surface to cut";
    const auto basic = converter.indexedMeshFromModelBasic(elementSizeOfSide(32));
    EXPECT_TRUE(!basic || basic->triangleCount() == 0);
}

/// Two boxes in one mesh, the second a thousandth of the first's volume.
Zo::StrongRef<IndexedMesh> boxAndSpeck() {
    auto mesh = IndexedMesh::make();
    for (const auto& [low, high] : {std::pair{0.0f, 10.0f}, {20.0f, 21.0f}}) {
        const auto base = std::uint32_t(mesh->vertexCount());
        for (int corner = 0; corner < 8; ++corner)
            mesh->pushVertex(corner & 1 ? high : low, corner & 2 ? high : low, corner & 4 ? high : low);
        const std::uint32_t triangles[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                                {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        for (const auto& t : triangles) {
            mesh->pushTriangle(base + t[0], base + t[1], base + t[2]);
            mesh->pushGroupID(0);
        }
    }
    return mesh;
}

TEST_F(ModelOnCube, SmallShellsGoOnlyForAPositiveThreshold) {
    makeModel(BodyKind::Solid);
    Converter converter(*m_model);
    const auto boxes = boxAndSpeck();
    ASSERT_TRUE(isWatertight(*boxes));
    HBQ::MESH* mesh = converter.hbkMeshFromIndexedMesh(boxes);
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(converter.removeSmallMeshes(mesh, 0.0f));
    EXPECT_FALSE(converter.removeSmallMeshes(mesh, -0.5f));
    EXPECT_FALSE(converter.removeSmallMeshes(nullptr, 0.01f));
    EXPECT_EQ(checkMesh(*converter.indexedMeshFromHbkMesh(mesh)).shells, 2u);

    EXPECT_TRUE(converter.removeSmallMeshes(mesh, 0.01f));
    const auto report = checkMesh(*converter.indexedMeshFromHbkMesh(mesh));
    EXPECT_EQ(report.shells, 1u);
    EXPECT_NEAR(report.volume, 1000.0, 1e-3);
}

TEST_F(ModelOnCube, AnInterruptedConversionGivesNoMeshAndTheNextOneMeshes) {
    makeModel(BodyKind::Solid);
    fill("UnitCellShapeGyroid", 0.4);
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    Converter converter(*m_model);
    Zo::OperationInterrupter::setCanceled(true);
    const auto interrupted = converter.indexedMeshFromModelBasic(elementSizeOfSide(128));
    Zo::OperationInterrupter::setCanceled(false);
    EXPECT_FALSE(interrupted) << "the user stopped it";
    const auto meshed = converter.indexedMeshFromModelBasic(elementSizeOfSide(128));
    ASSERT_TRUE(meshed);
    EXPECT_GT(meshed->triangleCount(), 1000u);
}

TEST_F(ModelOnCube, NullMeshesGiveNull) {
    makeModel(BodyKind::Solid);
    Converter converter(*m_model);
    EXPECT_FALSE(converter.hbkMeshFromIndexedMesh({}));
    EXPECT_FALSE(converter.indexedMeshFromHbkMesh(nullptr));
    EXPECT_FALSE(converter.indexedMeshFromHbkMeshForRendering(nullptr));
    EXPECT_EQ(converter.getMeshTriangleCount(nullptr), 0u);
}

/// The size rules read only the live volume's box: here 10 x 20 x 40.
class SizeRules : public ModelOnCube {
protected:
    SizeRules() {
        makeModel(BodyKind::Solid);
        m_model->getOruVolume()->set_bounds(orusdk::OruBBox<double>(1, 2, 3, 11, 22, 43));
    }
};

TEST_F(SizeRules, RelateAnElementSizeToASideResolution) {
    for (const auto method : {Converter::GeometricMean, Converter::PerAxis, Converter::ECalcMethodMeshSizeEstimate(3)})
        EXPECT_DOUBLE_EQ(Converter::elementSizeForSideResolution(*m_model, 10, method), 2.0);
    EXPECT_EQ(Converter::sideResolutionForElementSize(*m_model, 2.0, Converter::GeometricMean), 10);
    EXPECT_EQ(Converter::sideResolutionForElementSize(*m_model, 2.0, Converter::PerAxis), 20);
    EXPECT_EQ(Converter::sideResolutionForElementSize(*m_model, 50.0, Converter::PerAxis), 0) << "no minimum of 1";
    EXPECT_EQ(Converter::sideResolutionForElementSize(*m_model, 2.0, Converter::ECalcMethodMeshSizeEstimate(3)), 1);
    EXPECT_EQ(Converter::sideResolutionForElementSize(*m_model, 1e-300, Converter::GeometricMean),
              std::numeric_limits<int>::max());
}

TEST_F(SizeRules, CountTheCellsOfASideResolutionSaturating) {
    struct Case {
        double side;
        Converter::ECalcMethodMeshSizeEstimate method;
        double cellSize;
        int cellCount;
    };
    const Case cases[] = {
        {10, Converter::GeometricMean, 2.0, 5 * 10 * 20},
        {1e4, Converter::GeometricMean, 2e-3, std::numeric_limits<int>::max()},
        {10, Converter::PerAxis, 1.0, 10 * 20 * 40},
        {10, Converter::ECalcMethodMeshSizeEstimate(0), 0.0, 0},
    };
    for (const Case& c : cases) {
        double cellSize = -1;
        int cellCount = -1;
        Converter::getCellInfoForSideResolution(*m_model, c.side, cellSize, cellCount, c.method);
        EXPECT_NEAR(cellSize, c.cellSize, 1e-12) << c.side << " by method " << c.method;
        EXPECT_EQ(cellCount, c.cellCount) << c.side << " by method " << c.method;
    }
}

} // namespace
