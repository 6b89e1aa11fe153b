#pragma once

#include "Platform/Host/Base/Object.h"
#include "Platform/Host/Base/Status.h"

#include <filesystem>
#include <map>

namespace Zo {

/// What a module's exported `GetIAddIn` returns.
class IAddIn : public Implements<IAddIn, Object> {
public:
    virtual void initialize() = 0;
    virtual void terminate(bool unloading) = 0;
};

/// An add-in that works on designs and has no windows.
class IApplicationServerAddIn : public Implements<IApplicationServerAddIn, IAddIn> {};

/// Marks an add-in that keeps data of its own in the assets of designs.
class IAddInInitializeAsset {
public:
    virtual ~IAddInInitializeAsset() = default;
};

/// The record of a loaded add-in.
class AddIn {
public:
    AddIn(std::string identifier, IAddIn* object) : m_identifier(std::move(identifier)), m_object(object) {}

    const std::string& identifier() const { return m_identifier; }
    std::string assetTypeId() const { return m_identifier + "AssetType"; }
    std::string docTypeId() const { return m_identifier + "DocType"; }
    IAddIn* object() const { return m_object; }
    /// Core add-ins are part of the host; no add-in loaded from a library is.
    bool isCoreAddIn() const { return false; }

private:
    std::string m_identifier;
    IAddIn* m_object;
};

/// Loads add-ins. A library stays loaded until the process ends, since designs hold objects of its classes.
class AddInMgr {
public:
    static AddInMgr* get();

    /// Loads the library and initialises its add-in, unless one of that identifier is loaded.
    Status load(const std::string& identifier, const std::filesystem::path& library);
    /// Terminates every add-in and forgets its record.
    void terminateAll();

    const AddIn* addIn(const std::string& identifier) const;

private:
    std::map<std::string, AddIn> m_addIns;
};

} // namespace Zo
