/*
 * Converts the description of a lattice's base model into timeline nodes and back. Creation and
 * update share the steps that make the geometry references and copy the plain members; they differ
 * in the parameters, which creation makes and an update only gives new values. Reading goes the
 * other way and fills a description from the nodes, tolerating absent ones. Removal takes the
 * child nodes out first and the node itself last.
 */
#include "VolField/DesignCapture/DcVolFieldBaseModelDesc.h"

#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/ParameterSection.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/DesignCapture/DcHelpers.h"

namespace ZaVF::DesignCapture {
namespace {

using Za::DesignCapture::DcDoubleParameter;

/// The parameter names are stored in designs, and scripts find the parameters by them.
constexpr const wchar_t* sizeNames[3] = {L"SizeX", L"SizeY", L"SizeZ"};

using DcHelpers::Label;
constexpr Label densityLabel{"VolConfigBaseModelDensity", "Solidity (Uniform)"};
// Same order as sizeNames and m_scale, so one axis index fits all three: index 1 is SizeY, its
// label and its parameter.
constexpr Label sizeLabels[3] = {{"VolConfigBaseModelScaleX", "Cell Size X Direction"},
                                 {"VolConfigBaseModelScaleY", "Cell Size Y Direction"},
                                 {"VolConfigBaseModelScaleZ", "Cell Size Z Direction"}};

} // namespace

// Gives null for a null feature or one without a fragment, before any node is made. The density
// becomes a unitless parameter and the cell sizes become lengths, all of them created on the
// feature that is passed in.
Zo::StrongRef<DcVolFieldBaseModelDesc>
DcVolFieldBaseModelDesc::make(const Feature& feature, const Zo::ObjectPath& contextPath, const BaseModelDesc& desc) {
    Za::DesignCapture::DcDesignFragment* fragment = feature ? feature->designFragment() : nullptr;
    if (!fragment)
        return nullptr;
    Zo::StrongRef<DcVolFieldBaseModelDesc> node = new DcVolFieldBaseModelDesc(fragment->nodes());
    node->m_density = DcHelpers::makeParameter(*feature, desc.getDensity().value(), L"ConstantDensity",
                                               Za::DesignCapture::eDcUnitless);
    for (std::size_t axis = 0; axis < 3; ++axis)
        node->m_scale[axis] = DcHelpers::makeParameter(*feature, desc.getScale()[axis].value(), sizeNames[axis],
                                                       Za::DesignCapture::eDcUnitLength);
    node->makeChildren(feature, contextPath, desc);
    node->storePlainMembers(desc);
    // Posted only once the parameters, children and plain members are in place; the link to the
    // parent feature follows.
    node->postCreation();
    node->addParentFeature(feature.get());
    return node;
}

// Appends to the custom geometry without emptying it, so the list must be empty on entry, as it is
// in a new node and after updateData has cleared it. Otherwise an update of a cell with three
// geometries would leave six entries.
void DcVolFieldBaseModelDesc::makeChildren(const Feature& feature, const Zo::ObjectPath& contextPath,
                                           const BaseModelDesc& desc) {
    m_boundaryBody = DcVolFieldGeomRefDesc::make(feature, contextPath, desc.getBoundaryBodyDesc());
    for (const GeomRefDesc& geometry : desc.getCellShape().getCustomGeometry())
        m_cellShapeCustomGeometry.push_back(DcVolFieldGeomRefDesc::make(feature, contextPath, geometry));
}

// getData puts the cell shape and its beam network together again from these members, so a value
// added here has to be read there too.
void DcVolFieldBaseModelDesc::storePlainMembers(const BaseModelDesc& desc) {
    const UnitCellShape& shape = desc.getCellShape();
    m_cellShapeFormula = shape.getFormula();
    m_cellShapeFeatures = shape.getFeaturesAsNumber();
    const BeamNetwork& network = shape.getBeamNetwork();
    m_beamNetworkName = network.name;
    m_beamNetworkPoints = network.points;
    m_beamNetworkSegments = network.segments;
    m_beamNetworkRadii = network.radii;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        m_rotation[axis] = desc.getRotation()[axis].value();
        m_translation[axis] = desc.getTranslation()[axis].value();
    }
    m_scalingMode = desc.getScalingMode();
}

// The children go first because destroyData reaches them through the node's own members, which are
// out of reach once the reference to the node is gone. A null node has no children to remove and
// skips that step.
void DcVolFieldBaseModelDesc::removeBaseModelDesc(Zo::StrongRef<DcVolFieldBaseModelDesc>& node) {
    if (node)
        node->destroyData();
    DcHelpers::removeNode(node, "ZaVF::DesignCapture::DcVolFieldBaseModelDesc::removeBaseModelDesc");
}

// An absent node does not stop the reading. Without a boundary node the description gets a default
// reference, without a density parameter it keeps the density it came with, and a missing cell
// size is read as 0.0.
void DcVolFieldBaseModelDesc::getData(BaseModelDesc& desc) const {
    GeomRefDesc boundary;
    if (m_boundaryBody)
        m_boundaryBody->getData(boundary);
    desc.setBoundaryBodyDesc(boundary);
    if (m_density)
        desc.setDensity(m_density->value());
    std::vector<GeomRefDesc> geometry;
    for (const auto& node : m_cellShapeCustomGeometry) {
        // The entry is added before the node is tested, so a null node still takes its place:
        // nodes A, null, B give three entries, the middle one default-made.
        GeomRefDesc& entry = geometry.emplace_back();
        if (node)
            node->getData(entry);
    }
    desc.setCellShape(
        UnitCellShape(m_cellShapeFormula, geometry,
                      BeamNetwork{m_beamNetworkName, m_beamNetworkPoints, m_beamNetworkSegments, m_beamNetworkRadii},
                      m_cellShapeFeatures));
    ParameterTriple scale, rotation, translation;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        scale[axis] = m_scale[axis] ? m_scale[axis]->value() : 0.0;
        rotation[axis] = m_rotation[axis];
        translation[axis] = m_translation[axis];
    }
    desc.setScale(scale);
    desc.setRotation(rotation);
    desc.setTranslation(translation);
    desc.setScalingMode(m_scalingMode);
}

// The old geometry nodes must be removed before makeChildren runs, because it overwrites the
// boundary body and appends to the list. Clearing the list alone would drop the references but
// would not take the nodes out of the fragment.
void DcVolFieldBaseModelDesc::updateData(const Feature& feature, const Zo::ObjectPath& contextPath,
                                         const BaseModelDesc& desc) {
    DcVolFieldGeomRefDesc::removeGeomRefDesc(m_boundaryBody);
    for (auto& node : m_cellShapeCustomGeometry)
        DcVolFieldGeomRefDesc::removeGeomRefDesc(node);
    m_cellShapeCustomGeometry.clear();
    makeChildren(feature, contextPath, desc);
    // A parameter that is missing stays missing; an update makes none in its place.
    if (m_density)
        m_density->update(desc.getDensity());
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (m_scale[axis])
            m_scale[axis]->update(desc.getScale()[axis]);
    storePlainMembers(desc);
}

void DcVolFieldBaseModelDesc::destroyData() {
    DcVolFieldGeomRefDesc::removeGeomRefDesc(m_boundaryBody);
    DcHelpers::removeNode(m_density, "ZaVF::DesignCapture::DcHelpers::removeParameterNode");
    for (auto& node : m_cellShapeCustomGeometry)
        DcVolFieldGeomRefDesc::removeGeomRefDesc(node);
    m_cellShapeCustomGeometry.clear();
    for (auto& size : m_scale)
        DcHelpers::removeNode(size, "ZaVF::DesignCapture::DcHelpers::removeParameterNode");
}

// Appends four entries even when a parameter is null, so the position within them tells which
// parameter an entry is.
void DcVolFieldBaseModelDesc::getAllParameters(std::vector<Zo::StrongRef<DcDoubleParameter>>& out) const {
    out.push_back(m_density);
    out.insert(out.end(), m_scale.begin(), m_scale.end());
}

void DcVolFieldBaseModelDesc::getConfigurableParameters(
    const std::shared_ptr<Za::DesignCapture::ParameterSection>& section) const {
    DcHelpers::addEntry(*section, densityLabel, m_density);
    DcHelpers::addSizeEntries(*section, sizeLabels, m_scale);
}

void DcVolFieldBaseModelDesc::getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const {
    DcVolFieldGeomRefDesc::appendPresent(m_cellShapeCustomGeometry, out);
}

// The boundary body counts as an input here, although getDcGeomRefDescs leaves it out.
void DcVolFieldBaseModelDesc::getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const {
    DcHelpers::addAsInputs(dependencies, {&m_density, &m_scale[0], &m_scale[1], &m_scale[2]});
    DcVolFieldGeomRefDesc::addAsInputs(dependencies, {m_boundaryBody});
    DcVolFieldGeomRefDesc::addAsInputs(dependencies, m_cellShapeCustomGeometry);
}

void DcVolFieldBaseModelDesc::initializeMemberSet(unsigned version, Zo::MemberSet* set) {
    addMember(set, "dcBoundaryBody", m_boundaryBody);
    addMember(set, "dcCellShapeFormula", m_cellShapeFormula);
    addMember(set, "dcCellShapeCustomGeometry", m_cellShapeCustomGeometry);
    addMember(set, "dcCellShapeFeatures", m_cellShapeFeatures);
    addMember(set, "dcDensity", m_density);
    addMember(set, "dcScale", m_scale);
    addMember(set, "dcRotation", m_rotation);
    addMember(set, "dcTranslation", m_translation);
    // Members are registered by the version that introduced them. Version 1 has the beam network
    // but no scaling mode, which then keeps its initial CellDimensions; version 0 has neither, and
    // the beam network stays empty.
    if (version >= 2)
        addMember(set, "dcScalingMode", m_scalingMode);
    if (version >= 1) {
        addMember(set, "dcCellShapeBNId", m_beamNetworkName);
        addMember(set, "dcCellShapeBNPoints", m_beamNetworkPoints);
        addMember(set, "dcCellShapeBNSegments", m_beamNetworkSegments);
        addMember(set, "dcCellShapeBNRadii", m_beamNetworkRadii);
    }
}

} // namespace ZaVF::DesignCapture
