// Lattice features made through their worker inside requests, on the bodies of the test assembly, and the lattice
// that their models' volumes evaluate.
#pragma once

#include "Platform/Host/Base/Status.h"
#include "Tests/Support/Assembly.h"
#include "VolField/DesignCapture/DcVolFieldCreateLattice.h"

#include <functional>
#include <vector>

namespace Test {

class LatticeFeature : public Assembly {
protected:
    explicit LatticeFeature(bool timeline = true) : Assembly(timeline) {}

    /// Runs `work` as one request on `asset`, this test's by default.
    static void request(const std::function<void()>& work, Zo::Asset* asset);
    void request(const std::function<void()>& work) { request(work, &asset()); }

    /// A gyroid of `density` in cells of `size` on the body at the path, as a client makes it: a filled worker asked
    /// for its feature inside a request.
    static ZaVF::BaseModelDesc gyroid(const Zo::ObjectPath& body, double density, double size = 5);
    Zo::StrongRef<ZaVF::DesignCapture::DcVolFieldCreateLattice> createLattice(const ZaVF::BaseModelDesc& desc);

    static Zo::StrongRef<ZaVF::VolFieldModel> modelOf(const Zo::Entity* body) {
        return ZaVF::VolFieldModel::getVolFieldModelForBody(body);
    }
    /// The feature's density parameter, which the user edits in the timeline.
    static Za::DesignCapture::DcDoubleParameter& density(const ZaVF::DesignCapture::DcVolFieldCreateLattice& feature);

    /// The face of the body of that area, the one face of the body with it.
    static Zo::ObjectPath faceOfArea(const View& parts, double area);
    /// The top face of the block, which rings the peg of radius 3: a square of 10 less the peg's circle.
    static Zo::ObjectPath topFace(const View& parts);

    /// The sign of the volume's field on a grid inside the block of the body: solid or not, point by point.
    static std::vector<bool> solidInBlock(const ZaVF::VolFieldModel& model);
    /// The share of those points where the gyroid formula says solid.
    static double gyroidShareInBlock(double density, double size);
};

} // namespace Test
