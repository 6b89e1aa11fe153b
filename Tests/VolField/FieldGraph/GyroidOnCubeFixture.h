// A gyroid lattice on a 20 mm cube, the geometry that varies its density, and how much of a box its mesh fills.
#pragma once

#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Geometry/Geometry3D.h"
#include "Platform/Kernel/Meshing/VolumeToMesh.h"
#include "Platform/Modeller/BODY.h"
#include "Tests/Support/MeshCheck.h"
#include "Tests/VolField/FieldGraph/ModelGraphFixture.h"
#include "VolField/Description/BaseModelDesc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace Test {

using Box = orusdk::OruBBox<double>;

/// The share of the box that the kernel's mesh of the volume encloses. The box alone is meshed, in cells of about
/// `step`: its faces close the surface, so that the mesh is the part of the solid that lies in the box.
inline double meshedFill(const orusdk::OruVolume& volume, const Box& box, double step = 0.05) {
    const auto [fieldRead, field] = volume.get_field();
    EXPECT_TRUE(fieldRead.ok()) << fieldRead.reason();
    std::array<int, 3> cells{};
    for (int axis = 0; axis < 3; ++axis)
        cells[axis] = std::max(1, int(std::lround(box.extents()[axis] / step)));
    const auto [meshed, mesh] =
        orusdk::volume_to_mesh(field, {}, box, cells, 0.0, nullptr, orusdk::VertexNormals::Without);
    EXPECT_TRUE(meshed.ok()) << meshed.reason();
    const Testing::MeshReport report = Testing::checkMesh(mesh);
    if (report.triangles > 0) {
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
    }
    const auto extents = box.extents();
    return report.volume / (extents.x * extents.y * extents.z);
}

class GyroidOnCube : public ModelGraph {
protected:
    static constexpr double side = 20;
    static constexpr double cellSize = 4;

    GyroidOnCube() : m_cubePath(addBlock({0, 0, 0}, {side, side, side})) {
        useModelOn(m_cubePath);
        m_empty = m_context.clone();
    }

    ZaVF::BaseModelDesc gyroid(double density) const {
        return ZaVF::BaseModelDesc(ZaVF::GeomRefDesc(m_cubePath, "", ""),
                                   ZaVF::UnitCellShape::objectById("UnitCellShapeGyroid"), density,
                                   {cellSize, cellSize, cellSize}, {}, {}, ZaVF::BaseModelDesc::CellDimensions);
    }
    /// The model's lattice, of one density everywhere.
    void build(double density) {
        ZaVF::BaseModelDesc desc = gyroid(density);
        ASSERT_TRUE(ZaVF::GraphMutators::createBaseLattice(m_context, desc));
    }

    /// The fill of the box by a lattice of the same cells at one density everywhere, built apart from the model.
    double uniformFill(double density, const Box& box) {
        ZaVF::OruModelContext apart = m_empty.clone();
        ZaVF::BaseModelDesc desc = gyroid(density);
        EXPECT_TRUE(ZaVF::GraphMutators::createBaseLattice(apart, desc));
        return meshedFill(*apart.volume, box);
    }

    /// The share of the box where the gyroid's formula exceeds 1 less the density there: the lattice's definition,
    /// sampled directly at the centres of cells of `step`.
    static double sampledFill(const Box& box, const std::function<double(const oru::Vec3d&)>& density,
                              double step = 0.05) {
        std::array<int, 3> cells{};
        for (int axis = 0; axis < 3; ++axis)
            cells[axis] = std::max(1, int(std::lround(box.extents()[axis] / step)));
        std::size_t solid = 0;
        for (int i = 0; i < cells[0]; ++i)
            for (int j = 0; j < cells[1]; ++j)
                for (int k = 0; k < cells[2]; ++k) {
                    const oru::Vec3d p{box.minP().x + (i + 0.5) * box.extents().x / cells[0],
                                       box.minP().y + (j + 0.5) * box.extents().y / cells[1],
                                       box.minP().z + (k + 0.5) * box.extents().z / cells[2]};
                    solid += gyroidAt(p) > 1 - density(p);
                }
        return double(solid) / (double(cells[0]) * cells[1] * cells[2]);
    }

    static double gyroidAt(const oru::Vec3d& p) {
        const double w = 2 * std::numbers::pi / cellSize;
        const double x = w * p.x, y = w * p.y, z = w * p.z;
        return (std::sin(x) * std::cos(y) + std::sin(y) * std::cos(z) + std::sin(z) * std::cos(x)) * 0.333333333 + 0.5;
    }

    /// A construction curve of the bracket through the points, which are in the bracket's coordinates as the
    /// model's are.
    ZaVF::GeomRefDesc curve(std::vector<RkGePoint3d> points) {
        Zo::CommonData::CommonBaseGroupEntity& construction = *view().bracket->constructionGeometry();
        Zo::Geometry::Curve3D* made = Zo::Geometry::Curve3D::make(construction, std::move(points));
        EXPECT_TRUE(made);
        Zo::ObjectPath path = m_cubePath;
        path.pop_to(view().bracket);
        path.push(&construction);
        path.push(made);
        return ZaVF::GeomRefDesc(path, "", "");
    }

    /// The cube's face in the plane x = 0: of its faces, the one nearest a point just beyond it.
    ZaVF::GeomRefDesc faceAtXZero() {
        const auto* body = dynamic_cast<Zo::BREP::Body*>(m_cubePath.leaf());
        Zo::ObjectPath nearest;
        double least = std::numeric_limits<double>::infinity();
        for (const FACE* face : body->getEntityPtr()->faces()) {
            Zo::ObjectPath path = m_cubePath;
            path.setLeafQualifier(Zo::BREP::Body::qualifierOf(face));
            const auto field = std::dynamic_pointer_cast<orusdk::ObservableReferenceSDF>(
                m_context.refStore->getRef(m_context.refStore->ensureRefFromObjectPath(path, 0)));
            const double distance = field ? std::abs(field->geom()->getSDF(std::nullopt)({-1, 10, 10})) : least;
            if (distance < least) {
                least = distance;
                nearest = path;
            }
        }
        EXPECT_NEAR(least, 1, 1e-4);
        return ZaVF::GeomRefDesc(nearest, "", "");
    }

    Zo::ObjectPath m_cubePath;
    /// The model's context before any lattice, to build lattices apart from it.
    ZaVF::OruModelContext m_empty;
};

/// A box of the cube, from x0 to x1 along x.
inline Box slab(double x0, double x1, double low = 4, double high = 16) {
    return Box(x0, low, low, x1, high, high);
}

} // namespace Test
