/// The add-in's error codes and the texts that users see.
#pragma once

#include <span>
#include <string>

namespace ZaVF {

/// The string table of every text of the add-in.
std::string stringTableName();

/// The table's text for the key, or the English default where the table has none.
std::wstring localizedString(const std::string& table, const std::string& key, const std::string& defaultText);

/// Codes that an operation puts into a status with `Za::BrevantErrorInterface::addError`; the host shows their
/// messages. Stored nowhere, but other modules compare them.
namespace ErrorCode {
inline constexpr const char* BoundaryBodyNotFound = "VF_BOUNDARY_BODY_NOT_FOUND";
inline constexpr const char* VolumetricModelNotFound = "VF_VOLUMETRIC_MODEL_NOT_FOUND";
inline constexpr const char* BoundaryBodyAlreadyHasModel = "VF_BOUNDARY_BODY_ALREADY_HAS_MODEL";
inline constexpr const char* FailedToReinitializeModel = "VF_FAILED_TO_REINITIALIZE_MODEL";
inline constexpr const char* FailedToCreateModel = "VF_FAILED_TO_CREATE_MODEL";
inline constexpr const char* FailedToCreateLattice = "VF_FAILED_TO_CREATE_LATTICE";
inline constexpr const char* FailedToAddGradientDensity = "VF_FAILED_TO_ADD_GRADIENT_DENSITY";
inline constexpr const char* GeneralRangeCheckError = "VF_GENERAL_RANGECHECK_ERROR";
inline constexpr const char* FailedAddingOffsets = "VF_FAILED_ADDING_OFFSETS";
inline constexpr const char* FailedToCreateTexture = "VF_FAILED_TO_CREATE_TEXTURE";
inline constexpr const char* FailedAddingClearances = "VF_FAILED_ADDING_CLEARANCES";
inline constexpr const char* ComputeSuspended = "VF_COMPUTE_SUSPENDED";
inline constexpr const char* VolModelToMeshNotFound = "VF_VOL_MODEL_TO_MESH_NOT_FOUND";
inline constexpr const char* VolModelToMeshNotValid = "VF_VOL_MODEL_TO_MESH_NOT_VALID";
inline constexpr const char* FailedToRemoveSmallMeshes = "VF_FAILED_TO_REMOVE_SMALL_MESHES";
inline constexpr const char* SmallMeshRemovalMadeEmptyMesh = "VF_SMALL_MESH_REMOVAL_MADE_EMPTY_MESH";
inline constexpr const char* ConvertToMeshFailed = "VF_CONVERT_TO_MESH_FAILED";
inline constexpr const char* ElementSizeOutOfRange = "VF_ELEMENT_SIZE_OUT_OF_RANGE";
inline constexpr const char* MeshBodyParentMismatch = "VF_MESH_BODY_PARENT_MISMATCH";
inline constexpr const char* ModelStateDamaged = "VF_MODEL_STATE_DAMAGED";
inline constexpr const char* ModelBadInternalState = "VF_MODEL_BAD_INTERNAL_STATE";
inline constexpr const char* ModelNoSceneNode = "VF_MODEL_NO_SCENE_NODE";
inline constexpr const char* ModelNoRootParent = "VF_MODEL_NO_ROOT_PARENT";
inline constexpr const char* ModelBadComponent = "VF_MODEL_BAD_COMPONENT";
inline constexpr const char* ModelBadBoundaryBody = "VF_MODEL_BAD_BOUNDARY_BODY";
inline constexpr const char* EnvironmentNotSupported = "VF_ENVIRONMENT_NOT_SUPPORTED";
} // namespace ErrorCode

/// An error code with the string-table key and English text of its message.
struct ErrorText {
    const char* code;
    const char* key;
    const char* english;
};

/// Every code of the add-in, in the order in which they were introduced.
std::span<const ErrorText> errorTexts();

/// The message of a code, for the host's error interface (prefix "VF_"). The messages of known codes are read
/// from the string table once; an unknown code gets the general failure text, read anew each time.
std::wstring volFieldCodeToMessage(const std::string& code);

} // namespace ZaVF
