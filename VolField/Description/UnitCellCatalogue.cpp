// The built-in unit cells. Stored designs and older documents name cells by these identifiers, formula texts and
// network names, compared byte for byte: none of them may change, not even in its spacing.
#include "VolField/Description/UnitCellShape.h"

#include <string_view>
#include <unordered_map>

namespace ZaVF {
namespace {

constexpr double kThird = 0.3333333333333333;
constexpr double kTwoThirds = 0.6666666666666666;
constexpr double kSixth = 0.16666666666666666;
// `BeamNetwork` compares its points exactly, so writing 5.0 / 6.0 here would make the honeycomb
// unequal to a copy that holds the present value.
constexpr double kFiveSixths = kThird + 0.5; // one unit in the last place below the double nearest 5/6

// The bracketed sum stays within -1.5 and 1.5, so with nine threes in the factor the value peaks
// at 0.9999999995, below 1 without `clamped`.
constexpr std::string_view kGyroid =
    "(sin(x*pi2)*cos(y*pi2) + sin(y*pi2)*cos(z*pi2) + sin(z*pi2)*cos(x*pi2))*0.333333333+0.5";
constexpr std::string_view kSchwarzP = "1-(cos(x*pi2) + cos(y*pi2) + cos(z*pi2)+3.0)/6.0";
// The sum reaches sqrt(2), a little more than 1.41, so the bare value can be 2.8242/2.82 = 1.0015,
// which `clamped` cuts to 0.999 in the catalogue.
constexpr std::string_view kSchwarzD =
    "(sin(x*pi2)*sin(y*pi2)*sin(z*pi2)+sin(x*pi2)*cos(y*pi2)*cos(z*pi2)+cos(x*pi2)*sin(y*pi2)*cos(z*pi2)+cos(x*pi2)*"
    "cos(y*pi2)*sin(z*pi2) + 1.41) / 2.82";
// One minus the scaled distance to the nearest of three lines through the cell's centre: 1 on a
// line, about 0 at a corner. Serves only as a key of `idsByKey`, as `kXCell` and `kPlanarXCell`
// do; the catalogue holds these cells as beam networks.
constexpr std::string_view kCross = "1-1.41421*min(norm((x-floor(x))-0.5, (y-floor(y))-0.5), norm((y-floor(y))-0.5, "
                                    "(z-floor(z))-0.5), norm((z-floor(z))-0.5, (x-floor(x))-0.5))";
constexpr std::string_view kXCell =
    "(0.81-2*min(norm(((x+y)/2+z-1)*sqrt(2)/sqrt(3), (y-x)/2*sqrt(2)),norm(((x+y)/2-z)*sqrt(2)/sqrt(3),(y-x)/"
    "2*sqrt(2)),norm((((x-y+1)/2-z)*sqrt(2))/sqrt(3),(y+x-1)/2*sqrt(2)),norm((((x-y-1)/2+z)*sqrt(2))/sqrt(3) , "
    "(y+x-1)/2*sqrt(2))))/0.81";
constexpr std::string_view kPlanarXCell = "1-2*min(norm(x+y-1.0, 0.0), norm(x- y, 0.0))";

/// Keeps a cell's value below 1, so that no point of it is solid at every density.
std::string clamped(std::string_view formula) {
    return "min(0.999," + std::string(formula) + ")";
}

/// A network whose every radius is 0: the graph builder gives the beams their thickness.
BeamNetwork network(std::string name, std::vector<double> points, std::vector<std::int32_t> segments) {
    // Sized by indices, not by beams: {0, 2, 1, 3} is two beams and gets four radii. Made before
    // the return, where `segments` is moved from.
    std::vector<double> radii(segments.size(), 0.0);
    return {std::move(name), std::move(points), std::move(segments), std::move(radii)};
}

const BeamNetwork& xCell2DNetwork() {
    static const BeamNetwork result = network("BN2DXCell_v1", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 2, 1, 3});
    return result;
}

// Nodes 0 to 5 form the hexagon. The beams 2-7 and 5-6 run from its side corners to the cell's
// walls at y = 0.5, where they meet those of the neighbouring cells.
const BeamNetwork& honeycomb2DNetwork() {
    static const BeamNetwork result =
        network("BN2DHoneycomb_v1", {kThird, 0, 0, kTwoThirds, 0,   0, kFiveSixths, 0.5, 0, kTwoThirds, 1,   0,
                                     kThird, 1, 0, kSixth,     0.5, 0, 0,           0.5, 0, 1,          0.5, 0},
                {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0, 2, 7, 5, 6});
    return result;
}

// Each beam joins the centres of two opposite faces; the three cross at the middle, where there is
// no node.
const BeamNetwork& crossNetwork() {
    static const BeamNetwork result =
        network("BNCross_v1", {0.5, 0, 0.5, 1, 0.5, 0.5, 0.5, 1, 0.5, 0, 0.5, 0.5, 0.5, 0.5, 0, 0.5, 0.5, 1},
                {0, 2, 1, 3, 4, 5});
    return result;
}

const BeamNetwork& xCellNetwork() {
    static const BeamNetwork result =
        network("BNXCell_v1", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1},
                {0, 6, 1, 7, 2, 4, 3, 5});
    return result;
}

// Nodes 0 to 7 are the corners, 8 to 13 the face centres. The first 12 beams are the face
// diagonals, the other 12 join neighbouring face centres into an octahedron; opposite centres such
// as 8 and 9 are not joined.
const BeamNetwork& octetTrussNetwork() {
    static const BeamNetwork result = network(
        "BNOctetTruss_v1", {0, 0, 0, 1,   0,   0, 1,   1,   0, 0,   1, 0,   0,   0, 1,   1, 0,   1,   1, 1,   1,
                            0, 1, 1, 0.5, 0.5, 0, 0.5, 0.5, 1, 0.5, 0, 0.5, 0.5, 1, 0.5, 0, 0.5, 0.5, 1, 0.5, 0.5},
        {0, 5,  1, 4,  1, 6,  2, 5,  2, 7,  3, 6,  3, 4,  0, 7,  0,  2,  1,  3,  4,  6,  5,  7,
         8, 10, 8, 11, 8, 12, 8, 13, 9, 10, 9, 11, 9, 12, 9, 13, 10, 12, 10, 13, 11, 12, 11, 13});
    return result;
}

// The features are part of a shape's equality: the octet truss ends up with 16, the bit its
// constructor adds, while the X cell has 2 + 16 = 18.
const std::unordered_map<std::string, UnitCellShape>& catalogue() {
    static const std::unordered_map<std::string, UnitCellShape> shapes{
        {"UnitCellShapeGyroid", UnitCellShape(std::string(kGyroid), UnitCellShape::Volume3D)},
        {"UnitCellShapeSchwarzD", UnitCellShape(clamped(kSchwarzD), UnitCellShape::Volume3D)},
        {"UnitCellShapeSchwarzP", UnitCellShape(std::string(kSchwarzP), UnitCellShape::Volume3D)},
        {"UnitCellShapeBNOctetTruss", UnitCellShape(octetTrussNetwork(), 0)},
        {"UnitCellShapeBNXCell", UnitCellShape(xCellNetwork(), UnitCellShape::Volume3D)},
        {"UnitCellShapeBNCross", UnitCellShape(crossNetwork(), UnitCellShape::Volume3D)},
        {"UnitCellShapeBN2DXCell", UnitCellShape(xCell2DNetwork(), UnitCellShape::Planar2D)},
        {"UnitCellShapeBN2DHoneycomb", UnitCellShape(honeycomb2DNetwork(), UnitCellShape::Planar2D)},
    };
    return shapes;
}

// Several keys can lead to one identifier. A formula shape with the text of `kCross` gets the
// identifier of a beam network, so going to the identifier and back can change the kind of shape.
const std::unordered_map<std::string, std::string>& idsByKey() {
    static const std::unordered_map<std::string, std::string> ids{
        {std::string(kGyroid), "UnitCellShapeGyroid"},
        {std::string(kSchwarzD), "UnitCellShapeSchwarzD"},
        {clamped(kSchwarzD), "UnitCellShapeSchwarzD"},
        {std::string(kSchwarzP), "UnitCellShapeSchwarzP"},
        {std::string(kCross), "UnitCellShapeBNCross"},
        {clamped(kCross), "UnitCellShapeBNCross"},
        {crossNetwork().name, "UnitCellShapeBNCross"},
        {std::string(kXCell), "UnitCellShapeBNXCell"},
        {clamped(kXCell), "UnitCellShapeBNXCell"},
        {xCellNetwork().name, "UnitCellShapeBNXCell"},
        {std::string(kPlanarXCell), "UnitCellShapeBN2DXCell"},
        {clamped(kPlanarXCell), "UnitCellShapeBN2DXCell"},
        {xCell2DNetwork().name, "UnitCellShapeBN2DXCell"},
        {octetTrussNetwork().name, "UnitCellShapeBNOctetTruss"},
        {honeycomb2DNetwork().name, "UnitCellShapeBN2DHoneycomb"},
    };
    return ids;
}

// Both tables are made at load, so that no lookup after it needs a lock. The texts are constants, so that a lookup
// from another file's initialiser finds them made.
[[maybe_unused]] const bool kTablesMade = (catalogue(), idsByKey(), true);

} // namespace

const UnitCellShape& UnitCellShape::objectById(std::string id) {
    return catalogue().at(id);
}

// A network is known by its name alone, whatever its points, and goes before a formula if a shape
// has both. Custom geometry alone gives an empty key, which the table lacks.
std::string UnitCellShape::objectToId(const UnitCellShape& shape) {
    const std::string key = shape.hasAttribute(BeamNetworkCell)   ? shape.getBeamNetwork().name
                            : shape.hasAttribute(ImplicitFormula) ? shape.getFormula()
                                                                  : std::string();
    const auto found = idsByKey().find(key);
    return found != idsByKey().end() ? found->second : std::string();
}

} // namespace ZaVF
