/*
 * Finds the add-in's asset and document types through its record in the host's add-in manager,
 * looked up under the fixed identifier.
 */
#include "VolField/AddIn/VolFieldIdentifiers.h"

#include "Platform/Host/Base/AddInMgr.h"

namespace ZaVF {
namespace {

// Asked anew on each call, never cached; callers test for null.
const Zo::AddIn* ownRecord() {
    return Zo::AddInMgr::get()->addIn(VolFieldAddInIdentifier());
}

} // namespace

std::string VolFieldAddInIdentifier() {
    return "VolField";
}

std::string VolFieldAssetTypeIdentifier() {
    const Zo::AddIn* record = ownRecord();
    return record ? record->assetTypeId() : std::string();
}

std::string VolFieldDocTypeIdentifier() {
    const Zo::AddIn* record = ownRecord();
    return record ? record->docTypeId() : std::string();
}

} // namespace ZaVF
