/// The kinds of field node that the add-in places in the kernel's graphs, by name. The kernel holds their one
/// description each; this gives them their names in the add-in, so that a builder writes
/// `orusdk::create_field_node(context, FieldNodeCatalogue::ConstantScalar)`.
#pragma once

#include "Platform/Kernel/Graph/NodeDescription.h"
#include "Platform/Kernel/References/ConcreteBeamNetworkSDF.h"
#include "Platform/Kernel/References/ConcreteSDFGroup.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"

namespace ZaVF {

/// The description of a channel kind: one input "channel_value" of the type, and nothing else.
template <orusdk::PinType Type>
orusdk::NodeDescription makeChannelNodeDescription(std::string kindName, std::string_view typeUuid) {
    // The qualified name selects the kernel's function, which takes the pin type as an ordinary
    // argument, and not this template again. The kind name is taken by value and moved on, but the
    // type's uuid is only a view, so its text must live at least until the call returns.
    return orusdk::makeChannelNodeDescription(Type, std::move(kindName), typeUuid);
}

namespace FieldNodeCatalogue {

/// The kernel's description of a kind that it is sure to know.
const orusdk::NodeDescription& kind(std::string_view name);

// Each reference is bound by a lookup during static initialisation, so the kernel must be able to
// answer by name that early. As inline variables they exist once in the program, however many
// sources include the header, and a static object defined after the include in a source file can
// already use them. The compiler checks the variable's name but not the string: a misspelt string
// builds, then throws from kind() at load, and an exception that leaves a static initialiser ends
// the program.
inline const orusdk::NodeDescription& BinaryOperatorColor = kind("BinaryOperatorColor");
// GraphMutators::insertBinaryOperator builds its node from this kind and relies on a property
// named "op" and on inputs 0 and 1.
inline const orusdk::NodeDescription& BinaryOperatorScalar = kind("BinaryOperatorScalar");
// The value type at the end of a name is part of the kind. The scalar, vector and color forms have
// a description each, and one does not stand in for another.
inline const orusdk::NodeDescription& BinaryOperatorVector = kind("BinaryOperatorVector");
inline const orusdk::NodeDescription& BoxSDF = kind("BoxSDF");
inline const orusdk::NodeDescription& ColorChannel = kind("ColorChannel");
inline const orusdk::NodeDescription& CombineScalarsToColor = kind("CombineScalarsToColor");
inline const orusdk::NodeDescription& CombineScalarsToVector = kind("CombineScalarsToVector");
inline const orusdk::NodeDescription& ConstantColor = kind("ConstantColor");
inline const orusdk::NodeDescription& ConstantScalar = kind("ConstantScalar");
inline const orusdk::NodeDescription& ConstantVector = kind("ConstantVector");
inline const orusdk::NodeDescription& ControlPointMapScalarToColor = kind("ControlPointMapScalarToColor");
inline const orusdk::NodeDescription& ControlPointMapScalarToScalar = kind("ControlPointMapScalarToScalar");
inline const orusdk::NodeDescription& CylinderSDF = kind("CylinderSDF");
inline const orusdk::NodeDescription& CylinderUVW = kind("CylinderUVW");
inline const orusdk::NodeDescription& FalloffMapping = kind("FalloffMapping");
inline const orusdk::NodeDescription& FunctionBinaryScalar = kind("FunctionBinaryScalar");
inline const orusdk::NodeDescription& FunctionBinaryVectorScalar = kind("FunctionBinaryVectorScalar");
inline const orusdk::NodeDescription& FunctionScalarToScalar = kind("FunctionScalarToScalar");
inline const orusdk::NodeDescription& FunctionVectorToColor = kind("FunctionVectorToColor");
inline const orusdk::NodeDescription& FunctionVectorToScalar = kind("FunctionVectorToScalar");
inline const orusdk::NodeDescription& FunctionVectorToVector = kind("FunctionVectorToVector");
inline const orusdk::NodeDescription& MultiplyColor = kind("MultiplyColor");
inline const orusdk::NodeDescription& MultiplyScalar = kind("MultiplyScalar");
inline const orusdk::NodeDescription& MultiplyVector = kind("MultiplyVector");
inline const orusdk::NodeDescription& PerlinNoise = kind("PerlinNoise");
// A kind of its own beside PerlinNoise, with a separate description; the same goes for
// VoronoiNoise and VoronoiNoiseCell. The names differ only in the ending, so a mix-up still
// compiles and passes the lookup at load.
inline const orusdk::NodeDescription& PerlinNoiseCell = kind("PerlinNoiseCell");
inline const orusdk::NodeDescription& PlaneSDF = kind("PlaneSDF");
inline const orusdk::NodeDescription& ReferencedBoundedSurfaceUVW = kind("ReferencedBoundedSurfaceUVW");
inline const orusdk::NodeDescription& ReferencedCurveLength = kind("ReferencedCurveLength");
inline const orusdk::NodeDescription& ReferencedCurveUVW = kind("ReferencedCurveUVW");
inline const orusdk::NodeDescription& ReferencedGeometrySDF = kind("ReferencedGeometrySDF");
inline const orusdk::NodeDescription& ReferencedSurfaceUVW = kind("ReferencedSurfaceUVW");
inline const orusdk::NodeDescription& ScalarChannel = kind("ScalarChannel");
inline const orusdk::NodeDescription& ShellSDF = kind("ShellSDF");
inline const orusdk::NodeDescription& SineWaveVectorScalar = kind("SineWaveVectorScalar");
inline const orusdk::NodeDescription& SmoothMinimum = kind("SmoothMinimum");
inline const orusdk::NodeDescription& SphereSDF = kind("SphereSDF");
inline const orusdk::NodeDescription& SphereUVW = kind("SphereUVW");
inline const orusdk::NodeDescription& SplitColorToScalars = kind("SplitColorToScalars");
inline const orusdk::NodeDescription& SplitVectorToScalars = kind("SplitVectorToScalars");
inline const orusdk::NodeDescription& Texture2dColor = kind("Texture2dColor");
inline const orusdk::NodeDescription& Texture2dScalar = kind("Texture2dScalar");
inline const orusdk::NodeDescription& Texture2dVector = kind("Texture2dVector");
inline const orusdk::NodeDescription& Texture3dColor = kind("Texture3dColor");
inline const orusdk::NodeDescription& Texture3dScalar = kind("Texture3dScalar");
inline const orusdk::NodeDescription& Texture3dVector = kind("Texture3dVector");
inline const orusdk::NodeDescription& TorusSDF = kind("TorusSDF");
inline const orusdk::NodeDescription& TorusUVW = kind("TorusUVW");
inline const orusdk::NodeDescription& TransformCoords = kind("TransformCoords");
inline const orusdk::NodeDescription& VectorChannel = kind("VectorChannel");
inline const orusdk::NodeDescription& VoronoiNoise = kind("VoronoiNoise");
// A further kind takes one more line of this form, with the variable named like the string. The
// kernel must already know the string, since the lookup has no fallback.
inline const orusdk::NodeDescription& VoronoiNoiseCell = kind("VoronoiNoiseCell");

// The kernel classes that the add-in meets, by identity.
inline const orusdk::OruSdkTypeInfo& ConcreteBeamNetworkSDFType = orusdk::ConcreteBeamNetworkSDF::class_type_info();
// The class that GraphMutators::makeConcreteSDFGroup creates and registers. These type references
// come from the class itself and not from a lookup by name, so a class that does not exist stops
// the build, whereas an unknown kind shows only at load.
inline const orusdk::OruSdkTypeInfo& ConcreteSDFGroupType = orusdk::ConcreteSDFGroup::class_type_info();
inline const orusdk::OruSdkTypeInfo& FieldGraphType = orusdk::FieldGraph::class_type_info();
inline const orusdk::OruSdkTypeInfo& TexturedLatticeVolumeType = orusdk::TexturedLatticeVolume::class_type_info();
inline const orusdk::OruSdkTypeInfo& CellPatternVolumeType = orusdk::CellPatternVolume::class_type_info();

} // namespace FieldNodeCatalogue
} // namespace ZaVF
