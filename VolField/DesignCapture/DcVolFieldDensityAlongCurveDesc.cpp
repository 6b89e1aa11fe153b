/*
 * Keeps the density along a lattice's curve as four parallel vectors with one slot per curve
 * point, plus at most one geometry-reference node for the curve itself. Creation and update both
 * write through storePoints and makeCurve, and getData turns the slots back into a description.
 * storePoints brings the four vectors to one length, and the other methods rely on that when they
 * use the size of one to index another. Nodes are taken out through the removal helpers before
 * their slots are dropped, so a change to the order of those steps needs care.
 */
#include "VolField/DesignCapture/DcVolFieldDensityAlongCurveDesc.h"

#include "Platform/Host/Timeline/DcDependencies.h"
#include "VolField/DesignCapture/DcHelpers.h"

#include <string>
#include <tuple>

namespace ZaVF::DesignCapture {
namespace {

using Za::DesignCapture::eDcDependencyInput;
constexpr const char* removeParameter = "ZaVF::DesignCapture::DcHelpers::removeParameterNode";

} // namespace

Zo::StrongRef<DcVolFieldDensityAlongCurveDesc>
DcVolFieldDensityAlongCurveDesc::make(const Feature& feature, const Zo::ObjectPath& contextPath,
                                      const DensityAlongCurveDesc& desc) {
    // Without a feature, or with one outside a design fragment, there is nowhere to put the node;
    // the result is then null.
    Za::DesignCapture::DcDesignFragment* fragment = feature ? feature->designFragment() : nullptr;
    if (!fragment)
        return nullptr;
    Zo::StrongRef<DcVolFieldDensityAlongCurveDesc> node = new DcVolFieldDensityAlongCurveDesc(fragment->nodes());
    // The points and the curve are filled in before postCreation, so the node is complete when it
    // is announced.
    node->storePoints(*feature, desc.getCurvePoints());
    node->makeCurve(feature, contextPath, desc);
    node->postCreation();
    node->addParentFeature(feature.get());
    return node;
}

void DcVolFieldDensityAlongCurveDesc::storePoints(const Za::DesignCapture::DcFeature& feature,
                                                  const std::vector<CurvePoint>& points) {
    // Must run before the resize, which would drop the references that the removal needs. Going
    // from four points to two removes the parameters at 2 and 3; going from two to four skips the
    // loop.
    for (std::size_t index = points.size(); index < m_positions.size(); ++index) {
        DcHelpers::removeNode(m_positions[index], removeParameter);
        DcHelpers::removeNode(m_values[index], removeParameter);
    }
    // Kept slots hold their old parameters after the resize and new slots start as null, which is
    // how the loop below tells an update from a creation.
    m_interpolationMethods.resize(points.size());
    m_curveParameterTypes.resize(points.size());
    m_positions.resize(points.size());
    m_values.resize(points.size());
    for (std::size_t index = 0; index < points.size(); ++index) {
        const CurvePoint& point = points[index];
        m_interpolationMethods[index] = point.interpolationMethod;
        m_curveParameterTypes[index] = point.curveParameterType;
        // Stored in designs: scripts find a point's parameters by these names.
        const std::wstring number = std::to_wstring(index);
        // The tuple holds the address of the slot, not its content, so that a parameter made here
        // ends up in the vector. Point 0 gets "DensityAlongCurvePosition0" and
        // "DensityAlongCurveValue0".
        for (auto [parameter, value, name] :
             {std::tuple{&m_positions[index], point.position, L"DensityAlongCurvePosition"},
              std::tuple{&m_values[index], point.value, L"DensityAlongCurveValue"}}) {
            // An existing parameter is updated in place, so whatever refers to its node stays
            // connected.
            if (*parameter)
                (*parameter)->update(value);
            else
                *parameter =
                    DcHelpers::makeParameter(feature, value.value(), name + number, Za::DesignCapture::eDcUnitless);
        }
    }
}

void DcVolFieldDensityAlongCurveDesc::makeCurve(const Feature& feature, const Zo::ObjectPath& contextPath,
                                                const DensityAlongCurveDesc& desc) {
    // Appends, so callers must start from an empty m_geomRefs. A reference that cannot be made is
    // still stored as a null entry, which is why readers check the front for null.
    if (!desc.getGeomRefs().empty())
        m_geomRefs.push_back(DcVolFieldGeomRefDesc::make(feature, contextPath, desc.getGeomRefs().front()));
}

void DcVolFieldDensityAlongCurveDesc::removeDensityAlongCurveDesc(
    Zo::StrongRef<DcVolFieldDensityAlongCurveDesc>& node) {
    // The node's own parameters and references go first, while the node can still reach them.
    if (node)
        node->destroyData();
    DcHelpers::removeNode(node, "ZaVF::DesignCapture::DcVolFieldDensityAlongCurveDesc::removeDensityAlongCurveDesc");
}

void DcVolFieldDensityAlongCurveDesc::getData(DensityAlongCurveDesc& desc) const {
    std::vector<CurvePoint> points;
    // The checked at() throws if a parallel vector is shorter than the positions, instead of
    // reading past its end. A slot without a parameter reads as 0.0.
    for (std::size_t index = 0; index < m_positions.size(); ++index)
        points.push_back({.interpolationMethod = m_interpolationMethods.at(index),
                          .curveParameterType = m_curveParameterTypes.at(index),
                          .position = m_positions[index] ? m_positions[index]->value() : 0.0,
                          .value = m_values.at(index) ? m_values[index]->value() : 0.0});
    desc.setCurvePoints(points);
    // With no curve stored, the description keeps the geometry references it came with, while its
    // points have already been replaced.
    if (m_geomRefs.empty() || !m_geomRefs.front())
        return;
    GeomRefDesc curve;
    m_geomRefs.front()->getData(curve);
    desc.setGeomRefs({curve});
}

void DcVolFieldDensityAlongCurveDesc::updateData(const Feature& feature, const Zo::ObjectPath& contextPath,
                                                 const DensityAlongCurveDesc& desc) {
    storePoints(*feature, desc.getCurvePoints());
    // Removal leaves null entries behind in the vector. Without the clear that follows, makeCurve
    // would append the new curve behind a null front, and getData would find no curve.
    for (auto& node : m_geomRefs)
        DcVolFieldGeomRefDesc::removeGeomRefDesc(node);
    m_geomRefs.clear();
    makeCurve(feature, contextPath, desc);
}

void DcVolFieldDensityAlongCurveDesc::destroyData() {
    // Parameters are removed one by one from the fragment before the vectors are cleared; clearing
    // alone would only drop this node's references to them.
    for (auto* parameters : {&m_positions, &m_values})
        for (auto& parameter : *parameters)
            DcHelpers::removeNode(parameter, removeParameter);
    for (auto& node : m_geomRefs)
        DcVolFieldGeomRefDesc::removeGeomRefDesc(node);
    m_interpolationMethods.clear();
    m_curveParameterTypes.clear();
    m_positions.clear();
    m_values.clear();
    m_geomRefs.clear();
}

void DcVolFieldDensityAlongCurveDesc::getAllParameters(
    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const {
    out.insert(out.end(), m_positions.begin(), m_positions.end());
    out.insert(out.end(), m_values.begin(), m_values.end());
}

void DcVolFieldDensityAlongCurveDesc::getConfigurableParameters(
    const std::shared_ptr<Za::DesignCapture::ParameterSection>& section) const {
    // front() on an empty vector is undefined, so a node without points must leave here.
    if (m_positions.empty())
        return;
    DcHelpers::addEntry(*section, {"VolConfigDensityAlongCurvePositionStart", "Start Point Position"},
                        m_positions.front());
    DcHelpers::addEntry(*section, {"VolConfigDensityAlongCurveValueStart", "Start Point Solidity"}, m_values.front());
    // A single point is only the start; without this check it would appear again as the end. With
    // three points, the entries cover points 0 and 2, and the middle one is not listed.
    if (m_positions.size() < 2)
        return;
    DcHelpers::addEntry(*section, {"VolConfigDensityAlongCurvePositionEnd", "End Point Position"}, m_positions.back());
    DcHelpers::addEntry(*section, {"VolConfigDensityAlongCurveValueEnd", "End Point Solidity"}, m_values.back());
}

void DcVolFieldDensityAlongCurveDesc::getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const {
    DcVolFieldGeomRefDesc::appendPresent(m_geomRefs, out);
}

void DcVolFieldDensityAlongCurveDesc::getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const {
    // Each position is followed by its value, and the curve's nodes come after all the points.
    for (std::size_t index = 0; index < m_positions.size(); ++index) {
        dependencies.add(m_positions[index].get(), eDcDependencyInput);
        dependencies.add(m_values[index].get(), eDcDependencyInput);
    }
    DcVolFieldGeomRefDesc::addAsInputs(dependencies, m_geomRefs);
}

// The same members are added whatever version is asked for. The four point vectors must stay
// together here, since the other methods expect them to be equally long.
void DcVolFieldDensityAlongCurveDesc::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "dcPointInterpolationMethods", m_interpolationMethods);
    addMember(set, "dcPointCurveParameterTypes", m_curveParameterTypes);
    addMember(set, "dcPointPositions", m_positions);
    addMember(set, "dcPointValues", m_values);
    addMember(set, "dcGeomRefs", m_geomRefs);
}

} // namespace ZaVF::DesignCapture
