/*
 * Builds unit cell shapes, with the single-source constructors adding the feature bit of their
 * source, derives the honeycomb's proportions from its network's name, and checks that a described
 * cell has its description.
 */
#include "VolField/Description/UnitCellShape.h"

#include <algorithm>
#include <cmath>

namespace ZaVF {

UnitCellShape::UnitCellShape(const std::string& formula, unsigned features)
    : m_formula(formula), m_features(features | ImplicitFormula) {}

UnitCellShape::UnitCellShape(const std::vector<GeomRefDesc>& geometry, unsigned features)
    : m_customGeometry(geometry), m_features(features | CustomGeometry | Volume3D) {}

UnitCellShape::UnitCellShape(const BeamNetwork& network, unsigned features)
    : m_features(features | BeamNetworkCell), m_beamNetwork(network) {
    applyHoneycombRule();
}

UnitCellShape::UnitCellShape(const std::string& formula, const std::vector<GeomRefDesc>& geometry,
                             const BeamNetwork& network, unsigned features)
    : m_formula(formula), m_customGeometry(geometry), m_features(features), m_beamNetwork(network) {
    applyHoneycombRule();
}

void UnitCellShape::applyHoneycombRule() {
    // Squeezed so, a slanted edge spans 1/6 by 0.5/sqrt(3) = 0.2887 and is 1/3 long, like the
    // edges along x. No constructor takes dimensions, so stored honeycombs get theirs here too.
    if (m_beamNetwork.name == "BN2DHoneycomb_v1")
        m_dimensions = {1.0, 1.0 / std::sqrt(3.0), 1.0};
}

bool UnitCellShape::isDataValid() const {
    if (hasAttribute(ImplicitFormula) && m_formula.empty())
        return false;
    if (!hasAttribute(CustomGeometry))
        return true;
    // `all_of` holds for an empty list, hence the separate test.
    return !m_customGeometry.empty() && std::ranges::all_of(m_customGeometry, &GeomRefDesc::isDataValid);
}

} // namespace ZaVF
