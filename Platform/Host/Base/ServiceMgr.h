#pragma once

#include "Platform/Host/Base/Object.h"

namespace Zo::Services {

/// What one module offers to others that do not link against it. It withdraws itself when destroyed.
class Service : public Implements<Service, Object> {
public:
    ~Service() override;

    virtual const std::string& type() const = 0;
    virtual const std::string& identifier() const = 0;
};

/// Finds services by identifier. It does not own them.
class ServiceMgr {
public:
    static ServiceMgr* get();

    /// Takes the place of any service with the same identifier.
    void registerService(Service* service);
    Service* service(const std::string& identifier) const;

private:
    friend class Service;
    std::vector<Service*> m_services;
};

} // namespace Zo::Services
