/// Holds one model's kernel objects, saves them as JSON, and resolves the uuids that their graphs name.
#pragma once

#include "Platform/Kernel/Graph/OruSdkObject.h"
#include "Platform/Kernel/References/ObservableReference.h"
#include "Platform/Kernel/Values/Outcome.h"

#include <string_view>
#include <vector>

namespace orusdk {

class OruVolume;

/// A context and its objects belong to one thread at a time.
class Context {
public:
    Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    /// Resolves no reference: a state loads even while its geometry is missing.
    static Result<std::shared_ptr<Context>> create_from_json(std::string_view json, ExternalObjectLookup lookup);

    /// An unchanged context gives the same text, also after a round trip.
    std::string serialize_to_json() const;

    void set_external_object_lookup(ExternalObjectLookup lookup) { m_lookup = std::move(lookup); }

    /// In the order of their registration.
    std::vector<std::shared_ptr<OruVolume>> get_volumes() const;
    Outcome delete_object(const OruUuid& uuid);

    /// One of the context's own objects, or else what the lookup gives; null if neither knows the uuid.
    std::shared_ptr<ObservableReference> find_reference(const OruUuid& uuid) const;

private:
    friend class OruSdkObject;
    friend struct OruSdkObjectFactory;

    std::shared_ptr<OruSdkObject> findObject(const OruUuid& uuid) const;

    std::vector<std::shared_ptr<OruSdkObject>> m_objects;
    ExternalObjectLookup m_lookup;
    /// Owns nothing: objects watch it to learn that the context is gone.
    std::shared_ptr<Context> m_lifetime{this, [](Context*) {}};
};

struct OruSdkObjectFactory {
    /// Makes a volume, a group or a beam network part of the context that it was made for.
    static Outcome register_instance(Context* context, std::shared_ptr<OruSdkObject> object);
};

} // namespace orusdk
