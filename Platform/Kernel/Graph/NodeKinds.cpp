// The table of every node kind that the kernel knows. docs/nodes.md says what each computes.
#include "Platform/Kernel/Graph/NodeDescription.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace orusdk {
namespace {

// One, three and four components. A connector needs the same type at both ends, so the letters in
// the table below show which kinds can be joined directly.
constexpr PinType S = PinType::Scalar;
constexpr PinType V = PinType::Vector;
constexpr PinType C = PinType::Color;

Pin in(PinType type, std::string name) {
    return {type, PinRole::Input, std::move(name)};
}
// Scalar inputs only. The value fills all four places of the default, so optional("offset_factor",
// 1) stores {1, 1, 1, 1}, and the last field marks the default as present.
Pin optional(std::string name, float value) {
    return {S, PinRole::OptionalInput, std::move(name), {value, value, value, value}, true};
}
// Has no stored default: left unconnected, the pin reads the point being evaluated. A kind with
// this as its only input, such as SphereSDF, therefore works with nothing connected to it.
Pin coordinates() {
    return {V, PinRole::Coordinate, "xyz"};
}
// Connectors address an output by its position in the list and not by this name, which may be
// plain text such as "a * b".
Pin out(PinType type, std::string name) {
    return {type, PinRole::Output, std::move(name)};
}

using P = NodePropertyInfo;
using oru::Vec3d;
using oru::Vec4d;

// The default of every reference. Being a uuid, it also fixes the type of those properties.
const OruUuid nil;

// The default decides the type of a property: 1.0 makes it a double, 1 would make it an int, and a
// value of another type is then not what the reader of a saved graph expects. This holds for all
// the lists below.
std::vector<P> binaryOperator() {
    return {P("op", std::string("add"), "Name of the operation (add, subtract, multiply, minimum, maximum)"),
            P("strengthA", 1.0, "Multiplier to apply to first input"),
            P("strengthB", 1.0, "Multiplier to apply to second input")};
}

// The key of the third property is the caller's, "surface", "curve" or "geometry"; the two
// transform references before it are the same for each kind.
std::vector<P> references(const char* what, const char* text) {
    return {P("source tfm ref", nil, "Reference to transform associated with source geometry in source system"),
            P("target tfm ref", nil, "Reference to transform associated with targetgeometry in source system"),
            P(what, nil, text)};
}

// Shared by the bounded and the unbounded surface kind, which differ only in their outputs.
std::vector<P> surfaceCoordinates() {
    auto properties = references("surface", "Reference to a surface");
    properties.emplace_back("normalize uv", false);
    properties.emplace_back("thin band", 0.0);
    return properties;
}

// Shared by all six texture kinds, so the 2d ones too take a center and dimensions of three
// components.
std::vector<P> image() {
    return {P("texture", nil, "Reference to an image"), P("wrap", true, "Repeat the image beyond its box"),
            P("center", Vec3d{}), P("dimensions", Vec3d{1, 1, 1})};
}

/// How a noise cell is laid out: tiled, by a count of cuboids along each axis, or else by a stride. `countEffect`
/// says what a count does to the noise's output.
void addCellLayout(std::vector<P>& properties, bool tiled, const char* countEffect) {
    // One vector property in place of three counts; countEffect is not used on this path.
    if (!tiled) {
        properties.emplace_back("Stride", Vec3d{1, 1, 1}, "The size of a noise cell along each axis");
        return;
    }
    // Yields CountX, CountY and CountZ, each an int of 4, while the text keeps the small letter.
    // toupper returns an int, hence the cast back to a character before it is appended.
    for (const char* axis : {"x", "y", "z"})
        properties.emplace_back(std::string("Count") + char(std::toupper(*axis)), 4,
                                std::string("The number of cuboids used in the ") + axis +
                                    " axis to generate noise. The input values must be positive integers. " +
                                    countEffect);
}

// Gives five properties with a stride and seven with counts, before the name that NodeDescription
// appends. By their texts, a FractalDepth of 3 with a Persistence of 0.5 adds layers at 1, 1/2 and
// 1/4 of the stride with amplitudes in the same ratio.
std::vector<P> perlin(bool tiled) {
    std::vector<P> properties{P("AmplitudeScalar", 1.0,
                                "Multiplier applied to output range of the random noise value. The output range will "
                                "be centered on zero. The output values will tend to get larger as the cell gets "
                                "larger (i.e. the stride is increased)"),
                              P("FractalDepth", 1,
                                "Number of iterations of noise to produce. Each subsequent iteration will have halved "
                                "stride.")};
    // The texts are those that clients show, spelling included.
    addCellLayout(properties, tiled,
                  "The output values will have an approximate wavelength in the x dimesion proportional to the "
                  "inverse of the count");
    properties.emplace_back("Seed", 0, "Seed: Seed for the random generation.");
    properties.emplace_back("Persistence", 0.5, "Ratio by which amplitude is reduced for each fractal layer.");
    return properties;
}

// Not in the order of perlin: here the cell layout comes second and FractalDepth follows Seed.
// Look these properties up by name, since the same position means different things in the two
// lists.
std::vector<P> voronoi(bool tiled) {
    std::vector<P> properties{P("AmplitudeScalar", 1.0,
                                "Multiplier applied to output range of the random noise value. The output will always "
                                "be positive. The output values will tend to get larger as the cell gets larger (i.e. "
                                "the stride is increased)")};
    addCellLayout(properties, tiled, "The output values will tend to get larger as the count gets smaller");
    // The default of 1 asks for the nearest point.
    properties.emplace_back("FNumber", 1,
                            "Distance to the n-th closest point in the Voronoi field (1- returns the distance to the "
                            "first closest point, 2- to the second, etc) where n-ranges : [0,8].");
    properties.emplace_back("Seed", 0, "Seed: Seed for the random generation.");
    properties.emplace_back("FractalDepth", 1,
                            "Number of iterations of noise to produce. Each subsequent iteration will have halved "
                            "stride.");
    properties.emplace_back("Persistence", 0.5, "Ratio by which amplitude is reduced for each fractal layer.");
    properties.emplace_back("Manhattan", false,
                            "Toggle between Manhattan- and Euclidean- distance. Controls internal noise generation. If "
                            "on noise will be steeper, especially off the axes.");
    return properties;
}

// Shared by CylinderSDF and CylinderUVW. The defaults span one unit along z with radius 1 at both
// ends; each end has its own radius, so the two may differ.
std::vector<P> cylinder() {
    return {P("start point", Vec3d{0, 0, 0}), P("end point", Vec3d{0, 0, 1}), P("start radius", 1.0),
            P("end radius", 1.0)};
}

// Shared by TorusSDF and TorusUVW. There is no property for an axis.
std::vector<P> torus() {
    return {P("center", Vec3d{}), P("ring radius", 1.0), P("tube radius", 0.25)};
}

// Makes one formula for each key, all over the same variables. A key names a component of the
// output and a variable one of the input, so the formula "x" may well use y and z. Each starts as
// the text "0".
std::vector<P> functions(std::initializer_list<const char*> keys, const char* variables) {
    std::vector<P> properties;
    for (const char* key : keys) {
        properties.emplace_back(key, std::string("0"), std::string(key) + " function");
        // The constructor does not take the variables, so they are set on the entry just added.
        properties.back().formula_variables = variables;
    }
    return properties;
}

// For kinds with a single formula, under the key "function". The text names the variables to the
// user and must agree with the letters passed.
P function(const char* variables, const char* text) {
    P property("function", std::string("0"), text);
    property.formula_variables = variables;
    return property;
}

// Kinds must be added in ascending order of name, compared character by character, because
// get_node_description_by_name searches by halves and may miss one that is out of place. Saved
// graphs hold the names of kinds and the keys of properties; renaming either makes graphs that
// contain the old one fail to load.
std::vector<NodeDescription> makeKinds() {
    std::vector<NodeDescription> kinds;
    // Builds the entry through the constructor of NodeDescription, which appends "name" when there
    // is an output. The lists below therefore leave it out.
    const auto add = [&](std::vector<Pin> inputs, std::vector<Pin> outputs, std::vector<P> properties, const char* name,
                         std::string_view uuid, std::string text = {}) {
        kinds.emplace_back(std::move(inputs), std::move(outputs), std::move(properties), name, uuid, std::move(text));
    };

    add({in(C, "a"), in(C, "b")}, {out(C, "Op(a, b)")}, binaryOperator(), "BinaryOperatorColor",
        "4f6901a1-b21c-43b4-b775-c02d24d8155c");
    add({in(S, "a"), in(S, "b")}, {out(S, "Op(a, b)")}, binaryOperator(), "BinaryOperatorScalar",
        "f6f94586-88d7-43b3-b8f1-7e728e2c6765");
    add({in(V, "a"), in(V, "b")}, {out(V, "Op(a, b)")}, binaryOperator(), "BinaryOperatorVector",
        "1ec5f399-a94d-4a45-bea1-4283a902372d");
    add({coordinates()}, {out(S, "sdf")},
        {P("radius", 0.0, "Rounding of the edges"), P("center", Vec3d{}), P("dimensions", Vec3d{1, 1, 1}),
         P("wireframe", false, "Only the edges"), P("edge thickness", 0.1)},
        "BoxSDF", "16d39267-85b9-4760-8c33-cf2f122c9d4f");
    // Already a whole description, so it bypasses add. With no output, nothing can be connected
    // after it, and it has no name.
    kinds.push_back(makeChannelNodeDescription(C, "ColorChannel", "f6671419-bafa-4093-812d-3011308f1b9c"));
    // Unconnected components read 0, the fourth included, whereas a new ConstantColor starts with
    // 1 there.
    add({optional("r", 0), optional("g", 0), optional("b", 0), optional("a", 0)}, {out(C, "color")}, {},
        "CombineScalarsToColor", "f155982e-b93d-4f04-8700-7c5dbc1ddd6b");
    add({optional("x", 0), optional("y", 0), optional("z", 0)}, {out(V, "uvw")}, {}, "CombineScalarsToVector",
        "1407be12-fc79-4c69-92f6-d0271b2e63c3");
    add({}, {out(C, "value")}, {P("value", Vec4d{0, 0, 0, 1})}, "ConstantColor",
        "86b37f03-18f5-471e-8628-d24b3e720939");
    // All three constants use the key "value", but with a double, a Vec3d or a Vec4d.
    add({}, {out(S, "value")}, {P("value", 0.0)}, "ConstantScalar", "02f5434d-8360-4754-988f-aad54494a478");
    add({}, {out(V, "value")}, {P("value", Vec3d{})}, "ConstantVector", "1ba0604f-da44-45a5-bd04-b1a597977132");
    // The empty map is there for its type, which tells the reader of a saved graph to expect
    // points with four components; the scalar kind below has a map of doubles.
    add({in(S, "in")}, {out(C, "out")},
        {P("control point map", ControlPointMap<Vec4d>{}, "Control points defining mapping")},
        "ControlPointMapScalarToColor", "810765da-fc61-41bb-a0d1-1f624b5dfbdf");
    add({in(S, "in")}, {out(S, "out")},
        {P("control point map", ControlPointMap<double>{}, "Control points defining mapping")},
        "ControlPointMapScalarToScalar", "8dfd5ea1-d58e-4f44-bfbe-c16125c366c2");
    {
        // Only the distance needs to know how the ends are closed, so the cap style is added to
        // this copy and CylinderUVW does without it.
        auto properties = cylinder();
        properties.emplace_back("cap style", 0, "0 flat ends, 1 round ends, 2 no ends");
        add({coordinates()}, {out(S, "sdf")}, std::move(properties), "CylinderSDF",
            "94a2c2d0-6397-4f98-9ca1-fa864212a2fa");
    }
    add({coordinates()}, {out(V, "xyz")}, cylinder(), "CylinderUVW", "ea78db7b-2b5a-4640-8f02-40f12d1eecb6");
    // By the texts, an input of -5 gives 1 with these defaults, the peak, and 0 once hollow is
    // set, the base. The shape is free text as far as this table goes.
    add({in(S, "in")}, {out(S, "out")},
        {P("range", 1.0, "Width of transition from peak to base output density"),
         P("offset", 0.0, "Offset applied to input "), P("peak density", 1.0, "Output value at the peak"),
         P("base density", 0.0, "Output value distant from the peak"),
         P("hollow", false, "Defaults false. When false inputs less than offset yield the peak density output."),
         P("shape", std::string("cosine"),
           "Shape of falloff. Legal values include quadric, linear, cosine, bump, step and arc")},
        "FalloffMapping", "c0a62838-b91b-4070-98a0-22636a7d7898",
        "Node with peak value at zero of input (and for negative input unless hollow), transitioning to base_value "
        "away from that.");
    add({in(S, "x"), in(S, "y")}, {out(S, "f(x, y)")},
        {function("xy", "Function definition for the node. 'x' and 'y' should be used for the inputs")},
        "FunctionBinaryScalar", "e63cfa52-f667-4a37-97b6-488741ae5fb6");
    // Four variables over two pins: x, y and z are the components of the first input and t is the
    // second.
    add({coordinates(), in(S, "t")}, {out(V, "f(xyz, t)")}, functions({"x", "y", "z"}, "xyzt"),
        "FunctionBinaryVectorScalar", "6e84c947-ac7e-4ab9-8cbf-c1ba27097e5b");
    add({in(S, "x")}, {out(S, "f(x)")},
        {function("x", "Function definition for the node. 'x' should be used for the input")}, "FunctionScalarToScalar",
        "e535855f-7e3a-413c-95fa-de92e6e407fa");
    add({coordinates()}, {out(C, "rgba")}, functions({"r", "g", "b", "a"}, "xyz"), "FunctionVectorToColor",
        "10d34777-1a9a-425d-a0b6-94ca8e498ddc");
    add({coordinates()}, {out(S, "f(xyz)")},
        {function("xyz", "Function definition for the node. 'x', 'y' and 'z' should be used for the 3 components "
                         "of the input")},
        "FunctionVectorToScalar", "c7b453a9-4433-4bc8-b561-3ff64617b4ed");
    add({coordinates()}, {out(V, "xyz")}, functions({"x", "y", "z"}, "xyz"), "FunctionVectorToVector",
        "94e385d0-dfae-4a83-bdb3-b0f290b22db3");
    // In the Multiply kinds the second factor is a scalar whatever the first is. Two colours or
    // two vectors are multiplied by a BinaryOperator kind with "multiply".
    add({in(C, "a"), in(S, "b")}, {out(C, "a * b")}, {}, "MultiplyColor", "f2744e95-e7de-4f24-bbe1-38b922ba4013");
    add({in(S, "a"), in(S, "b")}, {out(S, "a * b")}, {}, "MultiplyScalar", "2f462adb-1cfe-4ba7-9a68-a2fad8fa31bc");
    add({in(V, "a"), in(S, "b")}, {out(V, "a * b")}, {}, "MultiplyVector", "7024d72a-0eb7-4d73-bb57-9e09fff911b5");
    add({coordinates()}, {out(S, "sdf")}, perlin(false), "PerlinNoise", "142e325a-7b73-4c68-a791-0b928f8dda14");
    add({coordinates()}, {out(S, "sdf")}, perlin(true), "PerlinNoiseCell", "e4871832-27d6-479e-8be3-71f0bae20ab6");
    add({coordinates()}, {out(S, "sdf")}, {P("origin", Vec3d{}), P("normal", Vec3d{0, 0, 1})}, "PlaneSDF",
        "600e930e-b852-46c8-8894-657b6387a405");
    // Output 0 is uvw and output 1 is in_dist. ReferencedSurfaceUVW has the first alone, so a
    // connector from output 1 fits only this kind.
    add({coordinates()}, {out(V, "uvw"), out(S, "in_dist")}, surfaceCoordinates(), "ReferencedBoundedSurfaceUVW",
        "aa8fa866-a04f-414c-b8e5-544f1a2daffd");
    {
        auto properties = references("curve", "Curve reference - doesn't need a good frame definition.");
        properties.emplace_back("normalize", false, "Normalize the output to [0, 1]");
        properties.emplace_back("use param", false, "Return curve parameter value rather than distance");
        add({coordinates()}, {out(S, "len")}, std::move(properties), "ReferencedCurveLength",
            "53f705e4-1c5d-4eba-b04c-78052d2dc278");
    }
    {
        // The key is "normalize length" here but "normalize" in ReferencedCurveLength; the two are
        // not interchangeable.
        auto properties = references("curve", "Curve reference, with a frame along it");
        properties.emplace_back("normalize length", false, "Give the length along the curve as a share of it");
        add({coordinates()}, {out(V, "uvw")}, std::move(properties), "ReferencedCurveUVW",
            "81e46113-0f93-4930-b774-1a067b99bb72");
    }
    {
        auto properties = references("geometry", "Reference to geometry");
        properties.emplace_back("distance type", 0,
                                "Distance type: 0 : signed distance, 1: unsigned distance, 2: clamped at zero");
        // Another key than the "thin band" of the surface kinds.
        properties.emplace_back("thin band limit", 0.0,
                                "Maximum sdf value. Outside this range the value will be clamped.Accelerates "
                                "computation at the cost of less information away from zero isosurface");
        add({coordinates()}, {out(S, "sdf")}, std::move(properties), "ReferencedGeometrySDF",
            "28ed2bdd-81ce-4823-8097-331174fc9d9b");
    }
    add({coordinates()}, {out(V, "uvw")}, surfaceCoordinates(), "ReferencedSurfaceUVW",
        "866d2a3a-b20b-470c-b46c-8aa83e88574b");
    kinds.push_back(makeChannelNodeDescription(S, "ScalarChannel", "00b326fa-d78a-4ae5-99ba-f84d0b04ffdc"));
    // Only the distance must be connected; both factors read 1 otherwise. By the text, an offset
    // of 2 with an inner thickness of 0.5 and an outer one of 1 makes the result negative where
    // the input lies between 1.5 and 3.
    add({in(S, "sdf"), optional("offset_factor", 1), optional("thickness_factor", 1)}, {out(S, "sdf")},
        {P("offset", 0.0), P("inner thickness", 0.5), P("outer thickness", 0.5)}, "ShellSDF",
        "3f35daaa-561b-4b27-8ed6-dbfec6d5ceed",
        "This defines a new function which is negative in a band around the supplied offset isovalue. The "
        "inner_thickness and outer_thickness define the width of this band below and above the supplied isovalue "
        "respectively. When combined with an SDF input this yields an SDF defining a constant thickness shell "
        "(unless a variable thickness_factor is supplied).");
    add({coordinates()}, {out(S, "out")},
        {P("direction", Vec3d{1, 0, 0}), P("amplitude", 1.0), P("wavelength", 1.0), P("shift", 0.0),
         P("cosine", false)},
        "SineWaveVectorScalar", "c1029546-7450-4cc4-9ec1-451f9278c9d5",
        "Node that defines a directional wave function across 3d space. For a scalar -> scalar wave function just "
        "use a function node.");
    add({in(S, "sdf_a"), in(S, "sdf_b")}, {out(S, "sdf_smoothed")},
        {P("type", std::string("polynomial"), "polynomial or exponential"), P("tolerance", 0.1),
         P("maximum", false, "The smooth maximum instead")},
        "SmoothMinimum", "4dac96ec-2109-40b7-9029-81c7f68ecb82");
    add({coordinates()}, {out(S, "sdf")}, {P("radius", 1.0), P("center", Vec3d{})}, "SphereSDF",
        "de4724b9-ba52-4603-ad80-0e0dd75247f3");
    add({coordinates()}, {out(V, "xyz")}, {P("radius", 1.0), P("center", Vec3d{}), P("inverse", false)}, "SphereUVW",
        "7fd4aa62-215b-4ba0-8afb-68356660d340");
    // The order of the outputs is what connectors rely on: r is 0 and a is 3. The input must be
    // connected, unlike that of SplitVectorToScalars, which falls back to the point of evaluation.
    add({in(C, "color")}, {out(S, "r"), out(S, "g"), out(S, "b"), out(S, "a")}, {}, "SplitColorToScalars",
        "6e84450b-0784-4efb-80bd-7e42b8761d80");
    add({coordinates()}, {out(S, "x"), out(S, "y"), out(S, "z")}, {}, "SplitVectorToScalars",
        "fa4c85ae-275a-43c0-9ffc-b470248cbb08");
    add({coordinates()}, {out(C, "color")}, image(), "Texture2dColor", "da0fe36e-39a4-43dd-8293-9768680a2236");
    add({coordinates()}, {out(S, "out")}, image(), "Texture2dScalar", "454bba62-c30a-42b9-8b56-f5a15e90d771");
    add({coordinates()}, {out(V, "xyz")}, image(), "Texture2dVector", "76e7502e-9678-4f08-bf2e-e5c23274e88d");
    add({coordinates()}, {out(C, "color")}, image(), "Texture3dColor", "d0f4be72-c6a4-4179-a40e-b5e3aba97df6");
    add({coordinates()}, {out(S, "out")}, image(), "Texture3dScalar", "200bc9d4-c80a-4ece-a219-2caa665333e0");
    add({coordinates()}, {out(V, "xyz")}, image(), "Texture3dVector", "160bb7c1-2aaf-4f31-955b-50e7c6a40cd6");
    add({coordinates()}, {out(S, "sdf")}, torus(), "TorusSDF", "4ba8a6cc-f794-4121-87f2-e11921816e89");
    add({coordinates()}, {out(V, "xyz")}, torus(), "TorusUVW", "a60105be-f900-45cf-b3be-1a5bb43bef90");
    // The inverse is on by default, unlike in SphereUVW. By the texts, with a scaling of 2 and a
    // translation of 1 along x, a point at x = 3 goes to (3 - 1) / 2 = 1, and to 2 * 3 + 1 = 7
    // once inverse is cleared.
    add({coordinates()}, {out(V, "xyz")},
        {P("translation", Vec3d{}, "Translation to apply. Is applied after rotation."),
         P("rotation", Vec3d{}, "Rotation in degrees around each axis. We rotate about Z, then about Y, then about X"),
         P("scaling", Vec3d{1, 1, 1}, "Scaling factor for each dimension. Scales, then rotates, then translates"),
         P("inverse", true, "If set, inverts the transform. THIS IS SET BY DEFAULT")},
        "TransformCoords", "04fc79b2-2fd7-4170-97cc-37501d39ca43");
    kinds.push_back(makeChannelNodeDescription(V, "VectorChannel", "40a1da6b-76d4-4b66-a279-834421d65eb7"));
    add({coordinates()}, {out(S, "sdf")}, voronoi(false), "VoronoiNoise", "25518851-6c7a-47bf-aeba-a007a870a12b");
    add({coordinates()}, {out(S, "sdf")}, voronoi(true), "VoronoiNoiseCell", "5fb8a97f-3096-4842-9d06-b6c273cc2e81");
    return kinds;
}

} // namespace

std::span<const NodeDescription> get_node_descriptions() {
    // Built on the first call and not changed afterwards, so the address of an entry stays the
    // same. Nodes keep a reference to their entry, and create_field_node recognises a kind by its
    // address.
    static const std::vector<NodeDescription> kinds = makeKinds();
    return kinds;
}

const NodeDescription* get_node_description_by_name(std::string_view name) {
    const auto kinds = get_node_descriptions();
    // Finds the first kind whose name is not less than the one asked for, which need not be equal:
    // "Cube" lands on CylinderSDF.
    const auto found = std::ranges::lower_bound(
        kinds, name, {}, [](const auto& kind) -> std::string_view { return kind.type_info.name; });
    // The end is tested first, as a name after the last kind leaves nothing to compare. The
    // pointer leads into the static table and outlives the local span.
    return found != kinds.end() && found->type_info.name == name ? &*found : nullptr;
}

} // namespace orusdk
