/*
 * Checks that construction points and curves lie at the same place in the world after a design is
 * saved and opened. Geometry is made both directly in a component's construction group and inside
 * a sketch, then found again in the reopened design. Paths built by pathTo() lead from the root
 * occurrence to each object, and worldOf() turns its local coordinates into world ones along such
 * a path.
 */
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Geometry/Geometry3D.h"
#include "Platform/Host/Geometry/Sketch.h"
#include "Tests/Support/Assembly.h"

namespace Test {
namespace {

/// Where a point of the path's leaf lies in the world: its sketch's coordinate system, then every occurrence.
RkGePoint3d worldOf(const Zo::ObjectPath& path, const RkGePoint3d& local) {
    // Applied from right to left: the sketch's transform first, then that of the occurrences. The
    // other order would turn and move the point before lifting it out of the sketch.
    return Zo::Comp::OccurrencePath(path).transform() * (Zo::Geometry::sketchTransform(path) * local);
}

Zo::ObjectPath pathTo(const Assembly::View& view, std::initializer_list<Zo::Entity*> below) {
    Zo::ObjectPath path{view.rootOccurrence, view.root,    view.root->componentBaseInstances(),
                        view.occurrence,     view.bracket, view.bracket->constructionGeometry()};
    for (Zo::Entity* entity : below)
        path.push(entity);
    return path;
}

TEST_F(Assembly, ConstructionPointsAndCurvesKeepTheirPlaceInTheirSketchAndOccurrenceAcrossSaveAndOpen) {
    const View design = view();
    Zo::CommonData::CommonBaseGroupEntity& construction = *design.bracket->constructionGeometry();
    Zo::Geometry::WorkPoint::make(construction, {1, 2, 3});
    // The sketch lies 5 above the bracket's origin.
    Zo::Geometry::Sketch* sketch = Zo::Geometry::Sketch::make(construction, RkGeMatrix3d::translation({0, 0, 5}));
    Zo::Geometry::Point3D::make(*sketch, {1, 0, 0});
    ASSERT_TRUE(Zo::Geometry::Curve3D::make(*sketch, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}));
    EXPECT_FALSE(Zo::Geometry::Curve3D::make(*sketch, {{0, 0, 0}})) << "a curve needs two points";

    auto opened = reopen();
    const View reopened = viewOf(*opened);
    const auto& stored = reopened.bracket->constructionGeometry()->children();
    // The order is that of creation, the work point and then the sketch. The sketch in turn holds
    // two children, so the refused one-point curve left nothing behind.
    ASSERT_EQ(stored.size(), 2u);
    auto* workPoint = dynamic_cast<Zo::Geometry::WorkPoint*>(stored[0].get());
    auto* storedSketch = dynamic_cast<Zo::Geometry::Sketch*>(stored[1].get());
    ASSERT_TRUE(workPoint && storedSketch && storedSketch->children().size() == 2);
    auto* point = dynamic_cast<Zo::Geometry::Point3D*>(storedSketch->children()[0].get());
    auto* curve = dynamic_cast<Zo::Geometry::Curve3D*>(storedSketch->children()[1].get());
    ASSERT_TRUE(point && curve);
    EXPECT_EQ(point->sketch(), storedSketch);
    EXPECT_FALSE(workPoint->sketch());
    EXPECT_EQ(curve->component(), reopened.bracket);
    // The two segments are 3 and 4 long.
    EXPECT_DOUBLE_EQ(curve->length(), 7);

    // In the bracket's occurrence, turned a quarter about z and moved by (10, 20, 30).
    EXPECT_NEAR(worldOf(pathTo(reopened, {workPoint}), workPoint->point()).distanceTo({8, 21, 33}), 0, 1e-12);
    // The point (1, 0, 0) is lifted by its sketch to (1, 0, 5), turned to (0, 1, 5) and moved to
    // (10, 21, 35). The work point above is in no sketch, so its z goes straight from 3 to 33.
    EXPECT_NEAR(worldOf(pathTo(reopened, {storedSketch, point}), point->point()).distanceTo({10, 21, 35}), 0, 1e-12);
    EXPECT_NEAR(worldOf(pathTo(reopened, {storedSketch, curve}), curve->points()[2]).distanceTo({6, 23, 35}), 0, 1e-12);
}

} // namespace
} // namespace Test
