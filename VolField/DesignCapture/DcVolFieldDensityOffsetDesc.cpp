/*
 * Stores one density offset: three lengths and densities as parameter nodes, four settings as
 * plain members, and the geometry as a list of reference nodes. Creation makes the parameters
 * once, and later updates write new values into them, while the geometry references are removed
 * and made again each time. storePlainMembers and makeGeomRefs are shared by both paths, and
 * getData is their inverse. The geometry list may hold null entries, which each reader handles in
 * its own way.
 */
#include "VolField/DesignCapture/DcVolFieldDensityOffsetDesc.h"

#include "Platform/Host/Timeline/DcDependencies.h"
#include "VolField/DesignCapture/DcHelpers.h"

namespace ZaVF::DesignCapture {
namespace {

using Za::DesignCapture::eDcDependencyInput;
constexpr const char* removeParameter = "ZaVF::DesignCapture::DcHelpers::removeParameterNode";

} // namespace

Zo::StrongRef<DcVolFieldDensityOffsetDesc> DcVolFieldDensityOffsetDesc::make(const Feature& feature,
                                                                             const Zo::ObjectPath& contextPath,
                                                                             const DensityOffsetDesc& desc) {
    Za::DesignCapture::DcDesignFragment* fragment = feature ? feature->designFragment() : nullptr;
    // Nothing has been made yet at this point, so returning null leaves no nodes to take back.
    if (!fragment)
        return nullptr;
    Zo::StrongRef<DcVolFieldDensityOffsetDesc> node = new DcVolFieldDensityOffsetDesc(fragment->nodes());
    node->makeGeomRefs(feature, contextPath, desc);
    using Za::DesignCapture::eDcUnitLength;
    // The names given here belong to the parameters from their creation on; updateData changes
    // only the values.
    node->m_baseOffset =
        DcHelpers::makeParameter(*feature, desc.getBaseOffset().value(), L"OffsetThickness", eDcUnitLength);
    node->m_blendOffset =
        DcHelpers::makeParameter(*feature, desc.getBlendOffset().value(), L"OffsetBlendDistance", eDcUnitLength);
    node->m_peakDensity = DcHelpers::makeParameter(*feature, desc.getPeakDensity().value(), L"OffsetSolidity",
                                                   Za::DesignCapture::eDcUnitless);
    // Settings are stored before postCreation, so that the node is complete by then.
    node->storePlainMembers(desc);
    node->postCreation();
    node->addParentFeature(feature.get());
    return node;
}

// Adds to the end of the list, so the caller must have emptied it first. A reference that could
// not be made leaves a null entry and keeps the order of the others.
void DcVolFieldDensityOffsetDesc::makeGeomRefs(const Feature& feature, const Zo::ObjectPath& contextPath,
                                               const DensityOffsetDesc& desc) {
    for (const GeomRefDesc& geometry : desc.getGeomRefs())
        m_geomRefs.push_back(DcVolFieldGeomRefDesc::make(feature, contextPath, geometry));
}

void DcVolFieldDensityOffsetDesc::storePlainMembers(const DensityOffsetDesc& desc) {
    m_blendType = desc.getBlendType();
    m_operand = desc.getOperand();
    m_hollow = desc.getHollow();
    m_clamp = desc.getClamp();
}

void DcVolFieldDensityOffsetDesc::removeDensityOffsetDesc(Zo::StrongRef<DcVolFieldDensityOffsetDesc>& node) {
    // The children are removed through the node, so this has to come before the node itself is
    // taken out.
    if (node)
        node->destroyData();
    DcHelpers::removeNode(node, "ZaVF::DesignCapture::DcVolFieldDensityOffsetDesc::removeDensityOffsetDesc");
}

void DcVolFieldDensityOffsetDesc::getData(DensityOffsetDesc& desc) const {
    // A missing parameter leaves the description's own value alone instead of overwriting it with
    // zero.
    if (m_baseOffset)
        desc.setBaseOffset(m_baseOffset->value());
    if (m_blendOffset)
        desc.setBlendOffset(m_blendOffset->value());
    if (m_peakDensity)
        desc.setPeakDensity(m_peakDensity->value());
    // The blend type and operand are held as integers for storage and become enumerators again
    // only here.
    desc.setBlendType(DensityOffsetDesc::BlendType(m_blendType));
    desc.setOperand(DensityOffsetDesc::Operand(m_operand));
    desc.setHollow(m_hollow);
    desc.setClamp(m_clamp);
    std::vector<GeomRefDesc> geometry;
    for (const auto& node : m_geomRefs) {
        // The entry is added before the node is checked, so a null node yields a default reference
        // and the list keeps its length and order. With nodes {a, null, b}, the description gets
        // three entries, the second one default.
        GeomRefDesc& entry = geometry.emplace_back();
        if (node)
            node->getData(entry);
    }
    desc.setGeomRefs(geometry);
}

void DcVolFieldDensityOffsetDesc::updateData(const Feature& feature, const Zo::ObjectPath& contextPath,
                                             const DensityOffsetDesc& desc) {
    // Only existing parameters take new values; a null one is passed over, since parameters are
    // made in make alone.
    if (m_baseOffset)
        m_baseOffset->update(desc.getBaseOffset());
    if (m_blendOffset)
        m_blendOffset->update(desc.getBlendOffset());
    if (m_peakDensity)
        m_peakDensity->update(desc.getPeakDensity());
    storePlainMembers(desc);
    // Removed nodes leave null slots in the list. If they were not cleared, getData would return
    // them as default entries ahead of the new geometry.
    for (auto& node : m_geomRefs)
        DcVolFieldGeomRefDesc::removeGeomRefDesc(node);
    m_geomRefs.clear();
    makeGeomRefs(feature, contextPath, desc);
}

void DcVolFieldDensityOffsetDesc::destroyData() {
    for (auto& node : m_geomRefs)
        DcVolFieldGeomRefDesc::removeGeomRefDesc(node);
    m_geomRefs.clear();
    // The loop works on the addresses of the members, so that removeNode acts on the members
    // themselves and not on copies.
    for (auto* parameter : {&m_baseOffset, &m_blendOffset, &m_peakDensity})
        DcHelpers::removeNode(*parameter, removeParameter);
}

void DcVolFieldDensityOffsetDesc::getAllParameters(
    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const {
    // Three entries are appended in each case, and a missing parameter appears as null, so a
    // caller can rely on the positions but must check each one.
    out.insert(out.end(), {m_baseOffset, m_blendOffset, m_peakDensity});
}

void DcVolFieldDensityOffsetDesc::getConfigurableParameters(
    const std::shared_ptr<Za::DesignCapture::ParameterSection>& section) const {
    DcHelpers::addEntry(*section, {"VolConfigDensityOffsetBaseOffset", "Thickness"}, m_baseOffset);
    DcHelpers::addEntry(*section, {"VolConfigDensityOffsetBlendOffset", "Blend Distance"}, m_blendOffset);
    DcHelpers::addEntry(*section, {"VolConfigDensityOffsetPeakDensity", "Solidity"}, m_peakDensity);
}

// Unlike getData, this leaves null entries out, so an index here need not match one in the
// description.
void DcVolFieldDensityOffsetDesc::getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const {
    DcVolFieldGeomRefDesc::appendPresent(m_geomRefs, out);
}

void DcVolFieldDensityOffsetDesc::getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const {
    // The parameters come first, then each geometry node along with what that node depends on.
    DcHelpers::addAsInputs(dependencies, {&m_baseOffset, &m_blendOffset, &m_peakDensity});
    DcVolFieldGeomRefDesc::addAsInputs(dependencies, m_geomRefs);
}

void DcVolFieldDensityOffsetDesc::initializeMemberSet(unsigned version, Zo::MemberSet* set) {
    addMember(set, "dcBaseOffset", m_baseOffset);
    addMember(set, "dcBlendOffset", m_blendOffset);
    addMember(set, "dcPeakDensity", m_peakDensity);
    addMember(set, "dcBlendType", m_blendType);
    addMember(set, "dcHollow", m_hollow);
    addMember(set, "dcClamp", m_clamp);
    addMember(set, "dcGeomRefs", m_geomRefs);
    // A version 0 set has no operand, so a node read from one keeps the member's initial value,
    // Maximum.
    if (version >= 1)
        addMember(set, "dcOperand", m_operand);
}

} // namespace ZaVF::DesignCapture
