/*
 * Makes lattices as features of a test design through a worker inside a change request, finds
 * faces by area, and samples the field of a model's volume. Both solidInBlock and
 * gyroidShareInBlock read one grid of points in one order, so a test can set the evaluated lattice
 * against the formula. Failed expectations here are recorded and let the helper go on to return a
 * value.
 */
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"

#include "Platform/Host/Base/Text.h"
#include "Platform/Host/DataModel/Request.h"
#include "Platform/Modeller/BODY.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace Test {
namespace {

using namespace ZaVF;

/// Points clear of the faces of the block, which runs from 0 to 10 under the peg.
std::vector<oru::Vec3f> blockGrid() {
    // The coordinates run from 0.5 to 0.5 + 0.47 * 19 = 9.43 on each axis, 8000 points in all.
    std::vector<oru::Vec3f> points;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            for (int k = 0; k < 20; ++k)
                points.push_back({0.5f + 0.47f * i, 0.5f + 0.47f * j, 0.5f + 0.47f * k});
    return points;
}

} // namespace

void LatticeFeature::request(const std::function<void()>& work, Zo::Asset* asset) {
    Zo::Status status;
    EXPECT_TRUE(Zo::RequestProcessor::processChange(
        *asset, [&](Zo::Status&) { work(); }, status))
        << Zo::toUtf8(status.toString());
}

Zo::ObjectPath LatticeFeature::faceOfArea(const View& parts, double area) {
    Zo::ObjectPath path = parts.bodyPath();
    // The path starts as the body's own, so an unchanged path after the loop means that no face
    // matched; if several match, the last one wins.
    for (const FACE* face : parts.body->getEntityPtr()->faces())
        if (std::abs(face->area() - area) < 1e-3)
            path.setLeafQualifier(Zo::BREP::Body::qualifierOf(face));
    EXPECT_NE(path, parts.bodyPath()) << "no face of area " << area;
    return path;
}

Zo::ObjectPath LatticeFeature::topFace(const View& parts) {
    // 100 - 9 * pi is about 71.73.
    return faceOfArea(parts, 100 - 9 * std::numbers::pi);
}

BaseModelDesc LatticeFeature::gyroid(const Zo::ObjectPath& body, double density, double size) {
    return BaseModelDesc(GeomRefDesc(body, "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), density,
                         {size, size, size}, {}, {}, BaseModelDesc::CellDimensions);
}

Zo::StrongRef<DesignCapture::DcVolFieldCreateLattice> LatticeFeature::createLattice(const BaseModelDesc& desc) {
    Zo::StrongRef<Za::DesignCapture::DcFeature> feature;
    request([&] {
        const std::unique_ptr<VolFieldCreateLatticeWorker> worker(VolFieldCreateLatticeWorker::make());
        worker->getBaseModelDesc() = desc;
        feature = worker->makeDcFeature();
    });
    // Null when no feature was made or it has another type, so callers test the result.
    return dynamic_cast<DesignCapture::DcVolFieldCreateLattice*>(feature.get());
}

Za::DesignCapture::DcDoubleParameter& LatticeFeature::density(const DesignCapture::DcVolFieldCreateLattice& feature) {
    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> parameters;
    feature.getAllParameters(parameters);
    return *parameters.at(0);
}

std::vector<bool> LatticeFeature::solidInBlock(const VolFieldModel& model) {
    const std::vector<oru::Vec3f> points = blockGrid();
    // NAN < 0 is false, so without a field each point counts as empty.
    std::vector<float> values(points.size(), NAN);
    const auto [outcome, field] = model.getOruVolume()->get_field();
    EXPECT_TRUE(outcome.ok()) << outcome.reason();
    if (field)
        field->evaluate(points, values);
    std::vector<bool> solid;
    for (const float value : values)
        solid.push_back(value < 0);
    return solid;
}

double LatticeFeature::gyroidShareInBlock(double density, double size) {
    constexpr double twoPi = 2 * std::numbers::pi;
    std::size_t solid = 0;
    const std::vector<oru::Vec3f> points = blockGrid();
    for (const oru::Vec3f& p : points) {
        const double x = p[0] / size * twoPi, y = p[1] / size * twoPi, z = p[2] / size * twoPi;
        const double cell =
            (std::sin(x) * std::cos(y) + std::sin(y) * std::cos(z) + std::sin(z) * std::cos(x)) / 3.0 + 0.5;
        // At density 0.4 a point is solid where the cell value exceeds 0.6; the comparison adds 0
        // or 1.
        solid += cell > 1 - density;
    }
    return double(solid) / double(points.size());
}

} // namespace Test
