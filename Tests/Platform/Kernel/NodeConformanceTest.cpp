// One table checks every kind of node that computes: its batches agree with a plain formula of the point in double
// precision, and its intervals hold every sample. The formulas of the built-in unit cells are in the table too.
#include "Platform/Kernel/Evaluation/Evaluator.h"
#include "Platform/Kernel/Evaluation/Noise.h"
#include "Platform/Kernel/References/ConcreteBeamNetworkSDF.h"
#include "Platform/Kernel/References/ConcreteSDFGroup.h"
#include "Tests/Platform/Kernel/KernelFixture.h"
#include "Tests/Platform/Kernel/TestReferences.h"

#include <functional>
#include <numbers>
#include <random>
#include <set>

namespace {

using oru::Vec3d;
using orusdk::ChannelDescriptor;
using orusdk::PinType;
using orusdk::PropertyValue;
using Testing::KernelScene;

// Formulas below compute in double with this value, while the formula strings under test write pi
// and pi2 themselves, so both spellings are held to the same constant.
constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2 * kPi;

using Expected = std::function<std::vector<double>(const Vec3d&)>;

// One row of the table. Rows are filled by position, so a new field belongs at the end with a
// default, or every row shifts. The properties and inputs describe the node, and the last three
// fields say where and how strictly it is sampled.
struct Case {
    std::string kind;
    // Properties a row leaves out keep the node's own defaults, so several expected formulas also
    // pin those defaults down, such as a strength of 1 or the cosine shape of a falloff.
    std::vector<std::pair<std::string_view, PropertyValue>> properties;
    /// Formulas in x, y and z for each input pin: one for a scalar, three for a vector, four for a colour; none
    /// leaves the pin open.
    std::vector<std::vector<std::string>> inputs;
    // Must return as many values as the field has components, since verify compares the sizes
    // before it indexes the result.
    Expected expected;
    // The index of the output pin that is read. It matters for nodes that split a value: output 2
    // of a split vector is z.
    int output = 0;
    // The box samples are drawn from. Its sides are uneven so that a mix-up of axes shows, and x
    // and y stay within 2 of zero, which keeps asin(x/2) and acos(y/2) in their domain.
    orusdk::OruBBox<double> box{-1.8, -1.6, -1.7, 1.9, 1.7, 1.5};
    // Scaled by one plus the size of the expected value: near 0 the allowance is 2e-4, and at an
    // expected value of 9 it is 2e-3.
    double tolerance = 2e-4;
};

// The angle around an axis as a share of a full turn, from 0 up to 1. atan2 yields shares from
// -0.5 to 0.5, and the negative half is lifted by one: y = -1, x = 0 gives -0.25 and so 0.75. The
// result jumps from near 1 to 0 where y crosses zero at positive x.
double turnShare(double y, double x) {
    const double share = std::atan2(y, x) / kTurn;
    return share < 0 ? share + 1 : share;
}

// Projects the point on the line through a and b and clamps the share to the segment, so points
// past an end measure to that end. The ends must differ, because the share divides by the squared
// length.
double segmentDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b) {
    const Vec3d ab = b - a;
    const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
    return oru::length(p - (a + ab * t));
}

/// The distance to a box from the offset of the point beyond its half sizes.
double boxFromOffset(const Vec3d& q) {
    // Outside, the clamped offsets give the length to the nearest face, edge or corner: (0.3, 0.4,
    // -1) gives 0.5. Inside, that length is zero and the largest offset, the nearest face, gives
    // the negative depth: (-0.2, -0.5, -0.3) gives -0.2.
    const Vec3d outside{std::max(q.x, 0.0), std::max(q.y, 0.0), std::max(q.z, 0.0)};
    return oru::length(outside) + std::min(std::max({q.x, q.y, q.z}), 0.0);
}

// Folds the point into one octant by symmetry. It does no rounding itself: the caller shrinks the
// half sizes by the radius and takes the radius off the result.
double roundedBox(const Vec3d& p, const Vec3d& half) {
    return boxFromOffset({std::abs(p.x) - half.x, std::abs(p.y) - half.y, std::abs(p.z) - half.z});
}

// Rounds down and not toward zero, so cells repeat evenly across the origin: -0.3 gives 0.7.
double fract(double x) {
    return x - std::floor(x);
}

/// Rotation about an axis by degrees, applied to a point.
Vec3d rotate(int axis, double degrees, const Vec3d& p) {
    // The two rows below read p and write r, so the second row does not see the first one's
    // result, and the component along the axis passes through unchanged.
    const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    Vec3d r = p;
    // Taking the other two axes in cyclic order gives a positive angle the same sense about each
    // axis. A quarter turn about axis 2 has a = 0 and b = 1, and takes (1, 0, 0) to (0, 1, 0).
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    r[a] = c * p[a] - s * p[b];
    r[b] = s * p[a] + c * p[b];
    return r;
}

// The plain twin of kGyroid, down to the rounded third, so change both together. The sum of
// products lies within -1.5 to 1.5, which puts the result between 0 and 1. It peaks at x = y = z =
// 1/8, where each product is 0.5.
double gyroid(const Vec3d& p) {
    const auto s = [](double v) { return std::sin(v * kTurn); };
    const auto c = [](double v) { return std::cos(v * kTurn); };
    return (s(p.x) * c(p.y) + s(p.y) * c(p.z) + s(p.z) * c(p.x)) * 0.333333333 + 0.5;
}

// The plain twin of kSchwarzD. The sum can reach the square root of 2, a little over the 1.41 used
// here, so the result can pass 1 slightly: at x = y = z = 1/8 it is about 1.0015.
double schwarzD(const Vec3d& p) {
    const auto s = [](double v) { return std::sin(v * kTurn); };
    const auto c = [](double v) { return std::cos(v * kTurn); };
    return (s(p.x) * s(p.y) * s(p.z) + s(p.x) * c(p.y) * c(p.z) + c(p.x) * s(p.y) * c(p.z) + c(p.x) * c(p.y) * s(p.z) +
            1.41) /
           2.82;
}

// Each hypot is the distance to a line through the cell's centre along one axis, with the point
// first wrapped into its cell. The result is 1 on those lines and about 0 at the cell's corners,
// where the least distance is 0.7071.
double cross(const Vec3d& p) {
    const double x = fract(p.x) - 0.5, y = fract(p.y) - 0.5, z = fract(p.z) - 0.5;
    return 1 - 1.41421 * std::min({std::hypot(x, y), std::hypot(y, z), std::hypot(z, x)});
}

// The distances a to d are to the four space diagonals of the unit cube; b, for one, vanishes
// where x = y = z. The result is 1 on a diagonal and 0 at a distance of 0.405 from the nearest.
// The point is not wrapped as it is in cross, so values keep falling outside the unit cube.
double xCell(const Vec3d& p) {
    const double x = p.x, y = p.y, z = p.z, r2 = std::sqrt(2.0), r3 = std::sqrt(3.0);
    const double a = std::hypot(((x + y) / 2 + z - 1) * r2 / r3, (y - x) / 2 * r2);
    const double b = std::hypot(((x + y) / 2 - z) * r2 / r3, (y - x) / 2 * r2);
    const double c = std::hypot((((x - y + 1) / 2 - z) * r2) / r3, (y + x - 1) / 2 * r2);
    const double d = std::hypot((((x - y - 1) / 2 + z) * r2) / r3, (y + x - 1) / 2 * r2);
    return (0.81 - 2 * std::min({a, b, c, d})) / 0.81;
}

// The formula strings from here on go through the kernel's parser as they stand, uneven spacing
// included. Each has a plain twin in C++ that must compute the same thing.
const std::string kGyroid = "(sin(x*pi2)*cos(y*pi2) + sin(y*pi2)*cos(z*pi2) + sin(z*pi2)*cos(x*pi2))*0.333333333+0.5";
const std::string kSchwarzD =
    "(sin(x*pi2)*sin(y*pi2)*sin(z*pi2)+sin(x*pi2)*cos(y*pi2)*cos(z*pi2)+cos(x*pi2)*sin(y*pi2)*cos(z*pi2)+cos(x*"
    "pi2)*cos(y*pi2)*sin(z*pi2) + 1.41) / 2.82";
// The string has no fract of its own to call, so it spells the wrap out as x-floor(x).
const std::string kCross = "1-1.41421*min(norm((x-floor(x))-0.5, (y-floor(y))-0.5), norm((y-floor(y))-0.5, "
                           "(z-floor(z))-0.5), norm((z-floor(z))-0.5, (x-floor(x))-0.5))";
const std::string kXCell =
    "(0.81-2*min(norm(((x+y)/2+z-1)*sqrt(2)/sqrt(3), (y-x)/2*sqrt(2)),norm(((x+y)/2-z)*sqrt(2)/sqrt(3),(y-x)/"
    "2*sqrt(2)),norm((((x-y+1)/2-z)*sqrt(2))/sqrt(3),(y+x-1)/2*sqrt(2)),norm((((x-y-1)/2+z)*sqrt(2))/sqrt(3) , "
    "(y+x-1)/2*sqrt(2))))/0.81";
// The norm of a value and zero is its absolute value, so the twin uses std::abs. The formula does
// not read z.
const std::string kPlanarXCell = "1-2*min(norm(x+y-1.0, 0.0), norm(x- y, 0.0))";

// Caps a cell formula just below 1. The cap takes effect on the cells above, whose peaks reach 1
// or come within a hair of it, so the minimum switches sides inside the sampled box.
std::string clamped(const std::string& formula) {
    return "min(0.999," + formula + ")";
}

// A row for a formula of the sample point itself: the node's input is left open, and it then reads
// x, y and z from the point. The plain function is captured by value because the row outlives this
// call.
Case formulaCase(const std::string& formula, std::function<double(const Vec3d&)> plain) {
    return {"FunctionVectorToScalar", {{"function", formula}}, {}, [plain](const Vec3d& p) {
                return std::vector<double>{plain(p)};
            }};
}

// Reads a control point map by hand. It needs at least one point, with parameters that strictly
// ascend, since it divides by the gap between neighbours. Callers name T themselves, because it
// cannot be deduced from a lambda passed as a std::function.
template <class T>
T mapAt(const orusdk::ControlPointMap<T>& map, double x, std::function<T(const T&, const T&, double)> lerp) {
    const auto& points = map.points;
    // Values hold constant beyond both ends. These two returns also bound the search below: x is
    // then less than the last parameter, so the loop stops before it runs past the end.
    if (x <= points.front().parameter)
        return points.front().value;
    if (x >= points.back().parameter)
        return points.back().value;
    std::size_t i = 0;
    // An x that lies exactly on a point moves on to the segment that starts there, so t is 0 and
    // not 1.
    while (points[i + 1].parameter <= x)
        ++i;
    const double t = (x - points[i].parameter) / (points[i + 1].parameter - points[i].parameter);
    double s = t;
    // The mode of the segment's left point decides the blend, so the last point's mode is not
    // read. At t = 0.25 the share s is 0 for nearest, 0.25 for linear, 0.15625 for smoothstep and
    // about 0.1035 for smootherstep.
    switch (points[i].mode) {
    case orusdk::InterpolationMode::Nearest: s = t < 0.5 ? 0 : 1; break;
    case orusdk::InterpolationMode::Smoothstep: s = t * t * (3 - 2 * t); break;
    case orusdk::InterpolationMode::Smootherstep: s = t * t * t * (t * (t * 6 - 15) + 10); break;
    default: break;
    }
    return lerp(points[i].value, points[i + 1].value, s);
}

// Builds the whole table. Rows that name outside geometry hold only identifiers, so the lookup and
// the context passed in must still be there when the rows are checked. The kernel's networks are
// also stored in objects, which keeps them alive after this returns.
std::vector<Case> makeCases(Testing::ReferenceLookup& references, orusdk::Context& context,
                            std::vector<std::shared_ptr<orusdk::OruSdkObject>>& objects) {
    using V = std::vector<double>;
    using M = orusdk::InterpolationMode;
    std::vector<Case> cases;

    // Arithmetic and constants.
    for (const auto& [op, apply] : std::vector<std::pair<std::string, std::function<double(double, double)>>>{
             {"add", std::plus<>()},
             {"subtract", std::minus<>()},
             {"multiply", std::multiplies<>()},
             {"minimum", [](double a, double b) { return std::min(a, b); }},
             {"maximum", [](double a, double b) { return std::max(a, b); }}}) {
        // Unequal strengths of opposite sign make swapped operands or a dropped strength show. At
        // (1, 1, 1) the sides are 1.5 and -2, so subtract gives 3.5 where the reverse would give
        // -3.5.
        cases.push_back({"BinaryOperatorScalar",
                         {{"op", op}, {"strengthA", 1.5}, {"strengthB", -2.0}},
                         {{"x*y"}, {"z"}},
                         [apply](const Vec3d& p) { return V{apply(1.5 * p.x * p.y, -2 * p.z)}; }});
    }
    cases.push_back({"BinaryOperatorVector",
                     {{"op", std::string("maximum")}},
                     {{"x", "y", "z"}, {"y", "z", "x"}},
                     [](const Vec3d& p) {
                         return V{std::max(p.x, p.y), std::max(p.y, p.z), std::max(p.z, p.x)};
                     }});
    // The fourth component is combined like the others: 2 * 1 + 0.5 is 2.5. Only the first side is
    // given a strength, so the second counts once.
    cases.push_back({"BinaryOperatorColor",
                     {{"op", std::string("add")}, {"strengthA", 2.0}},
                     {{"x", "y", "z", "1"}, {"y", "z", "x", "0.5"}},
                     [](const Vec3d& p) {
                         return V{2 * p.x + p.y, 2 * p.y + p.z, 2 * p.z + p.x, 2.5};
                     }});
    cases.push_back({"ConstantScalar", {{"value", 2.5}}, {}, [](const Vec3d&) { return V{2.5}; }});
    cases.push_back({"ConstantVector", {{"value", Vec3d{1, -2, 3}}}, {}, [](const Vec3d&) { return V{1, -2, 3}; }});
    cases.push_back({"ConstantColor", {{"value", oru::Vec4d{0.1, 0.2, 0.3, 0.4}}}, {}, [](const Vec3d&) {
                         return V{0.1, 0.2, 0.3, 0.4};
                     }});
    // The third pin stays open and must read as 0, not as a coordinate of the point.
    cases.push_back({"CombineScalarsToColor", {}, {{"x"}, {"y"}, {}, {"z"}}, [](const Vec3d& p) {
                         return V{p.x, p.y, 0, p.z};
                     }});
    cases.push_back({"CombineScalarsToVector", {}, {{"2*y"}, {}, {"x"}}, [](const Vec3d& p) {
                         return V{2 * p.y, 0, p.x};
                     }});
    cases.push_back({"MultiplyScalar", {}, {{"x"}, {"y"}}, [](const Vec3d& p) { return V{p.x * p.y}; }});
    cases.push_back({"MultiplyVector", {}, {{"x", "y", "z"}, {"z"}}, [](const Vec3d& p) {
                         return V{p.x * p.z, p.y * p.z, p.z * p.z};
                     }});
    // The scalar multiplies the fourth component too, so an input of 1 there comes out as the
    // scalar itself.
    cases.push_back({"MultiplyColor", {}, {{"x", "y", "z", "1"}, {"x-y"}}, [](const Vec3d& p) {
                         const double b = p.x - p.y;
                         return V{p.x * b, p.y * b, p.z * b, b};
                     }});
    // An empty formula list leaves the vector pin open, so the node splits the sample point, and
    // output 2 is z.
    cases.push_back({"SplitVectorToScalars", {}, {{}}, [](const Vec3d& p) { return V{p.z}; }, 2});
    cases.push_back(
        {"SplitColorToScalars", {}, {{"x", "y", "z", "x*y"}}, [](const Vec3d& p) { return V{p.x * p.y}; }, 3});

    // Formulas.
    cases.push_back({"FunctionScalarToScalar", {{"function", std::string("x^2 - 1")}}, {{"y"}}, [](const Vec3d& p) {
                         return V{p.y * p.y - 1};
                     }});
    cases.push_back(
        {"FunctionBinaryScalar", {{"function", std::string("x*y + sin(x)")}}, {{"x"}, {"z"}}, [](const Vec3d& p) {
             return V{p.x * p.z + std::sin(p.x)};
         }});
    // The first pin is open and supplies x, y and z from the point, while the second supplies t.
    cases.push_back({"FunctionBinaryVectorScalar",
                     {{"x", std::string("x*t")}, {"y", std::string("y+t")}, {"z", std::string("z-t")}},
                     {{}, {"x+y"}},
                     [](const Vec3d& p) {
                         const double t = p.x + p.y;
                         return V{p.x * t, p.y + t, p.z - t};
                     }});
    cases.push_back(
        {"FunctionVectorToColor",
         {{"r", std::string("x")}, {"g", std::string("y*y")}, {"b", std::string("abs(z)")}, {"a", std::string("1")}},
         {},
         [](const Vec3d& p) {
             return V{p.x, p.y * p.y, std::abs(p.z), 1};
         }});
    // Floor and ceil jump, yet a narrow tolerance holds because both sides round the same float
    // coordinates. The intervals must take in both sides of a step inside a box.
    cases.push_back(
        {"FunctionVectorToVector",
         {{"x", std::string("floor(x)")}, {"y", std::string("ceil(y)")}, {"z", std::string("exp(z)*log(2)")}},
         {},
         [](const Vec3d& p) {
             return V{std::floor(p.x), std::ceil(p.y), std::exp(p.z) * std::log(2)};
         }});
    // Settles how the formula language reads its corner cases. select gives y where x is below 0
    // and z elsewhere, max of one argument is that argument, and a power binds tighter than a
    // sign: -2^2 is -4, so taking it away adds 4.
    cases.push_back(formulaCase("select(x, 0, y, z) + max(x, y, z) + min(1, 2, x) + max(y) + atan2(y, x) - -2^2 + pi",
                                [](const Vec3d& p) {
                                    return (p.x < 0 ? p.y : p.z) + std::max({p.x, p.y, p.z}) + std::min(1.0, p.x) +
                                           p.y + std::atan2(p.y, p.x) + 4 + kPi;
                                }));
    // The box keeps this in range: z/2 stays short of the poles of tan, and the arguments of asin
    // and acos stay within -1 and 1. The root and the power take absolute values, since x and y
    // are negative over half the box.
    cases.push_back(formulaCase(
        "sqrt(abs(x)) / (1 + y*y) + tan(z/2) + asin(x/2) * acos(y/2) + atan(z) + pow(abs(y), 1.5)", [](const Vec3d& p) {
            return std::sqrt(std::abs(p.x)) / (1 + p.y * p.y) + std::tan(p.z / 2) +
                   std::asin(p.x / 2) * std::acos(p.y / 2) + std::atan(p.z) + std::pow(std::abs(p.y), 1.5);
        }));

    // The built-in unit cells.
    cases.push_back(formulaCase(kGyroid, gyroid));
    cases.push_back(formulaCase(clamped(kGyroid), [](const Vec3d& p) { return std::min(0.999, gyroid(p)); }));
    // Runs from 0 at whole coordinates, where the cosines are all 1, up to 1 at the cell's centre,
    // where they are all -1.
    cases.push_back(formulaCase("1-(cos(x*pi2) + cos(y*pi2) + cos(z*pi2)+3.0)/6.0", [](const Vec3d& p) {
        return 1 - (std::cos(p.x * kTurn) + std::cos(p.y * kTurn) + std::cos(p.z * kTurn) + 3) / 6;
    }));
    cases.push_back(formulaCase(kSchwarzD, schwarzD));
    cases.push_back(formulaCase(clamped(kSchwarzD), [](const Vec3d& p) { return std::min(0.999, schwarzD(p)); }));
    cases.push_back(formulaCase(kCross, cross));
    cases.push_back(formulaCase(clamped(kCross), [](const Vec3d& p) { return std::min(0.999, cross(p)); }));
    cases.push_back(formulaCase(kXCell, xCell));
    cases.push_back(formulaCase(clamped(kXCell), [](const Vec3d& p) { return std::min(0.999, xCell(p)); }));
    const auto planar = [](const Vec3d& p) { return 1 - 2 * std::min(std::abs(p.x + p.y - 1), std::abs(p.x - p.y)); };
    cases.push_back(formulaCase(kPlanarXCell, planar));
    cases.push_back(
        formulaCase(clamped(kPlanarXCell), [planar](const Vec3d& p) { return std::min(0.999, planar(p)); }));

    // Distance fields.
    cases.push_back({"SphereSDF", {{"radius", 1.2}, {"center", Vec3d{0.1, 0, 0}}}, {}, [](const Vec3d& p) {
                         return V{oru::length(p - Vec3d{0.1, 0, 0}) - 1.2};
                     }});
    // The normal has length 2 on purpose of the check: at z = 0 the distance must be -1, which
    // holds only if the node normalises it. Unscaled, it would be -2.
    cases.push_back({"PlaneSDF", {{"origin", Vec3d{0, 0, 1}}, {"normal", Vec3d{0, 0, 2}}}, {}, [](const Vec3d& p) {
                         return V{p.z - 1};
                     }});
    // Dimensions are full outer sizes with the rounding included. Half of (1, 2, 1.5) is (0.5, 1,
    // 0.75), and less the radius of 0.1 that is the (0.4, 0.9, 0.65) below.
    cases.push_back({"BoxSDF",
                     {{"center", Vec3d{0.1, 0.2, 0.3}}, {"dimensions", Vec3d{1, 2, 1.5}}, {"radius", 0.1}},
                     {},
                     [](const Vec3d& p) {
                         return V{roundedBox(p - Vec3d{0.1, 0.2, 0.3}, Vec3d{0.4, 0.9, 0.65}) - 0.1};
                     }});
    cases.push_back(
        {"BoxSDF",
         {{"dimensions", Vec3d{2, 2, 2}}, {"wireframe", true}, {"edge thickness", 0.1}},
         {},
         [](const Vec3d& p) {
             // The distance to the twelve edges, as three boxes thin in two directions.
             const Vec3d a{std::abs(p.x) - 1, std::abs(p.y) - 1, std::abs(p.z) - 1};
             // Turns an offset from a face into an offset from a bar that starts at the face and
             // runs 0.2 inward, so the edge thickness of 0.1 counts as half the bar. On a bar's
             // centre line v is -0.1 and the result is -0.1, its full depth.
             const auto thin = [](double v) { return std::abs(v + 0.1) - 0.1; };
             return V{std::min({boxFromOffset({a.x, thin(a.y), thin(a.z)}), boxFromOffset({thin(a.x), a.y, thin(a.z)}),
                                boxFromOffset({thin(a.x), thin(a.y), a.z})})};
         }});
    // Works in the plane through the axis: the distance from the ring's circle, 1 from the z axis
    // at height 0.1, less the tube's radius.
    cases.push_back({"TorusSDF",
                     {{"center", Vec3d{0, 0, 0.1}}, {"ring radius", 1.0}, {"tube radius", 0.3}},
                     {},
                     [](const Vec3d& p) { return V{std::hypot(std::hypot(p.x, p.y) - 1, p.z - 0.1) - 0.3}; }});
    // The axis shared by the cylinder rows has length 2, which is why they use (z + 1) / 2 as the
    // share along it.
    const Vec3d bottom{0, 0, -1}, top{0, 0, 1};
    // The box distance in two dimensions, with the radial offset and the axial offset as its
    // sides.
    cases.push_back({"CylinderSDF",
                     {{"start point", bottom}, {"end point", top}, {"start radius", 1.0}, {"end radius", 1.0}},
                     {},
                     [](const Vec3d& p) {
                         const double r = std::hypot(p.x, p.y) - 1, h = std::abs(p.z) - 1;
                         return V{std::hypot(std::max(r, 0.0), std::max(h, 0.0)) + std::min(std::max(r, h), 0.0)};
                     }});
    cases.push_back({"CylinderSDF",
                     {{"start point", bottom}, {"end point", top}, {"start radius", 1.0}, {"end radius", 0.5}},
                     {},
                     [](const Vec3d& p) {
                         // The cone's flat ends and its slanted side, in the plane through the axis.
                         const double x = std::hypot(p.x, p.y), along = (p.z + 1) / 2;
                         // The radial overshoot past the rim of the nearer end, 1 at the bottom
                         // and 0.5 at the top. It is 0 above or below the flat face itself.
                         const double cax = std::max(0.0, x - (along < 0.5 ? 1.0 : 0.5));
                         const double cay = std::abs(along - 0.5) - 0.5;
                         // Projects the point on the slanted side, which runs from radius 1 to 0.5
                         // over a height of 2. In (radius, height) that is (-0.5, 2), with squared
                         // length 4.25. The 4 beside along is the height counted twice, because
                         // along is a share and not a length.
                         const double f = std::clamp((-0.5 * (x - 1) + along * 4) / 4.25, 0.0, 1.0);
                         const double cbx = x - 1 + 0.5 * f, cby = along - f;
                         // Inside means within the slant and between both ends. The lengths below
                         // multiply squared shares by 4 to turn them back into heights. On the
                         // axis at mid height the ends are 1 away and the slant about 0.728, so
                         // the result is about -0.728.
                         const double sign = cbx < 0 && cay < 0 ? -1 : 1;
                         return V{sign * std::sqrt(std::min(cax * cax + cay * cay * 4, cbx * cbx + cby * cby * 4))};
                     }});
    // Cap style 1 rounds the ends, so the shape is all points within 0.5 of the segment.
    cases.push_back(
        {"CylinderSDF",
         {{"start point", bottom}, {"end point", top}, {"start radius", 0.5}, {"end radius", 0.5}, {"cap style", 1}},
         {},
         [=](const Vec3d& p) { return V{segmentDistance(p, bottom, top) - 0.5}; }});
    // Cap style 2 drops the ends: the distance depends on x and y alone, and the points given only
    // set the axis.
    cases.push_back(
        {"CylinderSDF",
         {{"start point", bottom}, {"end point", top}, {"start radius", 0.5}, {"end radius", 0.5}, {"cap style", 2}},
         {},
         [](const Vec3d& p) { return V{std::hypot(p.x, p.y) - 0.5}; }});
    // The third input, a constant 2, multiplies both thicknesses, while the open second input
    // leaves the offset at 0.5. The wall therefore covers source distances from 0.5 - 0.2 = 0.3 to
    // 0.5 + 0.4 = 0.9.
    cases.push_back({"ShellSDF",
                     {{"offset", 0.5}, {"inner thickness", 0.1}, {"outer thickness", 0.2}},
                     {{"norm(x, y, z) - 1"}, {}, {"2"}},
                     [](const Vec3d& p) {
                         const double s = oru::length(p) - 1;
                         return V{std::max(0.5 - 0.2 - s, s - 0.5 - 0.4)};
                     }});
    // The blend lowers the minimum most where both sides are equal, by 0.5 / 4 = 0.125, and not at
    // all once they differ by 0.5 or more.
    cases.push_back({"SmoothMinimum", {{"tolerance", 0.5}}, {{"x"}, {"y"}}, [](const Vec3d& p) {
                         const double h = std::max(0.5 - std::abs(p.x - p.y), 0.0) / 0.5;
                         return V{std::min(p.x, p.y) - h * h * 0.5 / 4};
                     }});
    // The maximum is the negated minimum of the negated sides, so the blend raises it: equal sides
    // come out higher by 0.3 * log(2), about 0.208. The exponent is at most 0, which keeps the
    // exponential from overflowing.
    cases.push_back({"SmoothMinimum",
                     {{"tolerance", 0.3}, {"type", std::string("exponential")}, {"maximum", true}},
                     {{"x"}, {"y"}},
                     [](const Vec3d& p) {
                         const double a = -p.x, b = -p.y;
                         return V{-(std::min(a, b) - 0.3 * std::log(1 + std::exp(-std::abs(a - b) / 0.3)))};
                     }});
    // The direction has length 2 and must be normalised, or the wave would run twice as fast along
    // y. The shift is in radians and is added after the wavelength is applied.
    cases.push_back({"SineWaveVectorScalar",
                     {{"direction", Vec3d{0, 2, 0}}, {"amplitude", 3.0}, {"wavelength", 2.0}, {"shift", 0.5}},
                     {},
                     [](const Vec3d& p) { return V{3 * std::sin(kTurn * p.y / 2 + 0.5)}; }});
    // Amplitude, wavelength and shift are left out, and the formula expects 1, 1 and 0. The square
    // root of 2 is the length of the direction.
    cases.push_back({"SineWaveVectorScalar", {{"direction", Vec3d{1, 1, 0}}, {"cosine", true}}, {}, [](const Vec3d& p) {
                         return V{std::cos(kTurn * (p.x + p.y) / std::sqrt(2.0))};
                     }});

    // Mappings.
    const orusdk::ControlPointMap<double> scalarMap{
        4, {{0, -1, 0, M::Nearest}, {1, 0, 1, M::Smootherstep}, {2, 1, -1, M::Linear}, {3, 1.5, 2, M::Smoothstep}}};
    // x runs past the first and last parameters, -1 and 1.5, so both constant ends are sampled
    // along with the three segments, each of a different mode.
    cases.push_back({"ControlPointMapScalarToScalar", {{"control point map", scalarMap}}, {{"x"}}, [=](const Vec3d& p) {
                         return V{mapAt<double>(scalarMap, p.x, [](const double& a, const double& b, double s) {
                             return a + (b - a) * s;
                         })};
                     }});
    const orusdk::ControlPointMap<oru::Vec4d> colourMap{
        3, {{0, 0, {1, 0, 0, 1}, M::Linear}, {1, 1, {0, 1, 0, 1}, M::Smoothstep}, {2, 2, {0, 0, 1, 0.5}}}};
    // With 0.5 added, the input spans about -1.3 to 2.4 and passes both ends of the map, at 0 and
    // 2. The fourth component is blended like the rest.
    cases.push_back(
        {"ControlPointMapScalarToColor", {{"control point map", colourMap}}, {{"x+0.5"}}, [=](const Vec3d& p) {
             const auto c =
                 mapAt<oru::Vec4d>(colourMap, p.x + 0.5, [](const oru::Vec4d& a, const oru::Vec4d& b, double s) {
                     return oru::Vec4d{a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s,
                                       a.w + (b.w - a.w) * s};
                 });
             return V{c.x, c.y, c.z, c.w};
         }});
    // Without properties the falloff is a half cosine: 1 up to x = 0, 0.5 at x = 0.5, and 0 from x
    // = 1 on.
    cases.push_back({"FalloffMapping", {}, {{"x"}}, [](const Vec3d& p) {
                         const double t = std::clamp(p.x, 0.0, 1.0);
                         return V{0.5 * (1 + std::cos(kPi * t))};
                     }});
    // Each shape maps 0 at the peak to 1 and the end of the range to 0. The callers clamp t to at
    // most 1, which arc needs for its root, and bump tests t < 1 first because its quotient
    // divides by zero there.
    for (const auto& [shape, s] : std::vector<std::pair<std::string, std::function<double(double)>>>{
             {"linear", [](double t) { return 1 - t; }},
             {"quadric", [](double t) { return (1 - t) * (1 - t); }},
             {"arc", [](double t) { return std::sqrt(1 - t * t); }},
             {"bump", [](double t) { return t < 1 ? std::exp(1 - 1 / (1 - t * t)) : 0.0; }},
             {"step", [](double t) { return t < 1 ? 1.0 : 0.0; }}}) {
        // Hollow puts the peak at the offset and falls away on both sides. For the linear shape at
        // x = 1.5, t is 1 / 2 and the result is 0.5 + 1.5 * 0.5 = 1.25. Below x = -1.5 the range
        // is used up and the base density of 0.5 remains.
        cases.push_back({"FalloffMapping",
                         {{"shape", shape},
                          {"hollow", true},
                          {"offset", 0.5},
                          {"range", 2.0},
                          {"peak density", 2.0},
                          {"base density", 0.5}},
                         {{"x"}},
                         [s](const Vec3d& p) { return V{0.5 + 1.5 * s(std::min(1.0, std::abs(p.x - 0.5) / 2))}; }});
    }
    // Fixes the order of the forward transform: scale first, then turn about z, y and x, and
    // translate last. The three angles and the uneven scaling make a different order give
    // different numbers.
    cases.push_back({"TransformCoords",
                     {{"translation", Vec3d{1, 2, 3}},
                      {"rotation", Vec3d{30, 45, 60}},
                      {"scaling", Vec3d{2, 3, 4}},
                      {"inverse", false}},
                     {},
                     [](const Vec3d& p) {
                         const Vec3d q = rotate(0, 30, rotate(1, 45, rotate(2, 60, {2 * p.x, 3 * p.y, 4 * p.z})));
                         return V{q.x + 1, q.y + 2, q.z + 3};
                     }});
    // The inverse property is left out, so this row also shows that the inverse is the default. It
    // undoes the forward steps from last to first: translation, turns about x, y and z by negated
    // angles, then scaling.
    cases.push_back({"TransformCoords",
                     {{"translation", Vec3d{1, 2, 3}}, {"rotation", Vec3d{30, 45, 60}}, {"scaling", Vec3d{2, 3, 4}}},
                     {},
                     [](const Vec3d& p) {
                         const Vec3d q = rotate(2, -60, rotate(1, -45, rotate(0, -30, p - Vec3d{1, 2, 3})));
                         return V{q.x / 2, q.y / 3, q.z / 4};
                     }});
    // Keeps y and z at 0.2 or more, away from the seam where an angle's share drops from 1 to 0
    // and from the origin, where the angles have no value. Both sides could otherwise differ by a
    // whole turn. The small boxes in verify grow upward from their corner, so they keep clear as
    // well.
    const orusdk::OruBBox<double> upper{-1.8, 0.2, 0.2, 1.9, 1.7, 1.5};
    // The height share v is not clamped, but the radius it selects is: at z = 1.5, v is 1.25 while
    // the radius stays at 2.
    cases.push_back({"CylinderUVW",
                     {{"start point", bottom}, {"end point", top}, {"start radius", 1.0}, {"end radius", 2.0}},
                     {},
                     [](const Vec3d& p) {
                         const double v = (p.z + 1) / 2;
                         return V{turnShare(p.y, p.x), v, std::hypot(p.x, p.y) / (1 + std::clamp(v, 0.0, 1.0))};
                     },
                     0,
                     upper});
    // The second coordinate is the angle from the positive z axis over half a turn: 0 at the top
    // and 0.5 at the equator. The third is 1 on the sphere itself.
    cases.push_back({"SphereUVW",
                     {{"radius", 2.0}},
                     {},
                     [](const Vec3d& p) {
                         const double r = oru::length(p);
                         return V{turnShare(p.y, p.x), std::acos(p.z / r) / kPi, r / 2};
                     },
                     0,
                     upper});
    // Inverse goes from the three coordinates back to a point, so the centre is added at the end.
    // The input formulas keep v near 0.5 and w near 1, which means points around the sphere's
    // surface.
    cases.push_back({"SphereUVW",
                     {{"radius", 2.0}, {"center", Vec3d{1, 0, 0}}, {"inverse", true}},
                     {{"x*0.1+0.5", "y*0.1+0.5", "z*0.1+1"}},
                     [](const Vec3d& p) {
                         const double u = p.x * 0.1 + 0.5, v = p.y * 0.1 + 0.5, w = p.z * 0.1 + 1;
                         return V{1 + 2 * w * std::sin(kPi * v) * std::cos(kTurn * u),
                                  2 * w * std::sin(kPi * v) * std::sin(kTurn * u), 2 * w * std::cos(kPi * v)};
                     }});
    // The second angle turns around the tube, measured from the outward direction, and the third
    // coordinate is 1 on the tube's surface.
    cases.push_back({"TorusUVW",
                     {{"ring radius", 1.0}, {"tube radius", 0.5}},
                     {},
                     [](const Vec3d& p) {
                         const double outward = std::hypot(p.x, p.y) - 1;
                         return V{turnShare(p.y, p.x), turnShare(p.z, outward), std::hypot(outward, p.z) / 0.5};
                     },
                     0,
                     upper});

    // Noise, against the kernel's own functions of one point: the batches must not change it.
    orusdk::NoiseSettings noise{.amplitude = 0.7, .octaves = 3, .persistence = 0.6, .seed = 11};
    // The stride is the size of a noise cell, so the point is divided by it: 0.5 along x makes the
    // noise run twice as fast there.
    cases.push_back({"PerlinNoise",
                     {{"AmplitudeScalar", 0.7},
                      {"FractalDepth", 3},
                      {"Persistence", 0.6},
                      {"Seed", 11},
                      {"Stride", Vec3d{0.5, 0.25, 1}}},
                     {},
                     [=](const Vec3d& p) {
                         return V{orusdk::perlinNoise({p.x / 0.5, p.y / 0.25, p.z}, noise)};
                     }});
    cases.push_back({"VoronoiNoise",
                     {{"AmplitudeScalar", 0.7},
                      {"FractalDepth", 3},
                      {"Persistence", 0.6},
                      {"Seed", 11},
                      {"Stride", Vec3d{0.5, 0.25, 1}},
                      {"FNumber", 2},
                      {"Manhattan", true}},
                     {},
                     [=](const Vec3d& p) {
                         return V{orusdk::voronoiNoise({p.x / 0.5, p.y / 0.25, p.z}, noise, 2, true)};
                     }});
    // A copy that differs only in its period, so the rows above keep the endless noise.
    orusdk::NoiseSettings tiled = noise;
    tiled.period = {2, 3, 4};
    // The counts both scale the point and set the period. A step of 1 in x is then 2 noise cells,
    // exactly one period, which makes the noise repeat from one unit cell to the next.
    cases.push_back({"PerlinNoiseCell",
                     {{"AmplitudeScalar", 0.7},
                      {"FractalDepth", 3},
                      {"Persistence", 0.6},
                      {"Seed", 11},
                      {"CountX", 2},
                      {"CountY", 3},
                      {"CountZ", 4}},
                     {},
                     [=](const Vec3d& p) {
                         return V{orusdk::perlinNoise({p.x * 2, p.y * 3, p.z * 4}, tiled)};
                     }});
    // No FNumber or Manhattan is set here, so the expected 1 and false are the node's defaults.
    cases.push_back({"VoronoiNoiseCell",
                     {{"AmplitudeScalar", 0.7},
                      {"FractalDepth", 3},
                      {"Persistence", 0.6},
                      {"Seed", 11},
                      {"CountX", 2},
                      {"CountY", 3},
                      {"CountZ", 4}},
                     {},
                     [=](const Vec3d& p) {
                         return V{orusdk::voronoiNoise({p.x * 2, p.y * 3, p.z * 4}, tiled, 1, false)};
                     }});

    // Outside geometry, through the client's lookup and the kernel's own objects.
    const auto sphere = references.add(std::make_shared<Testing::SphereReference>(Vec3d{0, 0, 0}, 1.0));
    // One transform serves both roles. Used as the source it moves the sphere to x = 0.5, and used
    // as the target it has the opposite effect, with the sphere centred at x = -0.5.
    const auto shift = references.add(std::make_shared<Testing::TranslationReference>(Vec3d{0.5, 0, 0}));
    const auto line = references.add(std::make_shared<Testing::LineReference>(Vec3d{0, 0, 0}, Vec3d{2, 0, 0}));
    cases.push_back(
        {"ReferencedGeometrySDF", {{"geometry", sphere}, {"source tfm ref", shift}}, {}, [](const Vec3d& p) {
             return V{oru::length(p - Vec3d{0.5, 0, 0}) - 1};
         }});
    // Distance type 1 drops the sign, and the band then caps the result. At the moved centre the
    // distance is -1, its size 1, and the value 0.3.
    cases.push_back({"ReferencedGeometrySDF",
                     {{"geometry", sphere}, {"target tfm ref", shift}, {"distance type", 1}, {"thin band limit", 0.3}},
                     {},
                     [](const Vec3d& p) {
                         return V{std::min(0.3, std::abs(oru::length(p + Vec3d{0.5, 0, 0}) - 1))};
                     }});
    // Distance type 2 flattens the inside to 0 and leaves the outside as it is.
    cases.push_back({"ReferencedGeometrySDF", {{"geometry", sphere}, {"distance type", 2}}, {}, [](const Vec3d& p) {
                         return V{std::max(0.0, oru::length(p) - 1)};
                     }});
    // The length along the curve up to the nearest point, in real units. The line is 2 long, so
    // the result runs from 0 to 2 and stays there beyond the ends.
    cases.push_back({"ReferencedCurveLength", {{"curve", line}}, {}, [](const Vec3d& p) {
                         return V{2 * std::clamp(p.x / 2, 0.0, 1.0)};
                     }});
    cases.push_back({"ReferencedCurveLength", {{"curve", line}, {"normalize", true}}, {}, [](const Vec3d& p) {
                         return V{std::clamp(p.x / 2, 0.0, 1.0)};
                     }});
    // Expects the same numbers as the normalised length, since this line's parameter runs evenly
    // from 0 to 1.
    cases.push_back({"ReferencedCurveLength", {{"curve", line}, {"use param", true}}, {}, [](const Vec3d& p) {
                         return V{std::clamp(p.x / 2, 0.0, 1.0)};
                     }});
    // The box stays between the line's ends at 0 and 2. The line runs along x, and the other two
    // coordinates are then the plain y and z offsets.
    cases.push_back({"ReferencedCurveUVW",
                     {{"curve", line}, {"normalize length", true}},
                     {},
                     [](const Vec3d& p) {
                         return V{std::clamp(p.x / 2, 0.0, 1.0), p.y, p.z};
                     },
                     0,
                     {0.1, -1, -1, 1.9, 1, 1}});

    // A unit cell's beam network, plain and scaled, and a group of it with the sphere, moved.
    const std::vector<double> points{0.5, 0, 0.5, 1, 0.5, 0.5, 0.5, 1, 0.5, 0, 0.5, 0.5, 0.5, 0.5, 0, 0.5, 0.5, 1};
    // The same three beams as the point list above, resolved by the index pairs passed to set:
    // points 0 and 2, 1 and 3, 4 and 5. Keep both lists in step.
    const std::vector<std::pair<Vec3d, Vec3d>> beams{
        {{0.5, 0, 0.5}, {0.5, 1, 0.5}}, {{1, 0.5, 0.5}, {0, 0.5, 0.5}}, {{0.5, 0.5, 0}, {0.5, 0.5, 1}}};
    // The plain network must come first, because the group below takes objects[0] and expects no
    // scaling.
    for (const Vec3d scaling : {Vec3d{1, 1, 1}, Vec3d{1, 0.5773502691896258, 2}}) {
        auto network = std::make_shared<orusdk::ConcreteBeamNetworkSDF>(&context);
        // Radii come in pairs, one for each beam end: two even beams of 0.1, and a third that
        // widens from 0 to 0.2.
        EXPECT_TRUE(network->set(points, {0, 2, 1, 3, 4, 5}, {0.1, 0.1, 0.1, 0.1, 0, 0.2}).ok());
        EXPECT_TRUE(network->set_scaling(scaling).ok());
        EXPECT_TRUE(orusdk::OruSdkObjectFactory::register_instance(&context, network).ok());
        objects.push_back(network);
        cases.push_back({"ReferencedGeometrySDF", {{"geometry", network->get_uuid()}}, {}, [=](const Vec3d& p) {
                             // The sample point is in the unscaled cell, while distances are
                             // measured after scaling, so the beams' ends are scaled as well.
                             const Vec3d q = scaled(p, scaling);
                             double least = 1e300;
                             for (std::size_t i = 0; i < beams.size(); ++i) {
                                 const Vec3d a = scaled(beams[i].first, scaling), b = scaled(beams[i].second, scaling);
                                 const double t = std::clamp(dot(q - a, b - a) / dot(b - a, b - a), 0.0, 1.0);
                                 // The radius is not scaled with the cell. The third beam's grows
                                 // with the share along it, so it is 0.1 halfway.
                                 const double radius = i < 2 ? 0.1 : 0.2 * t;
                                 least = std::min(least, oru::length(q - (a + (b - a) * t)) - radius);
                             }
                             return V{least};
                         }});
    }
    auto group = std::make_shared<orusdk::ConcreteSDFGroup>(&context);
    group->add_member({sphere, shift});
    // An empty second part means the member has no transform of its own and stays where it is.
    group->add_member({objects[0]->get_uuid(), {}});
    EXPECT_TRUE(orusdk::OruSdkObjectFactory::register_instance(&context, group).ok());
    cases.push_back(
        {"ReferencedGeometrySDF", {{"geometry", group->get_uuid()}}, {}, [=](const Vec3d& p) {
             // The group is the union of its members, so its value is the least of their
             // distances. The tapered beam runs from z = 0 to 1, so the clamped z is its share
             // along the beam.
             double beam = 1e300;
             for (int i = 0; i < 2; ++i)
                 beam = std::min(beam, segmentDistance(p, beams[i].first, beams[i].second) - 0.1);
             beam = std::min(beam, segmentDistance(p, {0.5, 0.5, 0}, {0.5, 0.5, 1}) - 0.2 * std::clamp(p.z, 0.0, 1.0));
             return V{std::min(oru::length(p - Vec3d{0.5, 0, 0}) - 1, beam)};
         }});
    return cases;
}

/// The channel that takes an output of the type.
ChannelDescriptor channelFor(PinType type) {
    // Scalars and vectors are matched by name, and anything else goes to the colour channel.
    return type == PinType::Scalar   ? ChannelDescriptor::boundary_sdf()
           : type == PinType::Vector ? ChannelDescriptor::lattice_cellmapping()
                                     : ChannelDescriptor::color();
}

// Kept apart from check so that a test can build its own graph and still have its output compared
// with a formula.
void verify(const Case& c, KernelScene& scene, orusdk::Node* node);

// Builds the node and its inputs, then hands over to verify. A failed ASSERT leaves only this
// function, so the table's loop goes on with the next case.
void check(const Case& c, KernelScene& scene) {
    auto* node = scene.add(scene.graph(), c.kind, {});
    for (const auto& [key, value] : c.properties)
        ASSERT_TRUE(node->node_properties().set(key, value)) << key;
    // The position in the list is the pin's index, so an empty entry still takes its place and
    // skips one pin.
    for (std::size_t i = 0; i < c.inputs.size(); ++i) {
        const auto& formulas = c.inputs[i];
        if (formulas.empty())
            continue;
        orusdk::Node* source = nullptr;
        // The number of formulas chooses the source node. Anything but one or three is read as a
        // colour and needs four.
        if (formulas.size() == 1) {
            source = scene.add(scene.graph(), "FunctionVectorToScalar", {{"function", formulas[0]}});
        } else if (formulas.size() == 3) {
            source = scene.add(scene.graph(), "FunctionVectorToVector",
                               {{"x", formulas[0]}, {"y", formulas[1]}, {"z", formulas[2]}});
        } else {
            source = scene.add(scene.graph(), "FunctionVectorToColor",
                               {{"r", formulas[0]}, {"g", formulas[1]}, {"b", formulas[2]}, {"a", formulas[3]}});
        }
        ASSERT_TRUE(scene.connect(scene.graph(), source, 0, node, int(i)).ok());
    }
    verify(c, scene, node);
}

/// Feeds the channel from the case's output of the node, and checks the field against the case.
void verify(const Case& c, KernelScene& scene, orusdk::Node* node) {
    const ChannelDescriptor channel = channelFor(node->get_description().outputs.at(c.output).type);
    ASSERT_TRUE(scene.connect(scene.graph(), node, c.output, scene.graph().get_channel(channel), 0).ok());
    // The field may be used only once the outcome is checked, since a failed compilation yields an
    // empty one.
    const auto [compiled, field] = scene.volume->get_evaluator(channel);
    ASSERT_TRUE(compiled.ok()) << compiled.reason();

    // A fixed seed repeats the same draws for each run, so a failure comes back at the same point.
    std::mt19937 random(42);
    const auto inBox = [&](const orusdk::OruBBox<double>& box) {
        std::uniform_real_distribution<double> share(0, 1);
        // The braces fix the order of the three draws as x, y, z; arguments of an ordinary call
        // would leave it open.
        return box.minP() + scaled(box.extents(), Vec3d{share(random), share(random), share(random)});
    };
    const std::size_t width = field->components();

    // The batches agree with the plain formula.
    std::vector<oru::Vec3f> points(400);
    for (auto& p : points)
        p = inBox(c.box).as<float>();
    // Values lie point by point: component k of point i is at i * width + k, so 400 points of a
    // vector field fill 1200 floats.
    std::vector<float> values(points.size() * width);
    field->evaluate(points, values);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The formula gets the float point widened back to double, so rounding the coordinates
        // does not count as an error of the node.
        const auto expected = c.expected(points[i].as<double>());
        ASSERT_EQ(expected.size(), width);
        for (std::size_t k = 0; k < width; ++k)
            ASSERT_NEAR(values[i * width + k], expected[k], c.tolerance * (1 + std::abs(expected[k])))
                << "component " << k << " at " << points[i].x << ", " << points[i].y << ", " << points[i].z;
    }
    // Exact equality on purpose: reading one point must take the same arithmetic as the batch, not
    // merely come close.
    EXPECT_EQ(field->evaluate_4d(points[0].as<double>()).x, values[0]);

    // The intervals hold every sample, over small boxes and over the whole.
    for (int trial = 0; trial < 8; ++trial) {
        // Trial 0 takes the whole box. Later trials shrink from 0.3 of its extents down to about
        // 0.043, where a loose or misplaced bound is easier to notice.
        const double size = trial == 0 ? 1 : 0.3 / trial;
        const Vec3d corner = inBox(c.box);
        const orusdk::OruBBox<double> box =
            trial == 0 ? c.box : orusdk::OruBBox<double>(corner, corner + c.box.extents() * size);
        std::vector<oru::Vec3f> inside(100);
        for (auto& p : inside)
            p = inBox(box).as<float>();
        std::vector<float> sampled(inside.size() * width);
        field->evaluate(inside, sampled);
        for (std::size_t k = 0; k < width; ++k) {
            // Bounds are asked for one component at a time, and compared with the field's own
            // samples rather than the formula.
            const auto range = field->evaluate_interval(box, k);
            for (std::size_t i = 0; i < inside.size(); ++i) {
                const double v = sampled[i * width + k];
                // Allows for float rounding only, so it is much narrower than the tolerance for
                // the formulas.
                const double slack = 1e-5 * (1 + std::abs(v));
                ASSERT_GE(v, range.lower - slack) << "component " << k << " in box " << trial;
                ASSERT_LE(v, range.upper + slack) << "component " << k << " in box " << trial;
            }
        }
    }
}

TEST(NodeConformance, EveryKindAgreesWithItsFormulaAndItsIntervalsHoldItsSamples) {
    // Declared before the scene, so it is destroyed after it: the scene's context holds the lookup
    // function taken from here.
    Testing::ReferenceLookup references;
    // Shared by all cases, because the networks and the group are registered in its context and
    // are found only there.
    KernelScene objectsScene;
    std::vector<std::shared_ptr<orusdk::OruSdkObject>> objects;
    const auto cases = makeCases(references, objectsScene.context, objects);
    std::set<std::string> covered;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Several rows share a kind, so the index is what identifies a failing one.
        SCOPED_TRACE(c.kind + ", case " + std::to_string(i));
        // Each case in an empty graph, beside the kernel objects that some of them name.
        KernelScene& scene = objectsScene;
        for (auto* node : scene.graph().get_nodes()) {
            const auto& channels = scene.graph().get_channels();
            // Nodes that a channel refers to are part of the graph itself and stay. The rest are
            // left over from the case before and go.
            if (std::ranges::find(channels, node->get_uuid(), &orusdk::FieldGraph::Channel::node) == channels.end()) {
                ASSERT_TRUE(scene.graph().remove_node(node->get_uuid()).ok());
            }
        }
        scene.context.set_external_object_lookup(references.function());
        check(c, scene);
        covered.insert(c.kind);
    }
    // Every kind that computes, less the channels, the image textures and the surface coordinates.
    std::size_t computing = 0;
    for (const auto& kind : orusdk::get_node_descriptions()) {
        const std::string& name = kind.type_info.name;
        // Kinds without outputs are the channels. The other exceptions are matched by name, so a
        // new kind with such a name would be excused too.
        const bool excepted = kind.outputs.empty() || name.starts_with("Texture") || name.ends_with("SurfaceUVW");
        computing += !excepted;
        // Works in both directions: a computing kind without a row fails, and so does a row for an
        // excepted kind.
        EXPECT_EQ(covered.contains(name), !excepted) << name;
    }
    // Guards the list of kinds itself. Adding a computing kind takes a row in the table and a new
    // count here; a kind that vanishes is noticed as well.
    EXPECT_EQ(computing, 41u);
}

TEST(NodeConformance, ADistanceWhoseOneUseIsAMaximumKeepsTheMaximumAndItsBounds) {
    // The maximum gives the distance the other side as a floor, in its batches and its bounds.
    Testing::ReferenceLookup references;
    KernelScene scene;
    scene.context.set_external_object_lookup(references.function());
    const auto sphere = references.add(std::make_shared<Testing::SphereReference>(Vec3d{0, 0, 0}, 1.0));
    auto* distance = scene.add(scene.graph(), "ReferencedGeometrySDF", {{"geometry", sphere}});
    auto* wave = scene.add(scene.graph(), "FunctionVectorToScalar",
                           {{"function", std::string("0.6*sin(5*x)*cos(4*y) + 0.2*z + 0.3")}});
    auto* maximum = scene.add(scene.graph(), "BinaryOperatorScalar", {{"op", std::string("maximum")}});
    ASSERT_TRUE(scene.connect(scene.graph(), distance, 0, maximum, 0).ok());
    ASSERT_TRUE(scene.connect(scene.graph(), wave, 0, maximum, 1).ok());
    // The graph is already built, so the properties and inputs stay empty and only the formula and
    // the default box and tolerance are used. verify also connects the maximum to the channel,
    // which the evaluator further down relies on.
    verify({"BinaryOperatorScalar",
            {},
            {},
            [](const Vec3d& p) {
                return std::vector<double>{
                    std::max(oru::length(p) - 1, 0.6 * std::sin(5 * p.x) * std::cos(4 * p.y) + 0.2 * p.z + 0.3)};
            }},
           scene, maximum);

    // Small boxes, where the floor's side is narrow enough to show a distance bounded too low.
    const auto [compiled, field] = scene.volume->get_evaluator(ChannelDescriptor::boundary_sdf());
    ASSERT_TRUE(compiled.ok());
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-1.6, 1.6), size(0.01, 0.3);
    for (int trial = 0; trial < 3000; ++trial) {
        const Vec3d corner{coordinate(random), coordinate(random), coordinate(random)};
        const double side = size(random);
        const orusdk::OruBBox<double> box(corner, corner + Vec3d{side, side, side});
        const orusdk::OruInterval<1> range = field->evaluate_interval(box);
        std::vector<oru::Vec3f> points;
        // Walks a grid of three points a side, at 0, 0.5 and 1 times the box's side, so corners
        // and centre are included. For i = 14 the factors are 1, 0.5 and 0.5. The divisions by 3
        // and 9 are whole-number ones and come before the 0.5.
        for (int i = 0; i < 27; ++i)
            points.push_back((corner + Vec3d{i % 3 * 0.5, i / 3 % 3 * 0.5, i / 9 * 0.5} * side).as<float>());
        std::vector<float> values(points.size());
        field->evaluate(points, values);
        for (const float value : values) {
            // The slack also covers corner points that rounding to float moves just outside the
            // box.
            ASSERT_GE(value, range.lower - 1e-5) << trial;
            ASSERT_LE(value, range.upper + 1e-5) << trial;
        }
    }
}

TEST(NodeConformance, ADistanceReadNearALevelKeepsEverySideAndBoundsTrulyWhereItIsSpared) {
    // The output is the larger of the distance less a tenth and a wave; the sphere takes every liberty it is given.
    Testing::ReferenceLookup references;
    KernelScene scene;
    scene.context.set_external_object_lookup(references.function());
    const auto sphere = references.add(std::make_shared<Testing::SphereReference>(Vec3d{0, 0, 0}, 1.0, true));
    auto* distance = scene.add(scene.graph(), "ReferencedGeometrySDF", {{"geometry", sphere}});
    // Shifts the distance before the maximum, so a level for the output has to be carried back
    // through this step: 0.05 at the output means 0.15 at the sphere.
    auto* less = scene.add(scene.graph(), "FunctionScalarToScalar", {{"function", std::string("x - 0.1")}});
    auto* wave = scene.add(scene.graph(), "FunctionVectorToScalar",
                           {{"function", std::string("0.6*sin(5*x)*cos(4*y) + 0.2*z - 0.3")}});
    auto* maximum = scene.add(scene.graph(), "BinaryOperatorScalar", {{"op", std::string("maximum")}});
    ASSERT_TRUE(scene.connect(scene.graph(), distance, 0, less, 0).ok());
    ASSERT_TRUE(scene.connect(scene.graph(), less, 0, maximum, 0).ok());
    ASSERT_TRUE(scene.connect(scene.graph(), wave, 0, maximum, 1).ok());
    scene.feed(scene.graph(), ChannelDescriptor::boundary_sdf(), maximum);
    const auto [compiled, field] = scene.volume->get_evaluator(ChannelDescriptor::boundary_sdf());
    ASSERT_TRUE(compiled.ok()) << compiled.reason();
    // The true output in double precision, with the sphere's radius and the tenth merged into 1.1.
    // The field's own values cannot serve here, since they may depart from it away from the level.
    const auto exact = [](const oru::Vec3f& point) {
        const Vec3d p = point.as<double>();
        return std::max(oru::length(p) - 1.1, 0.6 * std::sin(5 * p.x) * std::cos(4 * p.y) + 0.2 * p.z - 0.3);
    };

    // Level plus reach is 0.15, so points up to 1.25 from the sphere's centre must read exactly.
    // Farther out only the side of the level is promised.
    const orusdk::LevelReach read{.level = 0.05, .reach = 0.1};
    std::mt19937 random(11);
    // Small boxes too, where a lower bound set too high beyond the ceiling would show.
    std::uniform_real_distribution<double> coordinate(-2.5, 2.5), size(0.01, 0.6), small(0.01, 0.1);
    int spared = 0, pruned = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const Vec3d corner{coordinate(random), coordinate(random), coordinate(random)};
        // Odd trials take sides of 0.01 to 0.1 and even ones go up to 0.6.
        const double side = trial % 2 ? small(random) : size(random);
        const orusdk::OruBBox<double> box(corner, corner + Vec3d{side, side, side});
        const orusdk::OruInterval<1> range = field->evaluate_interval(box, read);
        // Counts the boxes whose lower bound alone proves that the level does not occur in them.
        pruned += range.lower > read.level;
        std::vector<oru::Vec3f> points;
        for (int i = 0; i < 27; ++i)
            points.push_back((corner + Vec3d{i % 3 * 0.5, i / 3 % 3 * 0.5, i / 9 * 0.5} * side).as<float>());
        std::vector<float> values(points.size());
        field->evaluate(points, values, read);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double truth = exact(points[i]), value = values[i];
            // The bounds hold the output's true values; the values keep their side of the level.
            ASSERT_GE(truth, range.lower - 1e-5) << trial;
            ASSERT_LE(truth, range.upper + 1e-5) << trial;
            // A value may be wrong in size but not in side: with a level of 0.05, a truth of 0.8
            // may read as 0.2 but not as 0.04.
            ASSERT_EQ(value > read.level, truth > read.level) << trial;
            // Within the reach of the level, the value is the output's.
            if (oru::length(points[i].as<double>()) - 1.1 <= read.level + read.reach)
                ASSERT_NEAR(value, truth, 1e-5) << trial;
            else
                spared += std::abs(value - truth) > 1e-3;
        }
    }
    // Without these two counts the test could pass on a field that ignores the level: one shows
    // that values were really spared, the other that bounds really ruled boxes out.
    EXPECT_GT(spared, 0);
    EXPECT_GT(pruned, 0);
}

TEST(NodeConformance, ImageAndSurfaceKindsAreKeptButRefuseToBeEvaluated) {
    for (const char* kind :
         {"Texture2dColor", "Texture2dScalar", "Texture2dVector", "Texture3dColor", "Texture3dScalar",
          "Texture3dVector", "ReferencedSurfaceUVW", "ReferencedBoundedSurfaceUVW"}) {
        // A fresh scene for each kind, since the failing node stays connected to its channel.
        KernelScene scene;
        auto* node = scene.add(scene.graph(), kind);
        const ChannelDescriptor channel = channelFor(node->get_description().outputs[0].type);
        ASSERT_TRUE(scene.connect(scene.graph(), node, 0, scene.graph().get_channel(channel), 0).ok());
        const auto [outcome, field] = scene.volume->get_evaluator(channel);
        EXPECT_FALSE(outcome.ok()) << kind;
        // The outcome has to name the cause, so that a refusal for some unrelated reason does not
        // pass.
        EXPECT_NE(outcome.reason().find("reference"), std::string::npos) << outcome.reason();
        EXPECT_FALSE(field);
        // The scene is saved with the refused node still in it, which shows that only evaluation
        // fails and not the document.
        const auto loaded = orusdk::Context::create_from_json(scene.context.serialize_to_json(), nullptr);
        EXPECT_TRUE(loaded.ok()) << "it is saved and loaded all the same";
    }
}

TEST(NodeConformance, UnresolvedReferencesAndSingularTransformsFailWithAReason) {
    KernelScene scene;
    // A newly generated identifier that nothing is registered under, in a scene that has been
    // given no lookup.
    auto* geometry = scene.add(scene.graph(), "ReferencedGeometrySDF", {{"geometry", orusdk::OruUuid::generate()}});
    scene.feed(scene.graph(), ChannelDescriptor::boundary_sdf(), geometry);
    auto [unresolved, none] = scene.volume->get_field();
    EXPECT_FALSE(unresolved.ok());
    EXPECT_NE(unresolved.reason().find("not resolved"), std::string::npos) << unresolved.reason();

    KernelScene flat;
    // A scale of 0 along y has no inverse, and the node inverts unless told otherwise, so
    // compiling must fail instead of dividing by zero.
    auto* squash = flat.add(flat.graph(), "TransformCoords", {{"scaling", Vec3d{1, 0, 1}}});
    auto* sphere = flat.add(flat.graph(), "SphereSDF");
    ASSERT_TRUE(flat.connect(flat.graph(), squash, 0, sphere, 0).ok());
    flat.feed(flat.graph(), ChannelDescriptor::boundary_sdf(), sphere);
    auto [singular, nothing] = flat.volume->get_field();
    EXPECT_FALSE(singular.ok());
    EXPECT_NE(singular.reason().find("singular"), std::string::npos) << singular.reason();

    KernelScene open;
    // Both factors are left open. Unlike an open coordinate pin, which reads the point, or an open
    // pin of a combining node, which reads 0, these have no fallback.
    auto* product = open.add(open.graph(), "MultiplyScalar");
    open.feed(open.graph(), ChannelDescriptor::boundary_sdf(), product);
    EXPECT_FALSE(open.volume->get_field().ok()) << "a required input is open";
}

TEST(NodeConformance, CellNoiseTilesSeamlesslyOverTheUnitCube) {
    orusdk::NoiseSettings settings{.octaves = 3, .seed = 5, .period = {2, 3, 4}};
    std::mt19937 random(3);
    std::uniform_real_distribution<double> share(0, 1);
    for (int i = 0; i < 100; ++i) {
        // Draws from one whole period along each axis, in noise cells and not in unit-cube
        // coordinates.
        const Vec3d p{share(random) * 2, share(random) * 3, share(random) * 4};
        // A shift by a full period must change nothing in any of the three octaves. The small
        // allowance covers rounding in the shifted coordinates.
        EXPECT_NEAR(orusdk::perlinNoise(p, settings), orusdk::perlinNoise(p + Vec3d{2, 0, 0}, settings), 1e-9);
        // Shifts y and z at once, each by its own period, so mixed-up periods of 3 and 4 would
        // show.
        EXPECT_NEAR(orusdk::perlinNoise(p, settings), orusdk::perlinNoise(p + Vec3d{0, 3, 4}, settings), 1e-9);
        EXPECT_NEAR(orusdk::voronoiNoise(p, settings, 1, false),
                    orusdk::voronoiNoise(p + Vec3d{0, 0, 4}, settings, 1, false), 1e-9);
    }
}

} // namespace
