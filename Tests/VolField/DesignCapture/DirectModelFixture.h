// The test assembly modelled directly: models made at once by their workers, without timeline features, until the
// design is converted to one with a timeline in each component.
#pragma once

#include "Platform/Host/Component/BrevantAssetAdapter.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/DesignCapture/DcVolFieldBaseFeature.h"

#include <vector>

namespace Test {

class DirectModel : public LatticeFeature {
protected:
    DirectModel() : LatticeFeature(false) {}

    bool isDirect() { return Za::BrevantAssetAdapter::queryAdapter(&asset())->isInDirectModelingEnvironment(); }
    /// A gyroid on the body at the path, made at once, as a client makes it where the design keeps no timeline: a
    /// worker request with its create-feature flag cleared.
    Zo::StrongRef<ZaVF::VolFieldModel> latticeNow(const Zo::ObjectPath& body, double density);
    /// Converts the design in one request.
    void convert();

    Za::DesignCapture::DcDesignFragment& timeline() { return *view().bracket->fragment(); }
    /// The bracket's base features, in timeline order.
    std::vector<ZaVF::DesignCapture::DcVolFieldBaseFeature*> baseFeatures();
};

} // namespace Test
