/// What every kernel object has: an identity, a kind, and the context that it was made for.
#pragma once

#include "Platform/Kernel/Values/OruUuid.h"

#include <memory>
#include <string>

namespace orusdk {

class Context;

struct OruSdkTypeInfo {
    std::string name;
    OruUuid uuid;
};

class OruSdkObject {
public:
    /// Given the nil uuid, the object takes a new one.
    explicit OruSdkObject(Context* context, const OruUuid& uuid = {});
    OruSdkObject(const OruSdkObject&) = delete;
    OruSdkObject& operator=(const OruSdkObject&) = delete;
    virtual ~OruSdkObject() = default;

    const OruUuid& get_uuid() const { return m_uuid; }
    virtual const OruSdkTypeInfo& get_type_info() const = 0;

    /// Null once the context is gone. An object may outlive it, but then resolves no references.
    Context* get_context() const { return m_context.lock().get(); }

private:
    std::weak_ptr<Context> m_context;
    OruUuid m_uuid;
};

} // namespace orusdk
