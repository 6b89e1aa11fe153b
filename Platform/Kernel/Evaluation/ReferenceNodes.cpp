// The kinds of node that read outside geometry. Every reference is resolved here, on the calling thread; the tape
// keeps what it resolved alive, and later edits of the references do not reach it.
#include "Platform/Kernel/Evaluation/NodeCompilers.h"
#include "Platform/Kernel/Graph/Context.h"
#include "Platform/Kernel/Values/Failure.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace orusdk {
namespace {

using Values = std::vector<Value>;
using oru::Vec3d;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// The matrix from the point to the geometry's space: inverse(source) * target.
oru::Mat4d placement(NodeCompilation& n) {
    const auto matrixOf = [&](std::string_view key) {
        const auto transform = n.reference<ObservableReferenceTransform>(key);
        return transform ? transform->getTransformMatrix() : oru::Mat4d();
    };
    const auto source = oru::inverse(matrixOf("source tfm ref"));
    if (!source)
        n.fail("its source transform is singular.");
    const oru::Mat4d matrix = *source * matrixOf("target tfm ref");
    if (!std::ranges::all_of(matrix.elements, [](double e) { return std::isfinite(e); }))
        n.fail("its transforms are not finite.");
    return matrix;
}

/// How much the matrix may stretch a distance: its linear part's Frobenius norm, which is at least its largest
/// singular value.
double stretch(const oru::Mat4d& m) {
    double sum = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            sum += m(row, column) * m(row, column);
    return std::sqrt(sum);
}

/// The most that the matrix stretches a way, more tightly: the square root of its linear part's largest column sum
/// times its largest row sum, of magnitudes, bounds the largest singular value too, and is 1 for any permutation.
double tightStretch(const oru::Mat4d& m) {
    double column = 0, row = 0;
    for (int i = 0; i < 3; ++i) {
        column = std::max(column, std::abs(m(0, i)) + std::abs(m(1, i)) + std::abs(m(2, i)));
        row = std::max(row, std::abs(m(i, 0)) + std::abs(m(i, 1)) + std::abs(m(i, 2)));
    }
    return std::min(stretch(m), std::sqrt(column * row));
}

Vec3d place(const oru::Mat4d& m, const double* in) {
    return oru::transformPoint(m, {in[0], in[1], in[2]});
}

/// The centre of the inputs' box, and its half diagonal.
std::pair<Vec3d, double> centreOf(std::span<const Interval> in) {
    Vec3d centre;
    double squared = 0;
    for (int k = 0; k < 3; ++k) {
        centre[k] = 0.5 * (in[k].lower + in[k].upper);
        squared += 0.25 * (in[k].upper - in[k].lower) * (in[k].upper - in[k].lower);
    }
    return {centre, std::sqrt(squared)};
}

bool isBounded(std::span<const Interval> in) {
    return std::all_of(in.begin(), in.begin() + 3,
                       [](const Interval& r) { return std::isfinite(r.lower) && std::isfinite(r.upper); });
}

/// What makes two natives of referenced geometry compute the same function: the same live reference, which a client
/// replaces when its geometry changes, read through the same matrix with the same settings. A reference whose
/// geometry promises nothing, a client's callback, may change behind the same object: it gets no key, and is never
/// taken for the same.
std::string referenceKey(const NodeCompilation& n, const void* reference, const oru::Mat4d& matrix,
                         std::initializer_list<double> settings) {
    std::ostringstream key;
    key.precision(17);
    key << n.node.get_description().type_info.name << '|' << reference;
    for (const double e : matrix.elements)
        key << '|' << e;
    for (const double setting : settings)
        key << '|' << setting;
    return key.str();
}

Values emitNative(NodeCompilation& n, std::size_t outputs, NativeOp::Batch batch, NativeOp::Bounds bounds,
                  std::shared_ptr<const void> keepAlive, std::string key, NativeOp::HintedBatch hinted = {},
                  NativeOp::HintedBounds hintedBounds = {}, double lipschitz = kInfinity) {
    NativeOp native{.inputs = {n.inputs[0][0], n.inputs[0][1], n.inputs[0][2]},
                    .outputs = outputs,
                    .code = std::make_shared<NativeOp::Code>(NativeOp::Code{std::move(batch), std::move(bounds),
                                                                            std::move(keepAlive), std::move(hinted),
                                                                            std::move(hintedBounds), lipschitz})};
    native.key = std::move(key);
    const std::vector<Slot> slots = n.tape.native(std::move(native));
    Value value{{}, outputs};
    std::copy(slots.begin(), slots.end(), value.slots.begin());
    return {value};
}

Values geometry(NodeCompilation& n) {
    const auto reference = n.reference<ObservableReferenceSDF>("geometry");
    ISDFAccess* access = reference ? reference->geom() : nullptr;
    if (!access)
        n.fail("it has no geometry.");
    const oru::Mat4d matrix = placement(n);
    const int type = n.property<int>("distance type");
    if (type < 0 || type > 2)
        n.fail("its distance type must be 0, 1 or 2.");
    const double limit = n.number("thin band limit");
    // A band of 0 is none.
    const double band = limit > 0 ? limit : kInfinity;
    const DistanceRequest request{.band = limit > 0 ? float(limit) : std::numeric_limits<float>::max(),
                                  .needsSign = type != 1};
    const ISDFAccess::BatchFunction distances = access->getBatchSDF();
    const ISDFAccess::PointFunction distanceAt = access->getSDF(std::nullopt);
    const DistanceGuarantee guarantee = access->guarantee();

    const auto finish = [type, band](double d) {
        d = type == 1 ? std::abs(d) : type == 2 ? std::max(d, 0.0) : d;
        return std::clamp(d, -band, band);
    };
    auto hinted = [=](std::span<const float* const> in, std::span<float* const> out, std::size_t count,
                      const NativeOp::Hints& hints) {
        // Grow once per thread, never per sample.
        thread_local std::vector<oru::Vec3f> points;
        thread_local std::vector<float> distanceFloors;
        points.resize(count);
        for (std::size_t lane = 0; lane < count; ++lane) {
            const double p[3] = {in[0][lane], in[1][lane], in[2][lane]};
            points[lane] = place(matrix, p).as<float>();
        }
        DistanceRequest asked = request;
        // Clamping and cutting at zero keep a distance above a ceiling that is positive and within the band.
        if (hints.ceiling > 0 && hints.ceiling < band)
            asked.ceiling = hints.ceiling;
        if (const float* floors = hints.floors) {
            // Clamping and cutting at zero never raise a value, so a floor of the result bounds the distance too,
            // except below the least value that they leave.
            const float least = type == 0 ? -float(band) : 0.0f;
            distanceFloors.resize(count);
            for (std::size_t lane = 0; lane < count; ++lane)
                distanceFloors[lane] = floors[lane] >= least ? floors[lane] : -std::numeric_limits<float>::infinity();
            asked.floors = distanceFloors;
        }
        distances(points, asked, {out[0], count});
        for (std::size_t lane = 0; lane < count; ++lane)
            out[0][lane] = float(finish(out[0][lane]));
    };
    auto batch = [hinted](std::span<const float* const> in, std::span<float* const> out, std::size_t count) {
        hinted(in, out, count, {});
    };
    auto bounds = [=, reach = stretch(matrix)](std::span<const Interval> in, std::span<Interval> out) {
        out[0] = {type == 0 ? -band : 0.0, band};
        if (guarantee == DistanceGuarantee::None || !isBounded(in))
            return;
        const auto [centre, half] = centreOf(in);
        const double c[3] = {centre.x, centre.y, centre.z};
        const double d = distanceAt(place(matrix, c));
        if (!std::isfinite(d))
            return;
        const double r = reach * half;
        Interval range = guarantee == DistanceGuarantee::Distance ? Interval{d - r, d + r}
                         : type == 1 ? Interval{std::max(0.0, std::abs(d) - r), std::abs(d) + r}
                                     : Interval{-(std::abs(d) + r), std::abs(d) + r};
        if (type == 1 && guarantee == DistanceGuarantee::Distance)
            range = range.lower > 0   ? range
                    : range.upper < 0 ? Interval{-range.upper, -range.lower}
                                      : Interval{0, std::max(-range.lower, range.upper)};
        out[0] = {finish(range.lower), finish(range.upper)};
        if (type == 1)
            out[0].lower = std::max(0.0, out[0].lower);
    };
    // Only where the distance keeps below the floor's least value throughout the box does the maximum take the
    // floor's side there, and leave the distance out of the box. So the centre's distance is asked no further than
    // that, less a margin that keeps such a box clearly below the floor. Where the box keeps above the ceiling, so
    // that the output lies above its level, the centre's distance is asked no further than the ceiling and the
    // box's reach, and a margin; beyond that, the box's lower bound is all there is.
    auto hintedBounds = [=, reach = stretch(matrix)](std::span<const Interval> in, std::span<Interval> out,
                                                     const NativeOp::BoundsHints& hints) {
        const double least = type == 0 ? -band : 0.0;
        const double r = reach * centreOf(in).second;
        const float cut = hints.floor
                              ? float(hints.floor->lower - r - (1e-3 * r + 1e-5 * (1 + std::abs(hints.floor->lower))))
                              : -std::numeric_limits<float>::infinity();
        const double high = hints.ceiling + r + (1e-3 * r + 1e-5 * (1 + std::abs(hints.ceiling)));
        // Clamping and cutting at zero keep a distance above a ceiling that is positive and within the band.
        const float ceiling = high > 0 && high < band
                                  ? std::nextafter(float(high), std::numeric_limits<float>::infinity())
                                  : std::numeric_limits<float>::infinity();
        // Where the floor's cut lies above the ceiling, a distance beyond the ceiling bounds the box truly either way.
        const bool floored = hints.floor && hints.floor->lower >= least && cut < ceiling;
        if (guarantee != DistanceGuarantee::Distance || !isBounded(in) ||
            (!floored && ceiling == std::numeric_limits<float>::infinity())) {
            bounds(in, out);
            return;
        }
        const auto [centre, half] = centreOf(in);
        const double c[3] = {centre.x, centre.y, centre.z};
        const oru::Vec3f point = place(matrix, c).as<float>();
        DistanceRequest asked = request;
        if (floored)
            asked.floors = {&cut, 1};
        asked.ceiling = ceiling;
        float d = 0;
        distances({&point, 1}, asked, {&d, 1});
        if (!std::isfinite(d))
            out[0] = {least, band};
        else if (d >= ceiling) // it may be short of the distance
            out[0] = {finish(d - r), band};
        else if (!floored || d > cut)
            out[0] = {finish(d - r), finish(d + r)};
        else // what the maximum sees of the distance: nothing above the floor
            out[0] = Interval{finish(double(cut) + r), finish(double(cut) + r)};
    };
    std::string key = guarantee == DistanceGuarantee::None
                          ? std::string()
                          : referenceKey(n, reference.get(), matrix, {double(type), limit});
    // An absolute distance bounds nothing of the signed one.
    if (type == 1)
        return emitNative(n, 1, batch, bounds, reference, std::move(key));
    // The distance to a closed surface changes no faster than the point in the geometry's space, which is the
    // point's way stretched by the matrix.
    const double lipschitz = guarantee == DistanceGuarantee::Distance ? tightStretch(matrix) : kInfinity;
    return emitNative(n, 1, batch, bounds, reference, std::move(key), hinted, hintedBounds, lipschitz);
}

ParametricCurveEvaluator curveOf(NodeCompilation& n, std::shared_ptr<ObservableReferenceCurve>& reference) {
    reference = n.reference<ObservableReferenceCurve>("curve");
    IParametricCurve* curve = reference ? reference->curve() : nullptr;
    if (!curve)
        n.fail("it has no curve.");
    ParametricCurveEvaluator evaluator = curve->getEvaluator();
    if (!evaluator.closestParam || !evaluator.pointAt || !evaluator.frameAt || !evaluator.lengthAt)
        n.fail("its curve cannot be evaluated.");
    return evaluator;
}

Values curveLength(NodeCompilation& n) {
    std::shared_ptr<ObservableReferenceCurve> reference;
    const ParametricCurveEvaluator curve = curveOf(n, reference);
    const oru::Mat4d matrix = placement(n);
    const bool normalize = n.property<bool>("normalize"), useParameter = n.property<bool>("use param");
    const double span = curve.domain.upper - curve.domain.lower;
    const auto value = [=](const double* in) {
        const double t = curve.closestParam(place(matrix, in));
        if (useParameter)
            return normalize ? (span > 0 ? (t - curve.domain.lower) / span : 0.0) : t;
        const double along = curve.lengthAt(t);
        return normalize ? (curve.length > 0 ? along / curve.length : 0.0) : along;
    };
    const double lower = normalize ? 0 : useParameter ? curve.domain.lower : 0;
    const double upper = normalize ? 1 : useParameter ? curve.domain.upper : curve.length;
    return emitNative(n, 1, perLane(3, 1, [value](const double* in, double* out) { out[0] = value(in); }),
                      fixedBounds(std::min(lower, upper), std::max(lower, upper)), reference,
                      referenceKey(n, reference.get(), matrix, {double(normalize), double(useParameter)}));
}

Values curveCoordinates(NodeCompilation& n) {
    std::shared_ptr<ObservableReferenceCurve> reference;
    const ParametricCurveEvaluator curve = curveOf(n, reference);
    const oru::Mat4d matrix = placement(n);
    const bool normalize = n.property<bool>("normalize length");
    return emitNative(
        n, 3,
        perLane(3, 3,
                [=](const double* in, double* out) {
                    const Vec3d q = place(matrix, in);
                    const double t = curve.closestParam(q);
                    Vec3d tangent, binormal, normal;
                    curve.frameAt(t, tangent, binormal, normal);
                    const Vec3d offset = q - curve.pointAt(t);
                    const double along = curve.lengthAt(t);
                    out[0] = normalize ? (curve.length > 0 ? along / curve.length : 0.0) : along;
                    out[1] = dot(offset, normal);
                    out[2] = dot(offset, binormal);
                }),
        [](std::span<const Interval>, std::span<Interval>) {}, reference,
        referenceKey(n, reference.get(), matrix, {double(normalize)}));
}

/// Image textures and surface coordinates need a reference that the add-in has none of.
Values unsupported(NodeCompilation& n) {
    n.fail("the kernel has no image or surface reference to give it.");
}

constexpr NamedCompiler kCompilers[] = {
    {"ReferencedBoundedSurfaceUVW", unsupported},
    {"ReferencedCurveLength", curveLength},
    {"ReferencedCurveUVW", curveCoordinates},
    {"ReferencedGeometrySDF", geometry},
    {"ReferencedSurfaceUVW", unsupported},
    {"Texture2dColor", unsupported},
    {"Texture2dScalar", unsupported},
    {"Texture2dVector", unsupported},
    {"Texture3dColor", unsupported},
    {"Texture3dScalar", unsupported},
    {"Texture3dVector", unsupported},
};

} // namespace

template <class T>
std::shared_ptr<T> NodeCompilation::reference(std::string_view key) const {
    const auto& uuid = property<OruUuid>(key);
    if (uuid.is_nil())
        return nullptr;
    if (!context)
        fail("its graph's context is gone.");
    auto found = std::dynamic_pointer_cast<T>(context->find_reference(uuid));
    if (!found)
        fail("the reference " + uuid.to_string() + " of \"" + std::string(key) + "\" is not resolved.");
    return found;
}

template std::shared_ptr<ObservableReferenceSDF> NodeCompilation::reference(std::string_view) const;
template std::shared_ptr<ObservableReferenceCurve> NodeCompilation::reference(std::string_view) const;
template std::shared_ptr<ObservableReferenceTransform> NodeCompilation::reference(std::string_view) const;

std::span<const NamedCompiler> referenceNodeCompilers() {
    return kCompilers;
}

} // namespace orusdk
