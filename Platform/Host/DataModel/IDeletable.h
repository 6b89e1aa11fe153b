/// What the user can delete: the entity says whether it may go, and gives the request that deletes it.
#pragma once

namespace Zo {
class ObjectPath;
class Request;
class Status;
} // namespace Zo

namespace Zo::DataModel {

class IDeletable {
public:
    virtual ~IDeletable() = default;

    /// Whether the object at the end of the path may be deleted.
    virtual bool onCanDelete(const ObjectPath& path) = 0;
    /// A new request that deletes the object at the end of the path, which the caller runs and destroys; null when
    /// nothing is to delete it.
    virtual Request* onProvideDeleteRequest(const ObjectPath& path) = 0;
};

/// Deletes the leaf of the path as the user does: asks it whether it may go and for its delete request, and runs that
/// request as one undo step. False, with an error, for a leaf that is not deletable, refuses, or offers no request;
/// the request's own failures go into the status as well.
bool deleteEntity(const ObjectPath& path, Status& status);

} // namespace Zo::DataModel
