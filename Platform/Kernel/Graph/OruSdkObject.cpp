/*
 * Ties a new object weakly to its context; without one, get_context() returns null throughout.
 */
#include "Platform/Kernel/Graph/OruSdkObject.h"

#include "Platform/Kernel/Graph/Context.h"

namespace orusdk {

OruSdkObject::OruSdkObject(Context* context, const OruUuid& uuid)
    : m_context(context ? context->m_lifetime : nullptr), m_uuid(uuid.is_nil() ? OruUuid::generate() : uuid) {}

} // namespace orusdk
