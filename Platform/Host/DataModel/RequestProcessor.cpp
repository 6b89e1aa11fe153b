/*
 * Runs a request inside a transaction on its asset's history, so that its changes end up as one
 * undo step or as the preview. A plain function is wrapped in a request and takes the same path.
 * Failures reach the caller through the status.
 */
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/DataModel/Request.h"

#include <exception>

namespace Zo {
namespace {

class ChangeRequest final : public Request {
public:
    ChangeRequest(Asset& asset, const std::function<void(Status&)>& change) : Request(&asset), m_change(change) {}

private:
    void onExecute(Status& status) override {
        Request::onExecute(status);
        m_change(status);
    }
    // A reference is enough: processChange runs and destroys the request before the caller's
    // function can go away.
    const std::function<void(Status&)>& m_change;
};

} // namespace

bool RequestProcessor::processChange(Asset& asset, const std::function<void(Status&)>& change, Status& status,
                                     bool preview) {
    auto* request = new ChangeRequest(asset, change);
    const bool ok = processChangeRequest(request, preview, status);
    request->destroy();
    return ok;
}

bool RequestProcessor::processChangeRequest(Request* request, bool preview, Status& status) {
    if (!request || !request->asset()) {
        status.addError(L"The request has no design to change.");
        return false;
    }
    UndoHistory& history = request->asset()->history();
    // A nested request joins the open transaction and leaves the preview alone.
    if (!history.inTransaction())
        history.cancelPreview();
    Transaction transaction(history, preview ? DataChange::ePreview : DataChange::eRecorded);
    request->m_preview = preview;
    try {
        request->onExecute(status);
    } catch (const std::exception& failure) {
        status.addError(L"The request failed: " + ToIString(failure.what()));
        return false;
    }
    // An error that the request only writes to the status does not prevent the commit: the changes
    // stay, and the result is false.
    transaction.commit();
    return status.isOk();
}

void RequestProcessor::cancelPreview(Asset& asset) {
    asset.history().cancelPreview();
}

} // namespace Zo
