// The self-checks of the bridge to the design's geometry: faceting solids into indexed meshes, and the distance to
// curves.
#include "Platform/Geometry/RkGeCircArc3d.h"
#include "Platform/Geometry/RkGeEllipArc3d.h"
#include "Platform/Geometry/RkGeNurbCurve3d.h"
#include "Platform/Host/Base/Status.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Base/Utility.h"
#include "Platform/Modeller/JVNInterface.h"
#include "VolField/Mesh/IndexedMeshBuilder.h"
#include "VolField/OruInterop/OruRefSDFCurve.h"
#include "VolField/SelfChecks/SelfCheck.h"

#include <cmath>

namespace ZaVF {
namespace {

using Zo::JVNInterface;

/// Within the check's tolerance of 1e-6 for points and vectors.
RkGeTol checkTolerance() {
    RkGeTol tol;
    tol.setEqualPoint(1e-6);
    tol.setEqualVector(1e-6);
    return tol;
}

/// The body as one mesh, its faces numbered from 0, with the faceting that suits the body.
Zo::StrongRef<IndexedMesh> meshOf(BODY* body) {
    return IndexedMeshBuilder::indexedMeshFromJVNBody(body, 0, nullptr);
}

} // namespace

// Facets a block, a cylinder and their union and compares the boxes with values worked out by
// hand. The union's mesh is then taken apart array by array, to see that each move empties just
// what was asked for.
VF_SELF_CHECK(testVolFieldIndexedMesh) {
    // The two numbers are the lower and upper corner on all three axes, so this is a cube with a
    // side of 35.
    auto pBlockBodyRaw = JVNInterface::createBlock(-12.0, 23.0);
    VF_ASSERT(pBlockBodyRaw);
    const std::unique_ptr<BODY> pBlockBody = std::move(pBlockBodyRaw);
    // Checked again after the move, to see that the body itself has arrived in the owning pointer.
    VF_ASSERT(pBlockBody);

    const Zo::StrongRef<IndexedMesh> imBlock = meshOf(pBlockBody.get());
    VF_ASSERT(imBlock);
    const Zo::BBox bbBlock = imBlock->boundingBox();
    // The length of the difference is the distance between the two corners, so all three
    // coordinates are checked at once.
    VF_ASSERT((bbBlock.minPt() - RkGePoint3d(-12., -12., -12.)).length() < 0.01);
    VF_ASSERT((bbBlock.maxPt() - RkGePoint3d(23., 23., 23.)).length() < 0.01);

    std::unique_ptr<BODY> pCylBody = JVNInterface::createCylinder({0, 0, 0}, {56, 67, 0}, 13.0);
    VF_ASSERT(pCylBody);
    const Zo::StrongRef<IndexedMesh> imCyl = meshOf(pCylBody.get());
    VF_ASSERT(imCyl);
    // The axis from the origin to (56, 67, 0) is about 87.321 long. A disc of radius 13 across it
    // reaches 13 * 67 / 87.321 = 9.975 in x, 13 * 56 / 87.321 = 8.337 in y and the full 13 in z.
    // Adding these to the axis ends gives the corners below.
    const Zo::BBox bbCyl = imCyl->boundingBox();
    // The cylinder's box is only looked at: whatever it is, the union is checked next.
    VF_ASSERT_AND_GO_ON((bbCyl.minPt() - RkGePoint3d(-9.975, -8.337, -13.)).length() < 0.01);
    VF_ASSERT_AND_GO_ON((bbCyl.maxPt() - RkGePoint3d(65.975, 75.337, 13.)).length() < 0.01);

    Zo::Status status;
    std::string error;
    // The result of the union is read from the first body, so from here on pBlockBody stands for
    // block and cylinder together. A failure becomes an error in the status, which the next
    // assertion looks at.
    if (!JVNInterface::Union(*pBlockBody, *pCylBody, error))
        status.addError(Zo::ToIString(error));
    VF_ASSERT(status.isOk());

    const Zo::StrongRef<IndexedMesh> im = meshOf(pBlockBody.get());
    VF_ASSERT(im);
    const Zo::BBox bb = im->boundingBox();
    // Each coordinate comes from whichever solid reaches further. The block gives -12 in x and y
    // and the top at 23; the cylinder gives the bottom at -13 and the far corner in x and y.
    VF_ASSERT((bb.minPt() - RkGePoint3d(-12., -12., -13.)).length() < 0.01);
    VF_ASSERT((bb.maxPt() - RkGePoint3d(65.975, 75.337, 23.)).length() < 0.01);

    std::vector<FACE*> allFaces;
    const bool ok = JVNInterface::getFacesFromBody(pBlockBody.get(), allFaces);
    VF_ASSERT(ok);
    // Six faces come from the block and three from the cylinder: its side, its far cap, and a
    // sliver of its near cap. The sliver is there because the cylinder starts inside the block
    // but, with radius 13, reaches 1 below the block's bottom at -12.
    VF_ASSERT(allFaces.size() == 9);
    std::size_t numMeshFaces = 0;
    // Faceting the faces one by one must give as many triangles in total as faceting the whole
    // body. A face without a mesh adds nothing, and so would show up as a difference in the sum.
    for (FACE* face : allFaces)
        if (const Zo::StrongRef<IndexedMesh> faceMesh = IndexedMeshBuilder::indexedMeshFromJVNFace(face, 0, nullptr))
            numMeshFaces += faceMesh->triangleCount();
    VF_ASSERT(numMeshFaces == im->triangleCount());

    // A mesh made from a body carries normals, texture coordinates and group ids, but no colors.
    VF_ASSERT(im->hasVerticesAndTriangles());
    VF_ASSERT(im->hasNormals());
    VF_ASSERT(im->hasUVs());
    VF_ASSERT(!im->hasColors());
    VF_ASSERT(im->hasGroupIds());
    // The counts are taken now because the moves below empty the mesh.
    const std::size_t numVertsBefore = im->vertexCount();
    const std::size_t numTrisBefore = im->triangleCount();

    std::vector<float> verticesOut, normalsOut, uvsOut, colorsOut;
    std::vector<std::uint32_t> trianglesOut, groupIdsOut;
    // The arguments stand for vertices, normals, texture coordinates, colors, triangles and group
    // ids, in that order. A null pointer leaves its array in the mesh. Once the vertices are gone
    // hasVerticesAndTriangles() is false, although the triangles are still there.
    im->moveIndexedMeshData(&verticesOut, nullptr, nullptr, nullptr, nullptr, nullptr);
    VF_ASSERT(!im->hasVerticesAndTriangles());
    VF_ASSERT(im->hasNormals());
    VF_ASSERT(im->hasUVs());
    VF_ASSERT(!im->hasColors());
    VF_ASSERT(im->hasGroupIds());

    // Colors are asked for although the mesh has none; that must do no harm, and the group ids
    // must stay.
    im->moveIndexedMeshData(nullptr, &normalsOut, &uvsOut, &colorsOut, nullptr, nullptr);
    VF_ASSERT(!im->hasNormals());
    VF_ASSERT(!im->hasUVs());
    VF_ASSERT(!im->hasColors());
    VF_ASSERT(im->hasGroupIds());
    const std::size_t numVertsAfter = im->vertexCount();
    VF_ASSERT(numVertsAfter == 0);
    // Vertices are moved out as a flat array of three floats each, so 3 * numVertsBefore floats
    // are expected.
    VF_ASSERT(numVertsBefore == verticesOut.size() / 3);
    // The triangles have not been moved yet, so their count must have outlived the loss of the
    // vertices they refer to.
    std::size_t numTrisAfter = im->triangleCount();
    VF_ASSERT(numTrisAfter == numTrisBefore);

    im->moveIndexedMeshData(nullptr, nullptr, nullptr, nullptr, &trianglesOut, nullptr);
    VF_ASSERT(!im->hasVerticesAndTriangles());
    VF_ASSERT(!im->hasNormals());
    VF_ASSERT(!im->hasUVs());
    VF_ASSERT(!im->hasColors());
    VF_ASSERT(im->hasGroupIds());

    im->moveIndexedMeshData(nullptr, nullptr, nullptr, nullptr, nullptr, &groupIdsOut);
    numTrisAfter = im->triangleCount();
    VF_ASSERT(numTrisAfter == 0);
    // The indices are flat too, three to a triangle, which ties the array received to the count
    // taken before the moves.
    VF_ASSERT(numTrisBefore == trianglesOut.size() / 3);
    VF_ASSERT(!im->hasNormals());
    VF_ASSERT(!im->hasUVs());
    VF_ASSERT(!im->hasColors());
    VF_ASSERT(!im->hasGroupIds());
}

// Wraps an ellipse, a circle and a fitted spline in OruRefSDFCurve and checks box, distance,
// evaluator and closest point. The distances come from plain geometry where that is possible, and
// the function from getSDF is held against signedDistance at the same points.
VF_SELF_CHECK(testVolFieldSDFCurve) {
    const RkGeTol tol = checkTolerance();

    // Centre (1, 2, 3), radius 2 along x and 1 along y. The box therefore runs from -1 to 3 in x
    // and from 1 to 3 in y, and is flat at z = 3.
    const RkGeEllipArc3d ellipse({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, 2.0, 1.0);
    const auto ellipseCurve = std::make_shared<OruRefSDFCurve>(&ellipse, orusdk::OruUuid::generate());
    {
        const Zo::BBox zoBox = ellipseCurve->boundingBox();
        VF_ASSERT(zoBox.minPt().isEqualTo(RkGePoint3d(-1.0, 1.0, 3.0), tol));
        VF_ASSERT(zoBox.maxPt().isEqualTo(RkGePoint3d(3.0, 3.0, 3.0), tol));
        const orusdk::OruBBox<double> oruBox = ellipseCurve->bounds();
        VF_ASSERT(
            RkGePoint3d(oruBox.minP().x, oruBox.minP().y, oruBox.minP().z).isEqualTo(RkGePoint3d(-1.0, 1.0, 3.0), tol));
        VF_ASSERT(
            RkGePoint3d(oruBox.maxP().x, oruBox.maxP().y, oruBox.maxP().z).isEqualTo(RkGePoint3d(3.0, 3.0, 3.0), tol));
        const auto sdf = ellipseCurve->getSDF(std::nullopt);
        double dist = sdf({0, 0, 0});
        VF_ASSERT(Zo::Utility::essentiallyEqual(dist, ellipseCurve->signedDistance({0, 0, 0})));
        // The origin lies 3 below the ellipse's plane and about 1.101 from the curve within it:
        // the square root of 9 + 1.213 is 3.1958.
        VF_ASSERT(Zo::Utility::essentiallyEqual(dist, 3.1957766054516421));
        dist = sdf({1, 2, 3});
        // From the centre the nearest points are the ends of the short radius, 1 away. The value
        // is positive: a closed curve has no inside with negative distances here.
        VF_ASSERT(Zo::Utility::essentiallyEqual(dist, 1));
        const orusdk::ParametricCurveEvaluator ellipseEval = ellipseCurve->getEvaluator();
        VF_ASSERT(ellipseEval.length > 0);
        // The functions of the evaluator are only tested for being set; none of them is called.
        VF_ASSERT(ellipseEval.closestParam);
        VF_ASSERT(ellipseEval.pointAt);
        VF_ASSERT(ellipseEval.frameAt);
        VF_ASSERT(ellipseEval.lengthAt);
        const oru::Vec3d oruPt = ellipseCurve->closestPoint({4, 5, 6});
        // The geometry library's own closest point is the reference, so this checks the conversion
        // between the two point types as well as the result.
        VF_ASSERT(RkGePoint3d(oruPt.x, oruPt.y, oruPt.z).isEqualTo(ellipse.closestPointTo({4, 5, 6}), tol));
    }

    // Centre (2, 2, 0) and radius 2 in the xy plane, so the circle touches both axes and its box
    // runs from the origin to (4, 4, 0).
    const RkGeCircArc3d circle({2, 2, 0}, RkGeVector3d::kZAxis, 2.0);
    const auto circleCurve = std::make_shared<OruRefSDFCurve>(&circle, orusdk::OruUuid::generate());
    {
        const Zo::BBox zoBox = circleCurve->boundingBox();
        VF_ASSERT(zoBox.minPt().isEqualTo(RkGePoint3d(0.0, 0.0, 0.0), tol));
        VF_ASSERT(zoBox.maxPt().isEqualTo(RkGePoint3d(4.0, 4.0, 0.0), tol));
        const orusdk::OruBBox<double> oruBox = circleCurve->bounds();
        VF_ASSERT(
            RkGePoint3d(oruBox.minP().x, oruBox.minP().y, oruBox.minP().z).isEqualTo(RkGePoint3d(0.0, 0.0, 0.0), tol));
        VF_ASSERT(
            RkGePoint3d(oruBox.maxP().x, oruBox.maxP().y, oruBox.maxP().z).isEqualTo(RkGePoint3d(4.0, 4.0, 0.0), tol));
        const auto sdf = circleCurve->getSDF(std::nullopt);
        const double c1 = sdf({3, 0, 0});
        const double c2 = circleCurve->signedDistance({3, 0, 0});
        VF_ASSERT(Zo::Utility::essentiallyEqual(c1, c2));
        // (3, 0, 0) is off the centre by (1, -2), so the square root of 5 away from it; less the
        // radius of 2 that leaves about 0.236.
        VF_ASSERT(Zo::Utility::essentiallyEqual(c1, std::sqrt(5) - 2));
        double dist = sdf({5, 5, 0});
        VF_ASSERT(Zo::Utility::essentiallyEqual(dist, circleCurve->signedDistance({5, 5, 0})));
        // (5, 5, 0) is 3 off the centre in x and in y: 3 times the square root of 2 is 4.2426,
        // less the radius 2.2426.
        VF_ASSERT(Zo::Utility::essentiallyEqual(dist, 2.2426406871192852));
        // At the centre every point of the circle is equally near. The distance must still come
        // out as the radius, with a plus sign.
        dist = sdf({2, 2, 0});
        VF_ASSERT(Zo::Utility::essentiallyEqual(dist, circleCurve->signedDistance({2, 2, 0})));
        VF_ASSERT(Zo::Utility::essentiallyEqual(dist, 2));
        const orusdk::ParametricCurveEvaluator circleEval = circleCurve->getEvaluator();
        VF_ASSERT(circleEval.length > 0);
        VF_ASSERT(circleEval.closestParam);
        VF_ASSERT(circleEval.pointAt);
        VF_ASSERT(circleEval.frameAt);
        VF_ASSERT(circleEval.lengthAt);
        const oru::Vec3d oruPt = circleCurve->closestPoint({4, 5, 6});
        VF_ASSERT(RkGePoint3d(oruPt.x, oruPt.y, oruPt.z).isEqualTo(circle.closestPointTo({4, 5, 6}), tol));
    }

    // The points run from x = 2 to x = -2, with a dip to y = -1 in the middle. The first and the
    // last leg both point along -x, so the averaged and normalized tangent is (-1, 0, 0), and it
    // serves for both ends of the fit.
    const std::vector<RkGePoint3d> fitPoints{{2, 0, 0}, {1, 0, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 0, 0}, {-2, 0, 0}};
    const RkGeVector3d tangent = (((fitPoints[1] - fitPoints[0]).normal(RkGeContext::gTol) +
                                   (fitPoints[5] - fitPoints[4]).normal(RkGeContext::gTol)) *
                                  0.5)
                                     .normal(RkGeContext::gTol);
    const std::optional<RkGeNurbCurve3d> fitted =
        RkGeNurbCurve3d::interpolate(fitPoints, tangent, tangent, RkGeContext::gTol);
    // The fit may return nothing, so this has to hold before the curve is dereferenced below.
    VF_ASSERT(fitted);
    const RkGeNurbCurve3d& splineCurve = *fitted;
    const auto nurbsCurve = std::make_shared<OruRefSDFCurve>(&splineCurve, orusdk::OruUuid::generate());
    {
        const auto sdf = nurbsCurve->getSDF(std::nullopt);
        double dist = sdf({0, 0, 0});
        // The fit points nearest to the origin, (1, 0, 0) and (-1, 0, 0), are exactly 1 away. A
        // value below 1 means that the spline comes closer between its fit points.
        VF_ASSERT(Zo::Utility::essentiallyEqual(dist, 0.96617869015597158));
        VF_ASSERT(dist - nurbsCurve->signedDistance({0, 0, 0}) <= .01);
        dist = sdf({1, 0, 0});
        VF_ASSERT(dist - nurbsCurve->signedDistance({1, 0, 0}) <= .01);
        // The first two probes lie beyond the open ends of the curve, where the end point is the
        // nearest. (2, 1, 1) is off (2, 0, 0) by 1 in y and in z, which gives the square root of
        // 2, and (-2, 1, 0) is 1 from (-2, 0, 0). The third is a fit point, so the curve passes
        // through it at distance 0.
        const double d1 = nurbsCurve->signedDistance({2, 1, 1});
        const double d2 = nurbsCurve->signedDistance({-2, 1, 0});
        const double d3 = nurbsCurve->signedDistance({1, 0, 0});
        VF_ASSERT(Zo::Utility::essentiallyEqual(d1, std::sqrt(2)));
        VF_ASSERT(Zo::Utility::essentiallyEqual(d2, 1.0));
        VF_ASSERT(Zo::Utility::essentiallyEqual(d3, 0.0));
        const orusdk::ParametricCurveEvaluator nurbsEval = nurbsCurve->getEvaluator();
        VF_ASSERT(nurbsEval.length > 0);
        VF_ASSERT(nurbsEval.closestParam);
        VF_ASSERT(nurbsEval.pointAt);
        VF_ASSERT(nurbsEval.frameAt);
        VF_ASSERT(nurbsEval.lengthAt);
        const oru::Vec3d oruPt = nurbsCurve->closestPoint({4, 5, 6});
        VF_ASSERT(RkGePoint3d(oruPt.x, oruPt.y, oruPt.z).isEqualTo(splineCurve.closestPointTo({4, 5, 6}), tol));
    }
}

} // namespace ZaVF
