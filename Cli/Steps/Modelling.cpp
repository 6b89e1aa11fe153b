/*
 * Runs volumetric workers for the steps, finds and validates the models they work on, and parses
 * their number triples. Whether the design is modelled directly or with a timeline decides how an
 * outcome is judged: by the request's status in the first case, by the created feature in the
 * second. Functions that take the session report failures through it as messages, and their
 * callers only pass the failure on. The parsers report nothing and return an empty optional.
 */
#include "Cli/Steps/Modelling.h"

#include "Cli/Step.h"
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Component/BrevantAssetAdapter.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Requests/VolFieldWorkerRequest.h"

#include <sstream>

namespace Cli {

using namespace ZaVF;
using Za::DesignCapture::DcFeature;

// Without an adapter the answer is false, and the design is treated as one with a timeline.
bool modelledDirectly(Session& session) {
    const auto adapter = Za::BrevantAssetAdapter::queryAdapter(&session.design());
    return adapter && adapter->isInDirectModelingEnvironment();
}

// Lists the root component's volumetric features in the order of their creation, or none if it has
// no fragment. The pointers are borrowed from the fragment's features and must not be deleted.
std::vector<DesignCapture::DcVolFieldBase*> volumetricFeatures(Session& session) {
    std::vector<DesignCapture::DcVolFieldBase*> features;
    if (Za::DesignCapture::DcDesignFragment* fragment = session.rootComponent().fragment())
        for (const auto& feature : fragment->creationOrderFeatures().getAll())
            if (auto* volumetric = dynamic_cast<DesignCapture::DcVolFieldBase*>(feature.get()))
                features.push_back(volumetric);
    return features;
}

// The number is the count of volumetric features, so it fits the newest one and should be asked
// for right after that is made: a third feature gives ", feature 3". Direct modelling gives an
// empty text.
std::string featureNumber(Session& session) {
    return modelledDirectly(session) ? "" : ", feature " + std::to_string(volumetricFeatures(session).size());
}

// Takes over a worker that the caller has released and wraps it in a request. The result holds a
// feature only with a timeline; in direct modelling a successful run has ok set and a null
// feature, so callers need ranDirectly to get at what the worker made.
Ran runWorker(Session& session, VolFieldWorkerBase* worker, const std::string& what,
              const std::function<void(const VolFieldWorkerBase&)>& ranDirectly) {
    const bool direct = modelledDirectly(session);
    Zo::Status status;
    auto* request = VolFieldWorkerRequest::make(&session.design(), !direct, worker);
    Zo::RequestProcessor::processChangeRequest(request, false, status);
    // The feature and the worker are reached through the request, so both are read before destroy.
    // The callback must take what it needs during its call and not keep the worker.
    DcFeature* feature = request->getCreatedFeature();
    if (direct && !status.isError() && ranDirectly)
        ranDirectly(*request->worker());
    request->destroy();
    // No feature is expected here, so the status alone tells success from failure. A warning is
    // passed on and still counts as success.
    if (direct) {
        if (status.isError()) {
            session.message("the " + what + " failed: " + Session::textOf(status));
            return {};
        }
        if (status.isWarning())
            session.message("warning: " + Session::textOf(status));
        return {.ok = true};
    }
    if (!feature) {
        session.message("the " + what + " was not made. " + Session::textOf(status));
        return {};
    }
    // The cause is recognised by looking for the known error text inside the feature's message. If
    // it is found, the message also says how to change the lattice that is there or choose another
    // body.
    if (feature->computeStatus() == Za::DcServer::eDcComputeFailed) {
        // The feature keeps the messages of its codes.
        const bool taken = feature->statusMessage().find(Za::BrevantErrorInterface::getErrorMessage(
                               ErrorCode::BoundaryBodyAlreadyHasModel)) != std::wstring::npos;
        session.message("the " + what + " failed: " + Session::textOf(feature->statusMessage()) +
                        (taken ? " Change the lattice that is there with 'set N.NAME=VALUE', or give another body with "
                                 "--body."
                               : ""));
        return {};
    }
    if (feature->computeStatus() == Za::DcServer::eDcComputeWarning)
        session.message("warning: " + Session::textOf(feature->statusMessage()));
    return {.ok = true, .feature = feature};
}

std::optional<DesignBody> modelledBody(Session& session, const std::string& name, const std::string& step) {
    const auto hasModel = [](const DesignBody& body) {
        return bool(VolFieldModel::getVolFieldModelForBody(body.body));
    };
    const std::string addLattice = "Add a 'lattice' step before '" + step + "'.";
    std::optional<DesignBody> body = session.findBody(name, hasModel, "has a volumetric model. " + addLattice);
    // A body can come back from the search without a model, so it is tested again here. Callers
    // may therefore use the model of a returned body without a null test.
    if (body && !hasModel(*body)) {
        session.message("the body '" + body->name + "' has no volumetric model. " + addLattice);
        return std::nullopt;
    }
    return body;
}

namespace {

/// What to change when the add-in finds a body that bounds no volume.
std::string whatToChangeFor(const std::string& code, const DesignBody& body) {
    if (code == ErrorCode::ModelBadBoundaryBody)
        return " The body '" + body.name +
               "' bounds no volume to fill: it is open or inside out. Mend it (close its holes, face its triangles "
               "outward) and open it again.";
    if (code == ErrorCode::BoundaryBodyNotFound)
        return " The body '" + body.name + "' is gone from the design. Open it again.";
    return {};
}

} // namespace

bool modelIsValid(Session& session, const DesignBody& body) {
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(body.body);
    // A missing model is given an error code of its own, so that it is reported in the same way as
    // an invalid one. An empty code means valid.
    const std::string code = model ? model->isValid() : std::string(ErrorCode::VolumetricModelNotFound);
    if (code.empty())
        return true;
    session.message(Zo::toUtf8(Za::BrevantErrorInterface::getErrorMessage(code)) + whatToChangeFor(code, body));
    return false;
}

// Reads "0,0,45" as 0, 0 and 45. With oneForAll a single "6" becomes 6, 6 and 6; without it a
// single number is refused, as is "1,2".
std::optional<std::array<double, 3>> triple(const std::string& text, bool oneForAll) {
    std::vector<double> values;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');) {
        const std::optional<double> value = number(part);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    if (values.size() == 1 && oneForAll)
        return std::array{values[0], values[0], values[0]};
    // getline yields no empty part after a final comma, so "1,2,3," also gives three values and
    // needs the second test. The count is tested first, which keeps back() from being called on an
    // empty text.
    if (values.size() != 3 || text.back() == ',')
        return std::nullopt;
    return std::array{values[0], values[1], values[2]};
}

// Accepts one size for all axes or three, and refuses the whole text if any side is 0 or less:
// "6,6,0" gives nothing.
std::optional<std::array<double, 3>> cellSize(const std::string& text) {
    const auto size = triple(text, true);
    if (!size || std::ranges::any_of(*size, [](double side) { return side <= 0; }))
        return std::nullopt;
    return size;
}

} // namespace Cli
