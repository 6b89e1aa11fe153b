// The kinds of node that are plain arithmetic, and so get exact intervals and SIMD batches from the tape itself.
#include "Platform/Kernel/Evaluation/NodeCompilers.h"
#include "Platform/Kernel/Graph/TransformCoords.h"

#include <numbers>

namespace orusdk {
namespace {

using Values = std::vector<Value>;

// Works component by component, as many as the first input has, so one function serves scalars,
// vectors and colours. The second input must have at least as many components as the first.
Values binaryOperator(NodeCompilation& n) {
    TapeBuilder& t = n.tape;
    const std::string& name = n.property<std::string>("op");
    static constexpr std::pair<std::string_view, Op> kOps[] = {{"add", Op::Add},           {"subtract", Op::Subtract},
                                                               {"multiply", Op::Multiply}, {"divide", Op::Divide},
                                                               {"minimum", Op::Min},       {"maximum", Op::Max}};
    // The loop below dereferences this result, so an unknown name has to end the compilation here.
    const auto* found = std::ranges::find(kOps, name, &std::pair<std::string_view, Op>::first);
    if (found == std::end(kOps))
        n.fail("the operation \"" + name + "\" is unknown.");
    // The strengths scale the inputs before the operation, not the result: subtracting with
    // strengths 1 and 2 gives a - 2b, and a minimum compares the scaled values.
    const Value a = t.scale(n.inputs[0], t.constant(n.number("strengthA")));
    const Value b = t.scale(n.inputs[1], t.constant(n.number("strengthB")));
    Value result = a;
    for (std::size_t i = 0; i < a.size; ++i)
        result.slots[i] = t.op(found->second, a[i], b[i]);
    return {result};
}

/// The exact distance to a box of half sizes `q` from the point's offset, as the absolute offset less the half size.
Slot boxFromOffset(TapeBuilder& t, const Value& q) {
    // Outside, the positive parts of `q` span the way to the nearest face, edge or corner: (3, 4,
    // -1) gives 5 + 0. Inside, the length is zero and the largest component, the nearest face, is
    // left: (-3, -4, -1) gives -1.
    const Slot zero = t.constant(0);
    const Value outside = Value::vector(t.max(q[0], zero), t.max(q[1], zero), t.max(q[2], zero));
    return t.add(t.length(outside), t.min(t.max(q[0], t.max(q[1], q[2])), zero));
}

// By symmetry only the absolute offset from the centre matters, so one octant stands for all
// eight. The radius has no effect on a wireframe, and the edge thickness none on a full box.
Values box(NodeCompilation& n) {
    TapeBuilder& t = n.tape;
    const double radius = n.number("radius");
    const Value offset = t.map(t.sub(n.inputs[0], t.constants(n.vec3("center"))), Op::Abs);
    const Value half = t.constants(n.vec3("dimensions") * 0.5);
    if (!n.property<bool>("wireframe")) {
        // Shrinks the box by the radius and then grows the distance field back by as much, which
        // rounds edges and corners but leaves the faces in place. With half size 5 and radius 1, a
        // point 7 out along one axis gives 3 - 1 = 2, as without rounding, while the old corner
        // (5, 5, 5) now lies about 0.73 outside.
        const Value q = t.add(t.sub(offset, half), t.constants({radius, radius, radius}));
        return {Value::scalar(t.sub(boxFromOffset(t, q), t.constant(radius)))};
    }
    // The union of the twelve edges as three boxes, each thin in two directions.
    const double e = n.number("edge thickness");
    // `p` is negative within the box along an axis, and `q` is negative within a band of width 2e
    // just inside the face. With half size 5 and e = 1, offsets 3 and 5 both give q = 0 and offset
    // 4 gives -1, so the bars never reach past the box.
    const Value p = t.sub(offset, half);
    const Value q = t.sub(t.map(t.add(p, t.constants({e, e, e})), Op::Abs), t.constants({e, e, e}));
    // Each of the three boxes takes the full length along one axis and the band along the other
    // two. Through the absolute offset it stands for the four parallel edges of that direction.
    const Slot a = boxFromOffset(t, Value::vector(p[0], q[1], q[2]));
    const Slot b = boxFromOffset(t, Value::vector(q[0], p[1], q[2]));
    const Slot c = boxFromOffset(t, Value::vector(q[0], q[1], p[2]));
    return {Value::scalar(t.min(t.min(a, b), c))};
}

// Takes the first component of each input, in input order, so the number of inputs decides whether
// a vector or a colour comes out.
Values combine(NodeCompilation& n) {
    Value result{{}, n.inputs.size()};
    for (std::size_t i = 0; i < n.inputs.size(); ++i)
        result.slots[i] = n.inputs[i][0];
    return {result};
}

// The reverse of `combine`: one scalar output per component, in component order. It only passes
// slots on and adds no instruction to the tape.
Values split(NodeCompilation& n) {
    Values outputs;
    for (std::size_t i = 0; i < n.inputs[0].size; ++i)
        outputs.push_back(Value::scalar(n.inputs[0][i]));
    return outputs;
}

Values constantScalar(NodeCompilation& n) {
    return {Value::scalar(n.tape.constant(n.number("value")))};
}
Values constantVector(NodeCompilation& n) {
    return {n.tape.constants(n.vec3("value"))};
}
Values constantColor(NodeCompilation& n) {
    const auto c = n.property<oru::Vec4d>("value");
    return {n.tape.constants({c.x, c.y, c.z, c.w})};
}

/// The formulas named by `keys`, over the variables that `letters` names in the order of `values`.
Value formulas(NodeCompilation& n, std::initializer_list<const char*> keys, std::string_view letters,
               std::vector<Slot> values) {
    // Formula i fills component i, so the order of the keys is the order of the result's
    // components. All formulas of a node read the same variables.
    Value result{{}, keys.size()};
    std::size_t i = 0;
    for (const char* key : keys)
        result.slots[i++] = compileFormula(n.tape, n.property<std::string>(key), letters, values);
    return result;
}

Values functionScalar(NodeCompilation& n) {
    return {formulas(n, {"function"}, "x", {n.inputs[0][0]})};
}
Values functionBinary(NodeCompilation& n) {
    return {formulas(n, {"function"}, "xy", {n.inputs[0][0], n.inputs[1][0]})};
}
Values functionVectorScalar(NodeCompilation& n) {
    const Value& p = n.inputs[0];
    return {formulas(n, {"function"}, "xyz", {p[0], p[1], p[2]})};
}
Values functionVectorVector(NodeCompilation& n) {
    const Value& p = n.inputs[0];
    return {formulas(n, {"x", "y", "z"}, "xyz", {p[0], p[1], p[2]})};
}
Values functionVectorColor(NodeCompilation& n) {
    const Value& p = n.inputs[0];
    return {formulas(n, {"r", "g", "b", "a"}, "xyz", {p[0], p[1], p[2]})};
}
// The scalar input is the formula's `t`, after the three coordinates, so the slots have to stay in
// the order of the letters.
Values functionBinaryVector(NodeCompilation& n) {
    const Value& p = n.inputs[0];
    return {formulas(n, {"x", "y", "z"}, "xyzt", {p[0], p[1], p[2], n.inputs[1][0]})};
}

// The second input is a scalar that varies from point to point and scales every component of the
// first.
Values multiply(NodeCompilation& n) {
    return {n.tape.scale(n.inputs[0], n.inputs[1][0])};
}

Values plane(NodeCompilation& n) {
    const oru::Vec3d normal = n.vec3("normal");
    // Written as a negated comparison so that a normal with a NaN is refused along with a zero
    // one.
    if (!(oru::length(normal) > 0))
        n.fail("the plane's normal is zero.");
    // Normalizing makes the result a true signed distance, positive on the side the normal points
    // to: for normal (0, 0, 2) through the origin, a point at z = 3 gives 3, not 6.
    TapeBuilder& t = n.tape;
    return {Value::scalar(t.dot(t.sub(n.inputs[0], t.constants(n.vec3("origin"))), t.constants(normalized(normal))))};
}

Values shell(NodeCompilation& n) {
    TapeBuilder& t = n.tape;
    const Slot sdf = n.inputs[0][0];
    // The second input scales the offset and the third both thicknesses, so the wall can move and
    // change its width from point to point.
    const Slot level = t.mul(t.constant(n.number("offset")), n.inputs[1][0]);
    const Slot inner = t.mul(t.constant(n.number("inner thickness")), n.inputs[2][0]);
    const Slot outer = t.mul(t.constant(n.number("outer thickness")), n.inputs[2][0]);
    // Negative where the distance lies between level - inner and level + outer. With level 2,
    // inner 1 and outer 0.5 the wall covers distances 1 to 2.5: at 2 the result is max(-1, -0.5) =
    // -0.5, at 4 it is max(-3, 1.5) = 1.5.
    return {Value::scalar(t.max(t.sub(t.sub(level, inner), sdf), t.sub(sdf, t.add(level, outer))))};
}

Values sineWave(NodeCompilation& n) {
    TapeBuilder& t = n.tape;
    const oru::Vec3d direction = n.vec3("direction");
    const double wavelength = n.number("wavelength");
    // Both are divided by below. A negative wavelength passes and only turns the wave's direction
    // round.
    if (!(oru::length(direction) > 0) || wavelength == 0)
        n.fail("the wave has no direction or no wavelength.");
    // One wavelength along the direction advances the phase by a full turn: for wavelength 2 the
    // vector has length pi. The shift is added to the phase itself, so it is in radians and not a
    // length.
    const oru::Vec3d k = normalized(direction) * (2 * std::numbers::pi / wavelength);
    const Slot phase = t.add(t.dot(n.inputs[0], t.constants(k)), t.constant(n.number("shift")));
    return {Value::scalar(
        t.mul(t.constant(n.number("amplitude")), t.op(n.property<bool>("cosine") ? Op::Cos : Op::Sin, phase)))};
}

Values smoothMinimum(NodeCompilation& n) {
    TapeBuilder& t = n.tape;
    const bool maximum = n.property<bool>("maximum");
    const double k = n.number("tolerance");
    // A smooth maximum is the smooth minimum of the negated inputs, negated.
    const Slot a = maximum ? t.op(Op::Negate, n.inputs[0][0]) : n.inputs[0][0];
    const Slot b = maximum ? t.op(Op::Negate, n.inputs[1][0]) : n.inputs[1][0];
    Slot result = t.min(a, b);
    // Without a positive tolerance the plain minimum stands, which also keeps 1 / k from dividing
    // by zero. The blend's name is not read then, so an unknown one is reported only when the
    // tolerance is positive.
    if (k > 0) {
        const std::string& type = n.property<std::string>("type");
        const Slot gap = t.op(Op::Abs, t.sub(a, b));
        if (type == "polynomial") {
            // `h` falls from 1 where the inputs are equal to 0 where they differ by k or more, so
            // beyond that the plain minimum is untouched. The blend lowers it by at most k / 4:
            // for inputs 0 and 0.5 with k = 1, h is 0.5 and the result -0.0625.
            const Slot h = t.mul(t.max(t.sub(t.constant(k), gap), t.constant(0)), t.constant(1 / k));
            result = t.sub(result, t.mul(t.op(Op::Square, h), t.constant(k / 4)));
        } else if (type == "exponential") {
            // This equals -k log(exp(-a/k) + exp(-b/k)) with the smaller input taken out. The
            // exponent is then never positive and the share stays within 0 to 1, where
            // exponentials of the inputs themselves could overflow. Equal inputs are lowered by k
            // log 2, and the effect fades with the gap but has no cutoff.
            const Slot share = t.op(Op::Exp, t.mul(gap, t.constant(-1 / k)));
            result = t.sub(result, t.mul(t.constant(k), t.op(Op::Log, t.add(t.constant(1), share))));
        } else {
            n.fail("the blend \"" + type + "\" is unknown.");
        }
    }
    // The negation must match the one on the inputs; as the blend lowers a minimum, it raises a
    // maximum.
    return {Value::scalar(maximum ? t.op(Op::Negate, result) : result)};
}

Values sphere(NodeCompilation& n) {
    TapeBuilder& t = n.tape;
    return {Value::scalar(
        t.sub(t.length(t.sub(n.inputs[0], t.constants(n.vec3("center")))), t.constant(n.number("radius"))))};
}

// The ring lies in the plane of x and y, around an axis through the centre along z.
Values torus(NodeCompilation& n) {
    TapeBuilder& t = n.tape;
    const Value p = t.sub(n.inputs[0], t.constants(n.vec3("center")));
    // Distance from the ring's circle within its plane, signed; squaring it with the height gives
    // the distance to the circle itself. With ring radius 3 and tube radius 1, a point 4 out in
    // the plane gives 1 - 1 = 0, on the surface.
    const Slot ring = t.sub(t.length(Value::vector(p[0], p[1], t.constant(0))), t.constant(n.number("ring radius")));
    return {Value::scalar(t.sub(t.op(Op::Sqrt, t.add(t.op(Op::Square, ring), t.op(Op::Square, p[2]))),
                                t.constant(n.number("tube radius"))))};
}

Values transform(NodeCompilation& n) {
    const oru::Mat4d m = transformCoordsMatrix(n.node);
    // A matrix whose first element is not finite is taken as the sign that no usable transform
    // exists.
    if (!std::isfinite(m[0]))
        n.fail("its transform is singular.");
    TapeBuilder& t = n.tape;
    Value result{{}, 3};
    for (int row = 0; row < 3; ++row) {
        // Each row starts from its translation, and zero coefficients are left out. An output
        // coordinate so depends only on the inputs that really move it, and an unrotated node gets
        // a shorter tape.
        Slot sum = t.constant(m(row, 3));
        for (int column = 0; column < 3; ++column)
            if (m(row, column) != 0)
                sum = t.add(sum, t.mul(t.constant(m(row, column)), n.inputs[0][column]));
        result.slots[row] = sum;
    }
    return {result};
}

// Kinds that differ only in their number of components share a compiler, which reads the size from
// its inputs. The constants have one each because their property types differ.
constexpr NamedCompiler kCompilers[] = {
    {"BinaryOperatorColor", binaryOperator},
    {"BinaryOperatorScalar", binaryOperator},
    {"BinaryOperatorVector", binaryOperator},
    {"BoxSDF", box},
    {"CombineScalarsToColor", combine},
    {"CombineScalarsToVector", combine},
    {"ConstantColor", constantColor},
    {"ConstantScalar", constantScalar},
    {"ConstantVector", constantVector},
    {"FunctionBinaryScalar", functionBinary},
    {"FunctionBinaryVectorScalar", functionBinaryVector},
    {"FunctionScalarToScalar", functionScalar},
    {"FunctionVectorToColor", functionVectorColor},
    {"FunctionVectorToScalar", functionVectorScalar},
    {"FunctionVectorToVector", functionVectorVector},
    {"MultiplyColor", multiply},
    {"MultiplyScalar", multiply},
    {"MultiplyVector", multiply},
    {"PlaneSDF", plane},
    {"ShellSDF", shell},
    {"SineWaveVectorScalar", sineWave},
    {"SmoothMinimum", smoothMinimum},
    {"SphereSDF", sphere},
    {"SplitColorToScalars", split},
    {"SplitVectorToScalars", split},
    {"TorusSDF", torus},
    {"TransformCoords", transform},
};

} // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const NamedCompiler> arithmeticNodeCompilers() {
    return kCompilers;
}

} // namespace orusdk
