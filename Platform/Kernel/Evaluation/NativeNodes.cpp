// The kinds of node that run as one native function over a batch: mappings, noise and coordinate systems.
#include "Platform/Kernel/Evaluation/NodeCompilers.h"
#include "Platform/Kernel/Evaluation/Noise.h"
#include "Platform/Kernel/Graph/GraphJson.h"

#include <algorithm>
#include <numbers>

namespace orusdk {
namespace {

using Values = std::vector<Value>;
using oru::Vec3d;
constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// A share of a turn, in [0, 1).
double turnShare(double y, double x) {
    // atan2 covers half a turn either way, so a negative share is moved up by a whole turn: y = -1
    // and x = 0 give -0.25, which becomes 0.75.
    const double share = std::atan2(y, x) / kTurn;
    return share < 0 ? share + 1 : share;
}

// Reads three consecutive doubles, so it fits only functions whose inputs begin with a whole
// point.
Vec3d at(const double* in) {
    return {in[0], in[1], in[2]};
}

/// The node's kind and every property but its name: two natives with one key compute the same function.
std::string keyOf(const Node& node) {
    // The batch built for a node captures its property values, so whatever changes the result has
    // to appear in this text. Two Perlin nodes that differ only in name get one key, while a
    // different seed gives another. The input slots are not part of it; emit records them in the
    // native beside the key.
    std::string key = node.get_description().type_info.name;
    for (const auto& info : node.get_description().properties)
        if (info.name != "name")
            key += '|' + propertyText(node.node_properties().get(info.name));
    return key;
}

/// Writes the native over the slots of `inputs`, and gives back its outputs in values of the given sizes.
Values emit(NodeCompilation& n, const std::vector<Value>& inputs, std::vector<std::size_t> sizes, NativeOp::Batch batch,
            NativeOp::Bounds bounds) {
    NativeOp native;
    // The count is summed from the sizes below, so it starts from zero. It has to equal the output
    // count given to perLane, just as the slots gathered here have to equal its input count;
    // perLane holds at most eight of each.
    native.outputs = 0;
    // Only the first `size` slots of a value carry components: a scalar adds one input and a point
    // adds three, in pin order.
    for (const Value& value : inputs)
        native.inputs.insert(native.inputs.end(), value.slots.begin(), value.slots.begin() + value.size);
    for (std::size_t size : sizes)
        native.outputs += size;
    native.code = std::make_shared<NativeOp::Code>(NativeOp::Code{std::move(batch), std::move(bounds), nullptr});
    native.key = keyOf(n.node);
    const std::vector<Slot> slots = n.tape.native(std::move(native));
    Values outputs;
    // The tape hands the outputs back as one flat run of slots, which is cut up in the order of
    // `sizes`. With sizes {3}, slots 0 to 2 become the components of a single value for one pin.
    std::size_t next = 0;
    for (std::size_t size : sizes) {
        Value value{{}, size};
        for (std::size_t i = 0; i < size; ++i)
            value.slots[i] = slots[next++];
        outputs.push_back(value);
    }
    return outputs;
}

// Control-point maps ------------------------------------------------------------------------------------------------

double ease(InterpolationMode mode, double t) {
    // Each mode takes 0 to 0 and 1 to 1 and stays between them without falling back, which
    // mapBounds relies on. Nearest jumps at the middle, so t = 0.5 already gives the next point's
    // value; modes not listed run linearly.
    switch (mode) {
    case InterpolationMode::Nearest: return t < 0.5 ? 0 : 1;
    case InterpolationMode::Smootherstep: return t * t * t * (t * (t * 6 - 15) + 10);
    case InterpolationMode::Smoothstep: return t * t * (3 - 2 * t);
    default: return t;
    }
}

template <class T>
T mapValue(const ControlPointMap<T>& map, double x) {
    // The points must be in ascending order of parameter, because both the end tests and the
    // binary search below assume it. A map without points gives a zero-initialised value.
    const auto& points = map.points;
    if (points.empty())
        return T{};
    // Written as a negation so that NaN also ends here and takes the first value instead of
    // reaching the search.
    if (!(x > points.front().parameter))
        return points.front().value;
    if (x >= points.back().parameter)
        return points.back().value;
    // This finds the first point beyond x. The two tests above leave x strictly between the first
    // and last parameters, so there is a point on each side and neither `next - 1` nor `*next`
    // leaves the array.
    const auto next = std::ranges::upper_bound(points, x, {}, &ControlPoint<T>::parameter);
    const auto& a = *(next - 1);
    const auto& b = *next;
    const double span = b.parameter - a.parameter;
    // The left point's mode shapes the whole piece up to the next point; the last point's mode is
    // never used.
    const double s = ease(a.mode, span > 0 ? (x - a.parameter) / span : 1);
    if constexpr (std::is_same_v<T, double>)
        return a.value + (b.value - a.value) * s;
    else
        return {a.value.x + (b.value.x - a.value.x) * s, a.value.y + (b.value.y - a.value.y) * s,
                a.value.z + (b.value.z - a.value.z) * s, a.value.w + (b.value.w - a.value.w) * s};
}

/// Each piece runs monotonically from one point's value to the next, so the values at the ends of the range and
/// at the points within it bound the map.
template <class T>
NativeOp::Bounds mapBounds(const ControlPointMap<T>& map, std::size_t components) {
    return [=](std::span<const Interval> in, std::span<Interval> out) {
        // For linear points 0→1, 1→5 and 2→3 and the range [0.5, 1.5], the ends give 3 and 4 and
        // the inner point adds 5, so the bounds are [3, 5]. The ends alone would miss the peak.
        std::vector<T> values{mapValue(map, in[0].lower), mapValue(map, in[0].upper)};
        for (const auto& point : map.points)
            if (in[0].lower < point.parameter && point.parameter < in[0].upper)
                values.push_back(point.value);
        for (std::size_t c = 0; c < components; ++c) {
            // Starts as an empty interval, so that the first value sets both ends. Colours are
            // bounded one component at a time.
            out[c] = {kInfinity, -kInfinity};
            for (const T& value : values) {
                double v;
                if constexpr (std::is_same_v<T, double>)
                    v = value;
                else
                    v = value[c];
                out[c] = {std::min(out[c].lower, v), std::max(out[c].upper, v)};
            }
        }
    };
}

Values scalarMap(NodeCompilation& n) {
    const auto map = n.property<ControlPointMap<double>>("control point map");
    return emit(n, n.inputs, {1},
                perLane(1, 1, [map](const double* in, double* out) { out[0] = mapValue(map, in[0]); }),
                mapBounds(map, 1));
}

Values colorMap(NodeCompilation& n) {
    const auto map = n.property<ControlPointMap<oru::Vec4d>>("control point map");
    // One output pin of four components, hence sizes {4} and not {1, 1, 1, 1}.
    return emit(n, n.inputs, {4},
                perLane(1, 4,
                        [map](const double* in, double* out) {
                            const oru::Vec4d value = mapValue(map, in[0]);
                            for (int c = 0; c < 4; ++c)
                                out[c] = value[c];
                        }),
                mapBounds(map, 4));
}

// Falloff -----------------------------------------------------------------------------------------------------------

using Shape = double (*)(double);
// Each shape starts at 1 for t = 0, ends at 0 for t = 1 and never rises in between. The bounds in
// falloff evaluate a shape only at the nearest and farthest progress, so a shape that rose
// anywhere would break them. The bump tests t < 1 first because its formula divides by zero at 1.
constexpr std::pair<std::string_view, Shape> kShapes[] = {
    {"linear", [](double t) { return 1 - t; }},
    {"cosine", [](double t) { return 0.5 * (1 + std::cos(std::numbers::pi * t)); }},
    {"quadric", [](double t) { return (1 - t) * (1 - t); }},
    {"bump", [](double t) { return t < 1 ? std::exp(1 - 1 / (1 - t * t)) : 0.0; }},
    {"step", [](double t) { return t < 1 ? 1.0 : 0.0; }},
    {"arc", [](double t) { return std::sqrt(std::max(0.0, 1 - t * t)); }},
};

Values falloff(NodeCompilation& n) {
    const auto* shape =
        std::ranges::find(kShapes, n.property<std::string>("shape"), &std::pair<std::string_view, Shape>::first);
    if (shape == std::end(kShapes))
        n.fail("the shape \"" + n.property<std::string>("shape") + "\" is unknown.");
    const double range = n.number("range"), offset = n.number("offset");
    const double peak = n.number("peak density"), base = n.number("base density");
    const bool hollow = n.property<bool>("hollow");
    const Shape s = shape->second;
    // How far along the falloff an input lies, from 0 at the peak to 1 at the base.
    const auto progress = [=](double x) {
        // A hollow falloff fades on both sides of the offset; otherwise everything below the
        // offset stays at the peak.
        const double gap = hollow ? std::abs(x - offset) : std::max(0.0, x - offset);
        // Without a positive range the falloff is a hard edge: peak up to the offset, base beyond
        // it. This also keeps the division below away from zero.
        if (range <= 0)
            return gap > 0 ? 1.0 : 0.0;
        return std::min(1.0, gap / range);
    };
    const auto value = [=](double x) { return base + (peak - base) * s(progress(x)); };
    auto bounds = [=](std::span<const Interval> in, std::span<Interval> out) {
        // Clamping the offset into the interval gives the input closest to it, where progress is
        // least. With offset 2, range 4, hollow and inputs [1, 5], that is 2 itself, with progress
        // 0.
        double nearest = progress(std::clamp(offset, in[0].lower, in[0].upper));
        if (!hollow && in[0].lower <= offset)
            nearest = 0;
        // Progress grows with distance from the offset, so its greatest value lies at one end: in
        // the same example 0.25 at 1 and 0.75 at 5. A linear shape from peak 10 to base 2 then
        // gives the bounds [4, 10].
        const double farthest = std::max(progress(in[0].lower), progress(in[0].upper));
        const double a = base + (peak - base) * s(nearest), b = base + (peak - base) * s(farthest);
        // The base density may exceed the peak, so the two values have to be sorted.
        out[0] = {std::min(a, b), std::max(a, b)};
    };
    return emit(n, n.inputs, {1}, perLane(1, 1, [=](const double* in, double* out) { out[0] = value(in[0]); }), bounds);
}

// Noise -------------------------------------------------------------------------------------------------------------

NoiseSettings noiseSettings(NodeCompilation& n, bool tiled, Vec3d& stride) {
    NoiseSettings settings;
    settings.amplitude = n.number("AmplitudeScalar");
    settings.octaves = std::clamp(n.property<int>("FractalDepth"), 1, 16);
    settings.persistence = n.number("Persistence");
    // A negative seed is valid and wraps modulo 2^32, so -1 becomes 4294967295.
    settings.seed = std::uint32_t(n.property<int>("Seed"));
    stride = {1, 1, 1};
    if (tiled) {
        // The point is in the unit cube of a cell; the noise repeats across its faces.
        const std::array<int, 3> counts{n.property<int>("CountX"), n.property<int>("CountY"),
                                        n.property<int>("CountZ")};
        for (int axis = 0; axis < 3; ++axis) {
            // Each octave doubles the period; these many cells keep it within range through sixteen of them.
            if (counts[axis] < 1 || counts[axis] > 4096)
                n.fail("its counts must be from 1 to 4096.");
            settings.period[axis] = counts[axis];
            // A count of 4 gives a stride of 0.25, so the unit cube spans four lattice cells. The
            // coordinate 1 lands on index 4, which the period wraps to 0, and so the far face
            // matches the near one.
            stride[axis] = 1.0 / counts[axis];
        }
    } else {
        // The period keeps its default of zero here, which means no wrapping. The stride is the
        // size of a lattice cell in the point's own units.
        stride = n.vec3("Stride");
        // The noise divides by each component; the negated test turns away NaN as well as zero.
        if (!(stride.x > 0 && stride.y > 0 && stride.z > 0))
            n.fail("its stride must be positive.");
    }
    return settings;
}

Values perlin(NodeCompilation& n, bool tiled) {
    Vec3d stride;
    const NoiseSettings settings = noiseSettings(n, tiled, stride);
    // Each octave of Perlin noise is clamped to [-1, 1], so the sum of the absolute weights bounds
    // the result at any point.
    const double bound = octaveWeight(settings);
    return emit(n, n.inputs, {1},
                perLane(3, 1,
                        [=](const double* in, double* out) {
                            out[0] = perlinNoise({in[0] / stride.x, in[1] / stride.y, in[2] / stride.z}, settings);
                        }),
                fixedBounds(-bound, bound));
}

Values voronoi(NodeCompilation& n, bool tiled) {
    Vec3d stride;
    const NoiseSettings settings = noiseSettings(n, tiled, stride);
    // Not checked here: voronoiNoise clamps the rank to 1 to 8 on each call.
    const int rank = n.property<int>("FNumber");
    const bool manhattan = n.property<bool>("Manhattan");
    // No feature point of the 27 cells searched is farther than six cells, even by Manhattan distance.
    const double bound = 6 * octaveWeight(settings);
    // The distances are not negative, but a negative amplitude or persistence can take the sum
    // below zero, so the bounds reach to both sides.
    return emit(n, n.inputs, {1},
                perLane(3, 1,
                        [=](const double* in, double* out) {
                            out[0] = voronoiNoise({in[0] / stride.x, in[1] / stride.y, in[2] / stride.z}, settings,
                                                  rank, manhattan);
                        }),
                fixedBounds(std::min(0.0, -bound), std::max(0.0, bound)));
}

// The table of compilers holds plain function pointers with one parameter, so these four wrappers
// fix the `tiled` choice.
Values perlinStride(NodeCompilation& n) {
    return perlin(n, false);
}
Values perlinCell(NodeCompilation& n) {
    return perlin(n, true);
}
Values voronoiStride(NodeCompilation& n) {
    return voronoi(n, false);
}
Values voronoiCell(NodeCompilation& n) {
    return voronoi(n, true);
}

// Cylinders, spheres and tori ---------------------------------------------------------------------------------------

struct Axis {
    // `direction` has unit length, so a dot product with it is a distance along the axis. `across`
    // and `up` span the plane in which angles are measured.
    Vec3d start, direction, across, up;
    double length, startRadius, endRadius;

    // The clamp holds the radius of the nearer end beyond that end. Without it a tapered open
    // cylinder would run on to a negative radius.
    double radiusAt(double share) const {
        return startRadius + (endRadius - startRadius) * std::clamp(share, 0.0, 1.0);
    }
};

Axis cylinderAxis(NodeCompilation& n) {
    const Vec3d start = n.vec3("start point"), end = n.vec3("end point");
    const double length = oru::length(end - start);
    // The direction is found by dividing by this length, so coincident ends have no axis.
    if (!(length > 0))
        n.fail("its ends are at one point.");
    const Vec3d direction = (end - start) / length;
    const Vec3d across = oru::perpendicular(direction);
    return {
        start, direction, across, cross(direction, across), length, n.number("start radius"), n.number("end radius")};
}

/// The exact distance to a cone with flat ends.
double cappedCone(const Vec3d& p, const Axis& axis) {
    const Vec3d d = p - axis.start;
    // A share of the length, 0 at the start and 1 at the end, so squared differences of it are
    // multiplied by `baba` below to become squared distances.
    const double along = dot(d, axis.direction) / axis.length;
    // Distance from the axis by Pythagoras; rounding can push the difference slightly below zero
    // for points on the axis, hence the max.
    const double x = std::sqrt(std::max(0.0, dot(d, d) - dot(d, axis.direction) * dot(d, axis.direction)));
    const double ra = axis.startRadius, rb = axis.endRadius, baba = axis.length * axis.length, rba = rb - ra;
    const double cax = std::max(0.0, x - (along < 0.5 ? ra : rb));
    const double cay = std::abs(along - 0.5) - 0.5;
    const double k = rba * rba + baba;
    // The share of the slanted side at which its closest point lies, held between the two ends.
    const double f = std::clamp((rba * (x - ra) + along * baba) / k, 0.0, 1.0);
    const double cbx = x - ra - f * rba;
    const double cby = along - f;
    // A point is inside only when it is both within the side and between the caps. With length 4,
    // a point on the axis 3 past the end has `along` 1.75 and `cay` 0.75, so the cap term is 0.75²
    // · 16 = 9 and the distance is +3.
    const double sign = cbx < 0 && cay < 0 ? -1 : 1;
    return sign * std::sqrt(std::min(cax * cax + cay * cay * baba, cbx * cbx + cby * cby * baba));
}

/// A cylinder with flat ends as plain arithmetic, so that it runs in SIMD batches and has tight intervals.
Slot flatCylinder(NodeCompilation& n, const Axis& axis) {
    TapeBuilder& t = n.tape;
    const Value d = t.sub(n.inputs[0], t.constants(axis.start));
    // Here `along` is a length and not a share as in cappedCone, which is why it is compared with
    // half the length.
    const Slot along = t.dot(d, t.constants(axis.direction));
    const Slot radial = t.op(Op::Sqrt, t.max(t.sub(t.dot(d, d), t.op(Op::Square, along)), t.constant(0)));
    const Slot half = t.constant(axis.length / 2);
    const Slot q0 = t.sub(radial, t.constant(axis.startRadius));
    const Slot q1 = t.sub(t.op(Op::Abs, t.sub(along, half)), half);
    const Slot zero = t.constant(0);
    // With radius 1 and length 4, a point at radial distance 4 and 8 along has q0 = 3 and q1 = 4,
    // so it lies 5 away. Inside, both are negative and this term is zero; the final min then
    // supplies the depth, such as -0.5 for q0 = -0.5 and q1 = -1.
    const Slot outside = t.op(Op::Sqrt, t.add(t.op(Op::Square, t.max(q0, zero)), t.op(Op::Square, t.max(q1, zero))));
    return t.add(outside, t.min(t.max(q0, q1), zero));
}

Values cylinder(NodeCompilation& n) {
    const Axis axis = cylinderAxis(n);
    const int cap = n.property<int>("cap style");
    if (cap < 0 || cap > 2)
        n.fail("its cap style must be 0, 1 or 2.");
    // Only flat caps with equal radii fit the plain arithmetic; a taper or another cap style goes
    // through the native function below.
    if (cap == 0 && axis.startRadius == axis.endRadius)
        return {Value::scalar(flatCylinder(n, axis))};
    const auto distance = [axis, cap](const double* in) {
        const Vec3d p = at(in);
        if (cap == 0)
            return cappedCone(p, axis);
        const Vec3d d = p - axis.start;
        const double along = dot(d, axis.direction);
        // Round ends keep to the segment; open ends run on along the line.
        const double foot = cap == 1 ? std::clamp(along, 0.0, axis.length) : along;
        return oru::length(d - axis.direction * foot) - axis.radiusAt(along / axis.length);
    };
    // Moving by one unit changes the distance to the axis by at most 1 and the radius by at most
    // this slope. Radii 1 and 3 over length 4 give 0.5, so round and open ends need a limit of
    // 1.5. The flat cone is an exact distance and needs only 1.
    const double slope = std::abs(axis.endRadius - axis.startRadius) / axis.length;
    return emit(n, n.inputs, {1}, perLane(3, 1, [distance](const double* in, double* out) { out[0] = distance(in); }),
                lipschitzBounds(3, cap == 0 ? 1 : 1 + slope, distance));
}

Values cylinderCoordinates(NodeCompilation& n) {
    const Axis axis = cylinderAxis(n);
    return emit(n, n.inputs, {3},
                perLane(3, 3,
                        [axis](const double* in, double* out) {
                            const Vec3d d = at(in) - axis.start;
                            const double along = dot(d, axis.direction) / axis.length;
                            const double radius = axis.radiusAt(along);
                            const double a = dot(d, axis.across), b = dot(d, axis.up);
                            out[0] = turnShare(b, a);
                            out[1] = along;
                            // The value is 1 on the surface. Where the cone narrows to a point
                            // there is no radius to divide by, and infinity places everything
                            // outside.
                            out[2] = radius > 0 ? std::hypot(a, b) / radius : kInfinity;
                        }),
                [](std::span<const Interval>, std::span<Interval> out) {
                    // Only the angle has a fixed range; the other two intervals are left as they
                    // were handed in. The upper end is included because a share just under 1 can
                    // round to 1 when perLane narrows it to float.
                    out[0] = {0, 1};
                });
}

Values sphereCoordinates(NodeCompilation& n) {
    const Vec3d centre = n.vec3("center");
    const double radius = n.number("radius");
    if (!(radius > 0))
        n.fail("its radius must be positive.");
    if (n.property<bool>("inverse"))
        return emit(n, n.inputs, {3},
                    perLane(3, 3,
                            [=](const double* in, double* out) {
                                // Undoes the mapping below. With centre zero and radius 2, the
                                // input (0.25, 0.5, 1) gives the point (0, 2, 0) up to rounding,
                                // and that point maps back to the same three numbers.
                                const double polar = std::numbers::pi * in[1], azimuth = kTurn * in[0],
                                             r = radius * in[2];
                                out[0] = centre.x + r * std::sin(polar) * std::cos(azimuth);
                                out[1] = centre.y + r * std::sin(polar) * std::sin(azimuth);
                                out[2] = centre.z + r * std::cos(polar);
                            }),
                    [](std::span<const Interval>, std::span<Interval>) {});
    return emit(n, n.inputs, {3},
                perLane(3, 3,
                        [=](const double* in, double* out) {
                            const Vec3d d = at(in) - centre;
                            const double r = oru::length(d);
                            out[0] = turnShare(d.y, d.x);
                            // The share runs from 0 at the +z pole to 1 at the -z pole. The clamp
                            // keeps a rounded ratio within the domain of acos, and the centre,
                            // which has no angle, gets 0.
                            out[1] = r > 0 ? std::acos(std::clamp(d.z / r, -1.0, 1.0)) / std::numbers::pi : 0;
                            out[2] = r / radius;
                        }),
                [](std::span<const Interval>, std::span<Interval> out) {
                    out[0] = out[1] = {0, 1};
                });
}

Values torusCoordinates(NodeCompilation& n) {
    const Vec3d centre = n.vec3("center");
    const double ring = n.number("ring radius"), tube = n.number("tube radius");
    if (!(tube > 0))
        n.fail("its tube radius must be positive.");
    return emit(n, n.inputs, {3},
                perLane(3, 3,
                        [=](const double* in, double* out) {
                            const Vec3d d = at(in) - centre;
                            // Signed distance from the ring circle within its plane, negative
                            // towards the centre. With ring 5 and tube 2, the point (7, 0, 0)
                            // gives 2 and a tube angle of 0, while (3, 0, 0) gives -2 and half a
                            // turn; both have a radius share of 1.
                            const double outward = std::hypot(d.x, d.y) - ring;
                            out[0] = turnShare(d.y, d.x);
                            out[1] = turnShare(d.z, outward);
                            out[2] = std::hypot(outward, d.z) / tube;
                        }),
                [](std::span<const Interval>, std::span<Interval> out) {
                    out[0] = out[1] = {0, 1};
                });
}

// Ties each kind's name to its compile function. A kind handled in this group is reachable only
// through its entry here.
constexpr NamedCompiler kCompilers[] = {
    {"ControlPointMapScalarToColor", colorMap},
    {"ControlPointMapScalarToScalar", scalarMap},
    {"CylinderSDF", cylinder},
    {"CylinderUVW", cylinderCoordinates},
    {"FalloffMapping", falloff},
    {"PerlinNoise", perlinStride},
    {"PerlinNoiseCell", perlinCell},
    {"SphereUVW", sphereCoordinates},
    {"TorusUVW", torusCoordinates},
    {"VoronoiNoise", voronoiStride},
    {"VoronoiNoiseCell", voronoiCell},
};

} // namespace

// The span views a constant array of static lifetime, so callers may keep it.
std::span<const NamedCompiler> nativeNodeCompilers() {
    return kCompilers;
}

} // namespace orusdk
