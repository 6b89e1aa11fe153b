#include "Platform/Host/Base/ServiceMgr.h"

namespace Zo::Services {

Service::~Service() {
    std::erase(ServiceMgr::get()->m_services, this);
}

ServiceMgr* ServiceMgr::get() {
    // Never destroyed: static objects of add-ins own services, and outlive any static made after them.
    static auto* manager = new ServiceMgr;
    return manager;
}

void ServiceMgr::registerService(Service* service) {
    std::erase(m_services, this->service(service->identifier()));
    m_services.push_back(service);
}

Service* ServiceMgr::service(const std::string& identifier) const {
    const auto found = std::ranges::find(m_services, identifier, &Service::identifier);
    return found == m_services.end() ? nullptr : *found;
}

} // namespace Zo::Services
