/*
 * Opens add-in libraries, asks each for its add-in object through an exported function and keeps
 * one record per identifier. Loading an identifier again succeeds without opening anything.
 */
#include "Platform/Host/Base/AddInMgr.h"

#include "Platform/Host/Base/Text.h"

#include <dlfcn.h>

namespace Zo {

AddInMgr* AddInMgr::get() {
    static AddInMgr manager;
    return &manager;
}

Status AddInMgr::load(const std::string& identifier, const std::filesystem::path& library) {
    Status status;
    if (addIn(identifier))
        return status;

    void* module = ::dlopen(library.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    const auto entry = module ? reinterpret_cast<IAddIn* (*)()>(::dlsym(module, "GetIAddIn")) : nullptr;
    if (!entry) {
        status.addError(ToIString("Cannot load the add-in " + identifier + ": " + ::dlerror()));
        return status;
    }
    // The record is stored before initialize() runs, so the add-in can already be looked up from
    // there.
    m_addIns.try_emplace(identifier, identifier, entry()).first->second.object()->initialize();
    return status;
}

void AddInMgr::terminateAll() {
    for (const auto& [identifier, record] : m_addIns)
        record.object()->terminate(true);
    // Cleared only after the loop, so lookups still work while add-ins terminate.
    m_addIns.clear();
}

const AddIn* AddInMgr::addIn(const std::string& identifier) const {
    const auto found = m_addIns.find(identifier);
    return found == m_addIns.end() ? nullptr : &found->second;
}

} // namespace Zo
