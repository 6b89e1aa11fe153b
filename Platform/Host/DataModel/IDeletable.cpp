/*
 * Deletes the object at the end of a path in a fixed order: permission, then request, then
 * processing, stopping with an error at the first step that fails.
 */
#include "Platform/Host/DataModel/IDeletable.h"

#include "Platform/Host/DataModel/Entity.h"
#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Host/DataModel/Request.h"

namespace Zo::DataModel {

bool deleteEntity(const ObjectPath& path, Status& status) {
    auto* deletable = dynamic_cast<IDeletable*>(path.leaf());
    // A null leaf ends here too, since casting null gives null.
    if (!deletable || !deletable->onCanDelete(path)) {
        status.addError(L"The object cannot be deleted.");
        return false;
    }
    Request* request = deletable->onProvideDeleteRequest(path);
    if (!request) {
        status.addError(L"Nothing offers to delete the object.");
        return false;
    }
    const bool ok = RequestProcessor::processChangeRequest(request, false, status);
    request->destroy();
    return ok;
}

} // namespace Zo::DataModel
