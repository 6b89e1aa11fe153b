/*
 * Runs a lattice worker in a change request without recording a feature, converts the design to a
 * parametric one, and picks the base features out of the bracket's timeline.
 */
#include "Tests/VolField/DesignCapture/DirectModelFixture.h"

#include "Platform/Host/Base/Text.h"
#include "VolField/Requests/VolFieldWorkerRequest.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"

namespace Test {

using namespace ZaVF;

Zo::StrongRef<VolFieldModel> DirectModel::latticeNow(const Zo::ObjectPath& body, double density) {
    VolFieldCreateLatticeWorker* worker = VolFieldCreateLatticeWorker::make();
    worker->getBaseModelDesc() = gyroid(body, density);
    VolFieldWorkerRequest* request = VolFieldWorkerRequest::make(&asset(), false, worker);
    Zo::Status status;
    // Not an ASSERT, which cannot be used in a function that returns a value; after a failure the
    // code goes on to the lookup below.
    EXPECT_TRUE(Zo::RequestProcessor::processChangeRequest(request, false, status)) << Zo::toUtf8(status.toString());
    EXPECT_FALSE(request->getCreatedFeature());
    request->destroy();
    // The model is found through its body, since no feature exists to ask for it.
    return VolFieldModel::getVolFieldModelForBodyPath(body);
}

void DirectModel::convert() {
    request([&] {
        Zo::Status status;
        EXPECT_TRUE(Za::BrevantAssetAdapter::queryAdapter(&asset())->convertToParametric(status))
            << Zo::toUtf8(status.toString());
    });
}

std::vector<DesignCapture::DcVolFieldBaseFeature*> DirectModel::baseFeatures() {
    std::vector<DesignCapture::DcVolFieldBaseFeature*> features;
    // A bracket without a fragment gives an empty list, not a failure.
    if (Za::DesignCapture::DcDesignFragment* fragment = view().bracket->fragment())
        for (const auto& feature : fragment->creationOrderFeatures().getAll())
            if (auto* base = dynamic_cast<DesignCapture::DcVolFieldBaseFeature*>(feature.get()))
                features.push_back(base);
    return features;
}

} // namespace Test
