#pragma once

#include "Platform/Host/Base/Status.h"

#include <functional>

namespace Zo {

class Asset;

/// A change that a client asks of a design. `RequestProcessor` runs it as one undo step; the client then calls
/// `destroy`. A request run while another runs is part of that one's step.
class Request {
public:
    Request(const Request&) = delete;
    Asset* asset() const { return m_asset; }
    /// True while the request runs as the asset's preview.
    bool isPreview() const { return m_preview; }
    void destroy() { delete this; }

protected:
    explicit Request(Asset* asset) : m_asset(asset) {}
    virtual ~Request() = default;

    /// Does the work. Overrides run this first.
    virtual void onExecute(Status& /*status*/) {}

private:
    friend class RequestProcessor;
    Asset* m_asset;
    bool m_preview = false;
};

/// Runs requests.
class RequestProcessor {
public:
    /// Runs the request as one undo step, or as the asset's preview, which the next request or
    /// `cancelPreview` takes back and which leaves no step. An exception from the request takes its changes
    /// back and becomes an error. True when the status is ok.
    static bool processChangeRequest(Request* request, bool preview, Status& status);
    /// Runs `change` as a request of its own, as a client without a request class of its own does: a tool, a test,
    /// the program's steps. True when the status is ok.
    static bool processChange(Asset& asset, const std::function<void(Status&)>& change, Status& status,
                              bool preview = false);
    static void cancelPreview(Asset& asset);
};

} // namespace Zo
