/*
 * Turns the add-in's error codes into texts for the user. A constant table pairs each code with a
 * string-table key and an English default. The first request for a message copies that table,
 * translated, into a map from code to text, and later requests for known codes read only the map.
 * A code that the map lacks gets a general failure text. Code and key are separate strings:
 * callers pass the code, and the key serves only to find the translation.
 */
#include "VolField/AddIn/VolFieldErrors.h"

#include "Platform/Host/Base/StringTable.h"

#include <map>
#include <mutex>

namespace ZaVF {
namespace {

// The last seven use the code as the key, and "VolumetricModelToMeshNotVald" is spelled so in every translation.
constexpr ErrorText kErrorTexts[] = {
    {ErrorCode::BoundaryBodyNotFound, "BoundaryBodyNotFound",
     "The boundary body of this Volumetric Model was not found."},
    {ErrorCode::VolumetricModelNotFound, "VolumetricModelNotFound", "The Volumetric Model was not found."},
    {ErrorCode::BoundaryBodyAlreadyHasModel, "BoundaryBodyAlreadyHasModel",
     "The specified boundary body already has a Volumetric Model."},
    {ErrorCode::FailedToReinitializeModel, "FailedToReinitializeVolFieldModel",
     "Failed to reinitialize the Volumetric Model."},
    {ErrorCode::FailedToCreateModel, "FailedToCreateVolFieldModel", "Failed to create the Volumetric Model."},
    {ErrorCode::FailedToCreateLattice, "FailedToCreateLattice", "Failed to create the Lattice."},
    {ErrorCode::FailedToAddGradientDensity, "FailedToAddGradientDensity",
     "Failed to add Gradient Density to Volumetric Model."},
    {ErrorCode::GeneralRangeCheckError, "GeneralRangeCheckError", "General Range Check Error."},
    {ErrorCode::FailedAddingOffsets, "FailedAddingOffsets", "Failed to add Offsets to Volumetric Model."},
    {ErrorCode::FailedToCreateTexture, "FailedToCreateTexture", "Failed to create the Texture."},
    {ErrorCode::FailedAddingClearances, "FailedAddingClearances", "Failed to add clearances to Volumetric Model."},
    {ErrorCode::ComputeSuspended, "ComputeSuspendedEditToUpdate",
     "Model to mesh feature set to not automatically recompute. Edit the feature to compute."},
    {ErrorCode::VolModelToMeshNotFound, "VolumetricModelToMeshNotFound",
     "Volumetric Model to be meshed was not found."},
    {ErrorCode::VolModelToMeshNotValid, "VolumetricModelToMeshNotVald", "Volumetric Model to be meshed is not valid."},
    {ErrorCode::FailedToRemoveSmallMeshes, "VolMeshFailedToRemoveSmallMeshes",
     "Volumetric Model meshing failed to remove small mesh shells."},
    {ErrorCode::SmallMeshRemovalMadeEmptyMesh, "SmallMeshRemovalMadeEmptyMesh",
     "Volumetric Model small mesh shell removal resulted in an empty mesh. Try reducing the threshold size."},
    {ErrorCode::ConvertToMeshFailed, "VolumetricModelConvertToMeshFailed",
     "Volumetric Model to mesh conversion failed."},
    {ErrorCode::ElementSizeOutOfRange, "ElementSizeOutOfRange", "Element size is out of range."},
    {ErrorCode::MeshBodyParentMismatch, "MeshBodyParentMismatch",
     "The parent component of the mesh body does not match the parent component of the Volumetric Model."},
    {ErrorCode::ModelStateDamaged, ErrorCode::ModelStateDamaged,
     "The design holds this Volumetric Model in a damaged form that cannot be read. It is kept as the file held it, "
     "but cannot be shown or meshed."},
    {ErrorCode::ModelBadInternalState, ErrorCode::ModelBadInternalState,
     "The Volumetric Model is in an invalid internal state."},
    {ErrorCode::ModelNoSceneNode, ErrorCode::ModelNoSceneNode,
     "The scene node for the Volumetric Model is not created. Toggling the visibility may solve this issue."},
    {ErrorCode::ModelNoRootParent, ErrorCode::ModelNoRootParent,
     "Failed to find the path to the root Volumetric Models."},
    {ErrorCode::ModelBadComponent, ErrorCode::ModelBadComponent,
     "Error in determining the component holding the Volumetric Model."},
    {ErrorCode::ModelBadBoundaryBody, ErrorCode::ModelBadBoundaryBody,
     "Inconsistency in the boundary body of the Volumetric Model."},
    {ErrorCode::EnvironmentNotSupported, ErrorCode::EnvironmentNotSupported,
     "The environment does not support volumetric models."},
};

// Filled once, on the first message asked for: the host's language is set by then. Several threads may ask first.
const std::map<std::string, std::wstring>& errorMessages() {
    // Threads that arrive during the fill wait in `call_once` until it has finished, so none reads
    // a half-filled map. Nothing writes to the map afterwards, which is why the returned reference
    // can be read without a lock.
    static std::once_flag filled;
    static std::map<std::string, std::wstring> messages;
    // If a lookup throws, the flag stays unset and the exception reaches the caller. The next call
    // then runs the whole fill again, and the assignment overwrites entries that were already
    // made.
    std::call_once(filled, [] {
        // The map is keyed by the code: "VF_COMPUTE_SUSPENDED" leads to the text that the table
        // holds under "ComputeSuspendedEditToUpdate". Were a code listed twice, the later row
        // would win.
        for (const ErrorText& text : kErrorTexts)
            messages[text.code] = localizedString(stringTableName(), text.key, text.english);
    });
    return messages;
}

} // namespace

std::string stringTableName() {
    return "ZaVolField";
}

// Keeps no result, so each call is a new lookup in the host's table; the map in `errorMessages` is
// what spares known codes that cost.
std::wstring localizedString(const std::string& table, const std::string& key, const std::string& defaultText) {
    return Zo::StringTable::getLocalizedString(table, key, defaultText);
}

// The span views an array of static storage, so it stays valid for the whole run. Its texts are
// the English defaults, not the translations.
std::span<const ErrorText> errorTexts() {
    return kErrorTexts;
}

// The match is exact, prefix and case included: "VF_COMPUTE_SUSPENDED" is found, while
// "ComputeSuspended" gets the general text.
std::wstring volFieldCodeToMessage(const std::string& code) {
    const auto& messages = errorMessages();
    if (const auto found = messages.find(code); found != messages.end())
        return found->second;
    // The fallback is not added to the map: that would be a write to shared data after the fill,
    // which readers without a lock could not bear.
    return localizedString(stringTableName(), "VolFieldUnknownError", "Volumetric modeling operation failed.");
}

} // namespace ZaVF
