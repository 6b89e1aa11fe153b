// Registering the design's own geometry: bodies, faces, vertices, mesh bodies and occurrences.
#include "Platform/Geometry/RkGeCircArc3d.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Geometry/Geometry3D.h"
#include "Platform/Host/Geometry/Sketch.h"
#include "Platform/Modeller/BODY.h"
#include "Platform/Modeller/ENTITY.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/Assembly.h"
#include "VolField/OruInterop/ComponentOfPath.h"
#include "VolField/OruInterop/OruRefSDFCurve.h"
#include "VolField/OruInterop/OruRefSDFMesh.h"
#include "VolField/OruInterop/OruRefSDFPoint.h"
#include "VolField/OruInterop/OruRefStore.h"
#include "VolField/OruInterop/OruRefTransform.h"

#include <gtest/gtest.h>

namespace {

using namespace ZaVF;

// The fixture puts one store into the test assembly. The tests register object paths in it,
// measure the references by uuid through distanceAt, and find the same store in a reopened design
// through storeOf.
class StoreInAssembly : public Test::Assembly {
protected:
    /// The store lives in a client container of the root component, as the add-in's models do.
    StoreInAssembly() {
        auto container = Zo::CommonData::CommonBaseGroupEntity::make(view().root);
        view().root->addClientContainer(kContainer, container);
        m_store = OruRefStore::make(container.get());
        container->addChild(m_store);
        // Reset last, so that building the container and the store leaves no steps to undo.
        asset().history().reset();
    }

    // Looks the container up by its name in the given design and takes its first child, so the
    // store has to stay first there. Null when the container is missing, holds nothing or begins
    // with another kind of entity.
    static OruRefStore* storeOf(Zo::Asset& asset) {
        const auto* container = viewOf(asset).root->getClientContainer(kContainer);
        return container && !container->children().empty() ? dynamic_cast<OruRefStore*>(container->children()[0].get())
                                                           : nullptr;
    }

    static constexpr const char* kContainer = "test.references";

    // Fetches the reference anew at each call, so a rebuilt one is measured in its new shape. A
    // uuid that yields no distance field fails the test and gives 0 instead of dereferencing null.
    double distanceAt(OruRefStore& store, const orusdk::OruUuid& uuid, const oru::Vec3d& point) {
        auto* field = dynamic_cast<orusdk::ObservableReferenceSDF*>(store.getRef(uuid).get());
        EXPECT_TRUE(field);
        return field ? field->geom()->getSDF(std::nullopt)(point) : 0;
    }

    Zo::StrongRef<OruRefStore> m_store;
};

TEST_F(StoreInAssembly, ABodyKeepsItsUuidAndGetsANewReferenceWhenItChanges) {
    const Zo::ObjectPath path = view().bodyPath();
    const orusdk::OruUuid uuid = m_store->ensureRefFromObjectPath(path, 0);
    ASSERT_FALSE(uuid.is_nil());
    // The copied pointer keeps the first reference alive, so the later comparison cannot meet a
    // new object at the same address.
    const auto first = m_store->getRef(uuid);
    EXPECT_EQ(m_store->ensureRefFromObjectPath(path, 0), uuid);
    EXPECT_EQ(m_store->getRef(uuid), first) << "nothing changed, so nothing was rebuilt";
    EXPECT_EQ(m_store->refMap().size(), 1u);
    EXPECT_EQ(m_store->refMap().at(uuid.to_string())->refHash(), view().body->contentHash());
    // In the body's own coordinates: the block from 0 to 10, its top carrying the peg.
    EXPECT_NEAR(distanceAt(*m_store, uuid, {5, 5, 5}), -5, 1e-5);
    // x = -2 lies 2 outside the face at x = 0; distances are positive outside and negative inside.
    EXPECT_NEAR(distanceAt(*m_store, uuid, {-2, 5, 5}), 2, 1e-5);

    view().body->setSolid(Zo::JVNInterface::createBlock(0, 20));
    EXPECT_EQ(m_store->ensureRefFromObjectPath(view().bodyPath(), 0), uuid);
    EXPECT_NE(m_store->getRef(uuid), first);
    EXPECT_NEAR(distanceAt(*m_store, uuid, {5, 5, 5}), -5, 1e-5);
    // (5, 5, 5) is 5 deep in the old block and the new one alike. (10, 10, 10) tells them apart:
    // it was a corner of the old block, at distance 0, and is the middle of the block from 0 to
    // 20.
    EXPECT_NEAR(distanceAt(*m_store, uuid, {10, 10, 10}), -10, 1e-5);
}

TEST_F(StoreInAssembly, FacesVerticesMeshBodiesAndOccurrencesEachGetTheirKindOfReference) {
    const View parts = view();
    BODY* solid = parts.body->getEntityPtr();
    const std::uint64_t face = Zo::BREP::Body::qualifierOf(solid->faces()[0]);
    const VERTEX* corner = solid->vertices()[0];
    Zo::ObjectPath vertexPath = parts.bodyPath(Zo::BREP::Body::qualifierOf(corner));
    vertexPath.setLeafClientType(256);
    Zo::ObjectPath occurrencePath = parts.bodyPath();
    // Dropping the body leaves a path that ends in the bracket, which registers as a placement
    // instead of a shape.
    occurrencePath.pop_to(parts.bracket);

    const orusdk::OruUuid faceUuid = m_store->ensureRefFromObjectPath(parts.bodyPath(face), 0);
    const orusdk::OruUuid vertexUuid = m_store->ensureRefFromObjectPath(vertexPath, 0);
    const orusdk::OruUuid meshUuid = m_store->ensureRefFromObjectPath(parts.meshBodyPath(), 0);
    const orusdk::OruUuid placed = m_store->ensureRefFromObjectPath(occurrencePath, 0);
    EXPECT_EQ(m_store->refMap().size(), 4u);

    EXPECT_TRUE(std::dynamic_pointer_cast<OruRefSDFMesh>(m_store->getRef(faceUuid)));
    const auto point = std::dynamic_pointer_cast<OruRefSDFPoint>(m_store->getRef(vertexUuid));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->point(), corner->position());
    // The cube of side 4 that the mesh body places 50 up.
    EXPECT_NEAR(distanceAt(*m_store, meshUuid, {2, 2, 52}), -2, 1e-5);
    const auto transform = std::dynamic_pointer_cast<OruRefTransform>(m_store->getRef(placed));
    ASSERT_TRUE(transform);
    EXPECT_TRUE(transform->matrix().isEqualTo(Zo::Comp::OccurrencePath(occurrencePath).transform()));

    // A face group of the mesh body: the cube's face facing -x, the group of its first two triangles.
    Zo::ObjectPath groupPath = parts.meshBodyPath();
    groupPath.setLeafQualifier(ZaMesh::MREP::IMeshBody::faceGroupQualifier(0));
    const orusdk::OruUuid group = m_store->ensureRefFromObjectPath(groupPath, 0);
    EXPECT_NE(group, meshUuid);
    // The group lies in the plane x = 0 and (2, 52) falls within its square, so the distance is 3.
    // An open face has no inside, hence the absolute value.
    EXPECT_NEAR(std::abs(distanceAt(*m_store, group, {-3, 2, 52})), 3, 1e-5);
    // A work point of the bracket.
    auto* workPoint = Zo::Geometry::WorkPoint::make(*parts.bracket->constructionGeometry(), {1, 2, 3});
    Zo::ObjectPath pointPath = occurrencePath;
    // Paths are extended from the outside in: first the group that owns the work point, then the
    // point itself.
    pointPath.push(parts.bracket->constructionGeometry());
    pointPath.push(workPoint);
    const orusdk::OruUuid work = m_store->ensureRefFromObjectPath(pointPath, 0);
    // Measured in the bracket's own coordinates, whatever its placement: z = 8 is 5 above the
    // point's z = 3.
    EXPECT_NEAR(distanceAt(*m_store, work, {1, 2, 8}), 5, 1e-12);

    EXPECT_TRUE(m_store->ensureRefFromObjectPath(Zo::ObjectPath(), 0).is_nil());
    // Four from above, the face group and the work point; the empty path has added nothing.
    EXPECT_EQ(m_store->refMap().size(), 6u);

    // Every edge of the block with a peg is a curve; the peg's two rims are circles of radius 3 about (5, 5).
    int circles = 0;
    for (const EDGE* edge : solid->edges()) {
        const orusdk::OruUuid uuid =
            m_store->ensureRefFromObjectPath(parts.bodyPath(Zo::BREP::Body::qualifierOf(edge)), 0);
        const auto curve = std::dynamic_pointer_cast<OruRefSDFCurve>(m_store->getRef(uuid));
        ASSERT_TRUE(curve && curve->geometry());
        EXPECT_NEAR(curve->getEvaluator().length, edge->length(), 1e-6 * edge->length());
        if (const auto* rim = dynamic_cast<const RkGeCircArc3d*>(curve->geometry())) {
            ++circles;
            const RkGePoint3d centre = rim->center();
            // The circle's own z goes into the target, so this checks x and y alone and holds for
            // both rims.
            EXPECT_NEAR(centre.distanceTo({5, 5, centre.z}), 0, 1e-9);
            // Each point of a circle is one radius from its centre, so the distance there is 3.
            EXPECT_NEAR(distanceAt(*m_store, uuid, {centre.x, centre.y, centre.z}), 3, 1e-6);
        }
    }
    // Without this count the checks on circles would pass even if no edge gave one.
    EXPECT_EQ(circles, 2);
}

TEST_F(StoreInAssembly, RegisteredGeometryMeasuresTheSameAfterSaveAndOpen) {
    const orusdk::OruUuid body = m_store->ensureRefFromObjectPath(view().bodyPath(), 0);
    const orusdk::OruUuid mesh = m_store->ensureRefFromObjectPath(view().meshBodyPath(), 0);
    const std::uint64_t key = m_store->getRefKeyFromUuid(body);
    // Inside the block, in the peg, outside the block, in the middle of the mesh cube, and 1 below
    // that cube.
    const oru::Vec3d probes[] = {{5, 5, 5}, {5, 5, 15}, {12, -1, 3}, {2, 2, 52}, {1, 3, 49}};

    auto opened = reopen();
    OruRefStore* store = storeOf(*opened);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getRefKeyFromUuid(body), key);
    EXPECT_EQ(OruRefWrapper::getRefKeyFromObjectPath(viewOf(*opened).bodyPath()), key)
        << "keys come from ids and the asset's guid, which a file keeps";
    for (const oru::Vec3d& probe : probes) {
        // Compared without a tolerance: the opened store has to give the same number, not a close
        // one.
        EXPECT_EQ(distanceAt(*store, body, probe), distanceAt(*m_store, body, probe));
        EXPECT_EQ(distanceAt(*store, mesh, probe), distanceAt(*m_store, mesh, probe));
    }
    EXPECT_EQ(store->ensureRefFromObjectPath(viewOf(*opened).bodyPath(), 0), body)
        << "the opened body is the same geometry, so it keeps its reference";
}

} // namespace

namespace {

TEST_F(StoreInAssembly, ThePathOfABodyEndsInItsComponent) {
    EXPECT_EQ(lastBrevantComponentInPath(view().bodyPath()), view().bracket);
    // A path that ends in a component gives that component; an empty path has none and gives null.
    EXPECT_EQ(lastBrevantComponentInPath(Zo::ObjectPath{view().rootOccurrence, view().root}), view().root);
    EXPECT_EQ(lastBrevantComponentInPath(Zo::ObjectPath()), nullptr);
}

TEST_F(StoreInAssembly, AConstructionCurveIsRebuiltAtEveryRegistrationAndMeasuresAfterOpening) {
    Zo::CommonData::CommonBaseGroupEntity& construction = *view().bracket->constructionGeometry();
    Zo::Geometry::Sketch* sketch = Zo::Geometry::Sketch::make(construction, RkGeMatrix3d::translation({0, 0, 5}));
    Zo::Geometry::Curve3D* curve = Zo::Geometry::Curve3D::make(*sketch, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    ASSERT_TRUE(curve);
    Zo::ObjectPath curvePath = view().bodyPath();
    // The body at the end is replaced by the curve's chain of owners: construction group, sketch,
    // then the curve.
    curvePath.pop_to(view().bracket);
    curvePath.push(&construction);
    curvePath.push(sketch);
    curvePath.push(curve);

    const orusdk::OruUuid uuid = m_store->ensureRefFromObjectPath(curvePath, 0);
    ASSERT_FALSE(uuid.is_nil());
    const auto first = m_store->getRef(uuid);
    // A construction curve has no content hash: it is never up to date, and is built again under its uuid.
    EXPECT_EQ(m_store->ensureRefFromObjectPath(curvePath, 0), uuid);
    EXPECT_NE(m_store->getRef(uuid), first);
    // The sketch lifts the curve 5 up.
    EXPECT_NEAR(distanceAt(*m_store, uuid, {1, 0, 5}), 0, 1e-9);
    EXPECT_NEAR(distanceAt(*m_store, uuid, {1, 0, 0}), 5, 1e-9);

    auto opened = reopen();
    OruRefStore* store = storeOf(*opened);
    ASSERT_TRUE(store);
    // Once lifted, the second leg runs from (3, 0, 5) to (3, 4, 5), and the probe is 1 above its
    // middle.
    EXPECT_NEAR(distanceAt(*store, uuid, {3, 2, 6}), 1, 1e-9);
}

} // namespace
