/// Actions that a client asks of the application by name: a context holds what the action works on, and the
/// providers registered for the action answer it with the requests that carry it out.
#pragma once

#include "Platform/Host/Base/Status.h"
#include "Platform/Host/Base/StrongRef.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Za::DesignCapture {
class DcFeature;
}

namespace Zo {

class Asset;
class Entity;
class Request;

/// What one action works on. Each action has a context class of its own.
class RequestContext {
public:
    virtual ~RequestContext() = default;
};

/// The requests of an action, in groups that run in order.
using RequestLists = std::vector<std::vector<Request*>>;

/// Answers an action: appends the requests that carry it out, which the caller processes and destroys.
using RequestProvider = std::function<void(Asset* asset, const std::shared_ptr<RequestContext>& context,
                                           RequestLists& out, Status& status)>;

namespace RequestProviderUtil {

/// Makes `provider` answer the action; an action has one provider.
void registerActionProvider(const std::string& actionId, RequestProvider provider);

/// The requests for the action, from its provider; an error, and no request, for an action without one.
void fetchActionRequestsForAction(const std::string& actionId, Asset* asset,
                                  const std::shared_ptr<RequestContext>& context, RequestLists& out, Status& status);

} // namespace RequestProviderUtil

/// A request that puts new entities into the design says what it made.
class InsertEntityProvider {
public:
    virtual ~InsertEntityProvider() = default;
    /// The feature that records the insertion in the timeline; null when none was made.
    virtual StrongRef<Za::DesignCapture::DcFeature> createdFeature() const = 0;
    virtual std::vector<StrongRef<Entity>> insertedEntities() const = 0;
};

} // namespace Zo
