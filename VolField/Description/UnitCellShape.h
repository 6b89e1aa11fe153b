/// The shape of a lattice's unit cell: an implicit formula in x, y and z, a network of beams, or host geometry; and
/// the catalogue of the eight built-in shapes, with the reverse lookup that recognises a shape by its formula text
/// or its network's name.
#pragma once

#include "VolField/Description/GeomRefDesc.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ZaVF {

/// Nodes in the unit cube joined by straight beams.
struct BeamNetwork {
    std::string name;
    std::vector<double> points;         ///< x, y, z of each node
    std::vector<std::int32_t> segments; ///< two node indices for each beam
    std::vector<double> radii;          ///< one for each beam end, in the order of `segments`

    bool operator==(const BeamNetwork&) const = default;
};

class UnitCellShape {
public:
    enum CellShapeAttribute : unsigned {
        Planar2D = 1,        ///< the graph builder flattens z
        Volume3D = 2,        ///< carried and stored; nothing reads it
        ImplicitFormula = 4, ///< `formula` describes the cell
        CustomGeometry = 8,  ///< `customGeometry` describes the cell
        BeamNetworkCell = 16 ///< `beamNetwork` describes the cell
    };

    UnitCellShape() = default;
    UnitCellShape(const std::string& formula, unsigned features);
    UnitCellShape(const std::vector<GeomRefDesc>& geometry, unsigned features);
    UnitCellShape(const BeamNetwork& network, unsigned features);
    /// Takes the features as they are. Stored cell shapes come back through this one.
    UnitCellShape(const std::string& formula, const std::vector<GeomRefDesc>& geometry, const BeamNetwork& network,
                  unsigned features);

    std::string getFormula() const { return m_formula; }
    const std::vector<GeomRefDesc>& getCustomGeometry() const { return m_customGeometry; }
    std::vector<GeomRefDesc>& getCustomGeometry() { return m_customGeometry; }
    std::uint32_t getFeaturesAsNumber() const { return m_features; }
    const BeamNetwork& getBeamNetwork() const { return m_beamNetwork; }
    /// The cell's size relative to the description's scale.
    const std::array<double, 3>& getDimensions() const { return m_dimensions; }
    bool hasAttribute(CellShapeAttribute attribute) const { return (m_features & attribute) != 0; }

    /// A formula cell has a formula, and a custom-geometry cell names its geometry. Beam networks are not examined.
    bool isDataValid() const;

    /// The catalogue shape of that identifier. Throws `std::out_of_range` for one that the catalogue lacks.
    static const UnitCellShape& objectById(std::string id);
    /// The catalogue identifier of a shape, by its network's name or else its formula; empty when none matches.
    static std::string objectToId(const UnitCellShape& shape);

    bool operator==(const UnitCellShape&) const = default;

private:
    /// A honeycomb's cells are as wide as they are tall only when squeezed by 1/sqrt(3) along y.
    void applyHoneycombRule();

    std::string m_formula;
    std::vector<GeomRefDesc> m_customGeometry;
    std::uint32_t m_features = 0;
    BeamNetwork m_beamNetwork;
    std::array<double, 3> m_dimensions{1, 1, 1};
};

} // namespace ZaVF
