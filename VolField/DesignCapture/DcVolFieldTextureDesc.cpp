/*
 * Carries a texture between its description and the timeline node, in both directions. The node
 * keeps it in three forms: numbers as timeline parameters, the body and faces as reference child
 * nodes, and rotation, translation and the Manhattan flag as plain members. make fills all three,
 * getData reads them back into a description, and updateData writes new values into the parameters
 * but rebuilds the children. destroyData takes children and parameters out again, and
 * removeTextureDesc runs it before it removes the node itself. A new field therefore has to be
 * handled in make, getData, updateData and initializeMemberSet, and in destroyData too if it is a
 * node.
 */
#include "VolField/DesignCapture/DcVolFieldTextureDesc.h"

#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/ParameterSection.h"
#include "VolField/DesignCapture/DcHelpers.h"

namespace ZaVF::DesignCapture {
namespace {

using Za::DesignCapture::eDcDependencyInput;
using Za::DesignCapture::eDcUnitLength;
using Za::DesignCapture::eDcUnitless;
constexpr const char* removeParameter = "ZaVF::DesignCapture::DcHelpers::removeParameterNode";

/// The parameter names are stored in designs, and scripts find the parameters by them. The cell counts carry the
/// names of the cell sizes.
constexpr const wchar_t* axisNames[3] = {L"SizeX", L"SizeY", L"SizeZ"};

using DcHelpers::Label;
constexpr Label depthLabel{"VolumetricTextureDepth", "Depth"};
// The index is the axis, as in m_scale, since the two arrays are handed over together: entry 0
// labels the size along x.
constexpr Label sizeLabels[3] = {
    {"VolumetricTextureScaleX", "SizeX"}, {"VolumetricTextureScaleY", "SizeY"}, {"VolumetricTextureScaleZ", "SizeZ"}};

// A parameter that the node does not have is passed over and not created, so an update never adds
// nodes for parameters.
template <class Parameter>
void update(Parameter& parameter, const auto& value) {
    if (parameter)
        parameter->update(value);
}

} // namespace

// Null when there is no feature or the feature is in no fragment; this is settled before the node
// is created, so nothing has to be undone.
Zo::StrongRef<DcVolFieldTextureDesc>
DcVolFieldTextureDesc::make(const Feature& feature, const Zo::ObjectPath& contextPath, const TextureDesc& desc) {
    Za::DesignCapture::DcDesignFragment* fragment = feature ? feature->designFragment() : nullptr;
    if (!fragment)
        return nullptr;
    Zo::StrongRef<DcVolFieldTextureDesc> node = new DcVolFieldTextureDesc(fragment->nodes());
    node->makeChildren(feature, contextPath, desc);
    const TextureDesc::CellDesc& cell = desc.getCellDesc();
    node->m_depth = DcHelpers::makeParameter(*feature, desc.getDepth().value(), L"Depth", eDcUnitLength);
    node->m_pattern = DcHelpers::makeIntParameter(*feature, desc.getPattern(), L"TexturePattern", eDcUnitless);
    for (std::size_t axis = 0; axis < 3; ++axis)
        node->m_scale[axis] =
            DcHelpers::makeParameter(*feature, desc.getScale()[axis].value(), axisNames[axis], eDcUnitLength);
    node->m_cellAmplitudeScalar =
        DcHelpers::makeParameter(*feature, cell.amplitudeScalar.value(), L"AmplitudeScalar", eDcUnitless);
    node->m_cellFractalDepth =
        DcHelpers::makeIntParameter(*feature, cell.fractalDepth.value(), L"FractalDepth", eDcUnitless);
    for (std::size_t axis = 0; axis < 3; ++axis)
        node->m_cellCountXYZ[axis] =
            DcHelpers::makeIntParameter(*feature, cell.countXYZ[axis].value(), axisNames[axis], eDcUnitless);
    node->m_cellSeed = DcHelpers::makeIntParameter(*feature, cell.seed.value(), L"Seed", eDcUnitless);
    node->m_cellFNumber = DcHelpers::makeIntParameter(*feature, cell.fNumber.value(), L"FNumber", eDcUnitless);
    node->m_cellPersistence = DcHelpers::makeParameter(*feature, cell.persistence.value(), L"Persistence", eDcUnitless);
    node->storePlainMembers(desc);
    // Runs once children, parameters and plain members are all filled in, so that it meets the
    // complete node; the parent feature is attached last.
    node->postCreation();
    node->addParentFeature(feature.get());
    return node;
}

// Only appends to m_faces, so the list must be empty on entry. The order of the description's
// faces is kept, and a face for which no node could be made still takes its slot.
void DcVolFieldTextureDesc::makeChildren(const Feature& feature, const Zo::ObjectPath& contextPath,
                                         const TextureDesc& desc) {
    m_boundaryBody = DcVolFieldGeomRefDesc::make(feature, contextPath, desc.getBoundaryBodyDesc());
    for (const GeomRefDesc& face : desc.getFaces())
        m_faces.push_back(DcVolFieldGeomRefDesc::make(feature, contextPath, face));
}

void DcVolFieldTextureDesc::removeChildren() {
    DcVolFieldGeomRefDesc::removeGeomRefDesc(m_boundaryBody);
    for (auto& node : m_faces)
        DcVolFieldGeomRefDesc::removeGeomRefDesc(node);
    // Removing the nodes does not shorten the vector. Without the clear, an update from two faces
    // to three would leave five entries, the first two of them dead.
    m_faces.clear();
}

// Shared by make and updateData, so both reduce the placement to bare numbers in the same way.
void DcVolFieldTextureDesc::storePlainMembers(const TextureDesc& desc) {
    m_cellIsManhattan = desc.getCellDesc().isManhattan;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        m_rotation[axis] = desc.getRotation()[axis].value();
        m_translation[axis] = desc.getTranslation()[axis].value();
    }
}

void DcVolFieldTextureDesc::removeTextureDesc(Zo::StrongRef<DcVolFieldTextureDesc>& node) {
    // The children and parameters go first, while the node can still be reached; after the removal
    // the reference is null and nothing would lead to them.
    if (node)
        node->destroyData();
    DcHelpers::removeNode(node, "ZaVF::DesignCapture::DcVolFieldTextureDesc::removeTextureDesc");
}

// Overwrites the description in place. A missing depth, pattern or cell parameter leaves what the
// caller's description already held, whereas the body, faces, scale, rotation and translation are
// replaced in every case. With no depth parameter, for instance, a description that came in with
// depth 2 keeps 2, but a missing cell size is written as 0.
void DcVolFieldTextureDesc::getData(TextureDesc& desc) const {
    GeomRefDesc boundary;
    if (m_boundaryBody)
        m_boundaryBody->getData(boundary);
    desc.setBoundaryBodyDesc(boundary);
    std::vector<GeomRefDesc> faces;
    for (const auto& node : m_faces) {
        // The entry is added before the node is tested, so a null node yields a default reference
        // and the later faces keep their index: three slots with the second one null give three
        // entries.
        GeomRefDesc& entry = faces.emplace_back();
        if (node)
            node->getData(entry);
    }
    desc.setFaces(faces);
    if (m_pattern)
        desc.setPattern(TextureDesc::TexturePattern(m_pattern->value()));
    if (m_depth)
        desc.setDepth(m_depth->value());
    // Starts from the description's own cell, so that a value without a parameter here survives
    // setCellDesc, which hands over the whole cell.
    TextureDesc::CellDesc cell = desc.getCellDesc();
    auto read = [](const auto& parameter, auto& value) {
        if (parameter)
            value = parameter->value();
    };
    read(m_cellAmplitudeScalar, cell.amplitudeScalar);
    read(m_cellFractalDepth, cell.fractalDepth);
    for (std::size_t axis = 0; axis < 3; ++axis)
        read(m_cellCountXYZ[axis], cell.countXYZ[axis]);
    read(m_cellSeed, cell.seed);
    read(m_cellFNumber, cell.fNumber);
    cell.isManhattan = m_cellIsManhattan;
    read(m_cellPersistence, cell.persistence);
    desc.setCellDesc(cell);
    ParameterTriple scale, rotation, translation;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        scale[axis] = m_scale[axis] ? m_scale[axis]->value() : 0.0;
        rotation[axis] = m_rotation[axis];
        translation[axis] = m_translation[axis];
    }
    desc.setScale(scale);
    desc.setRotation(rotation);
    desc.setTranslation(translation);
}

void DcVolFieldTextureDesc::updateData(const Feature& feature, const Zo::ObjectPath& contextPath,
                                       const TextureDesc& desc) {
    // The old children must go before makeChildren, which overwrites the body reference and
    // appends to the faces; the old nodes would otherwise stay behind with nothing here to remove
    // them by.
    removeChildren();
    makeChildren(feature, contextPath, desc);
    const TextureDesc::CellDesc& cell = desc.getCellDesc();
    update(m_depth, desc.getDepth());
    // The pattern is a bare enumerator in the description, while the other values are already
    // parameter values, so it alone is wrapped.
    update(m_pattern, ParameterIntValue(desc.getPattern()));
    for (std::size_t axis = 0; axis < 3; ++axis)
        update(m_scale[axis], desc.getScale()[axis]);
    update(m_cellAmplitudeScalar, cell.amplitudeScalar);
    update(m_cellFractalDepth, cell.fractalDepth);
    for (std::size_t axis = 0; axis < 3; ++axis)
        update(m_cellCountXYZ[axis], cell.countXYZ[axis]);
    update(m_cellSeed, cell.seed);
    update(m_cellFNumber, cell.fNumber);
    update(m_cellPersistence, cell.persistence);
    storePlainMembers(desc);
}

void DcVolFieldTextureDesc::destroyData() {
    removeChildren();
    DcHelpers::removeNode(m_depth, removeParameter);
    for (auto& size : m_scale)
        DcHelpers::removeNode(size, removeParameter);
    // The pattern and the cell are parameters of the node too, though the user does not edit them.
    DcHelpers::removeNode(m_pattern, removeParameter);
    // The lists hold pointers because removeNode has to work on the members themselves; a list of
    // references by value would hand it copies. The double and the integer parameters need
    // separate loops since one list takes one pointer type.
    for (auto* parameter : {&m_cellAmplitudeScalar, &m_cellPersistence})
        DcHelpers::removeNode(*parameter, removeParameter);
    for (auto* parameter : {&m_cellFractalDepth, &m_cellSeed, &m_cellFNumber})
        DcHelpers::removeNode(*parameter, removeParameter);
    for (auto& count : m_cellCountXYZ)
        DcHelpers::removeNode(count, removeParameter);
}

void DcVolFieldTextureDesc::getAllParameters(
    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const {
    // Null parameters are not filtered out, so four entries are appended every time, and a caller
    // can count on the depth coming first and the sizes in the next three places.
    out.push_back(m_depth);
    out.insert(out.end(), m_scale.begin(), m_scale.end());
}

void DcVolFieldTextureDesc::getConfigurableParameters(
    const std::shared_ptr<Za::DesignCapture::ParameterSection>& section) const {
    DcHelpers::addEntry(*section, depthLabel, m_depth);
    DcHelpers::addSizeEntries(*section, sizeLabels, m_scale);
}

void DcVolFieldTextureDesc::getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const {
    DcVolFieldGeomRefDesc::appendPresent(m_faces, out);
}

void DcVolFieldTextureDesc::getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const {
    DcHelpers::addAsInputs(dependencies, {&m_depth, &m_scale[0], &m_scale[1], &m_scale[2]});
    DcVolFieldGeomRefDesc::addAsInputs(dependencies, {m_boundaryBody});
    DcVolFieldGeomRefDesc::addAsInputs(dependencies, m_faces);
}

// Declares every data member of the node under its name. The version is not consulted, so the same
// set holds for whichever version is asked for.
void DcVolFieldTextureDesc::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "dcBoundaryBody", m_boundaryBody);
    addMember(set, "dcFaces", m_faces);
    addMember(set, "dcTexturePattern", m_pattern);
    addMember(set, "dcDepth", m_depth);
    addMember(set, "dcCellAmplitudeScalar", m_cellAmplitudeScalar);
    addMember(set, "dcCellFractalDepth", m_cellFractalDepth);
    addMember(set, "dcCellCountXYZ", m_cellCountXYZ);
    addMember(set, "dcCellSeed", m_cellSeed);
    addMember(set, "dcCellPersistence", m_cellPersistence);
    addMember(set, "dcCellIsManhattan", m_cellIsManhattan);
    addMember(set, "dcCellFNumber", m_cellFNumber);
    addMember(set, "dcScale", m_scale);
    addMember(set, "dcRotation", m_rotation);
    addMember(set, "dcTranslation", m_translation);
}

} // namespace ZaVF::DesignCapture
