/*
 * Ties a geometry reference in a description to the live design. On the way in, makeModelDataRef
 * turns an object path into a host reference and, for a mesh face group, also notes the group's
 * uuid. On the way out, resolveObjectPath asks that reference for a path and sets the leaf from
 * the uuid. The static helpers let description nodes handle whole lists of these nodes, null
 * entries included.
 */
#include "VolField/DesignCapture/DcVolFieldGeomRefDesc.h"

#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "VolField/DesignCapture/DcHelpers.h"
#include "VolField/Model/VolFieldModel.h"

namespace ZaVF::DesignCapture {

Zo::StrongRef<DcVolFieldGeomRefDesc>
DcVolFieldGeomRefDesc::make(const Zo::StrongRef<Za::DesignCapture::DcFeature>& feature,
                            const Zo::ObjectPath& contextPath, const GeomRefDesc& desc) {
    Za::DesignCapture::DcDesignFragment* fragment = feature ? feature->designFragment() : nullptr;
    if (!fragment)
        return nullptr;
    Zo::StrongRef<DcVolFieldGeomRefDesc> node = new DcVolFieldGeomRefDesc(fragment->nodes());
    // Without a path there is nothing for the host to follow; m_reference stays null and resolving
    // gives an empty path.
    if (!desc.getObjectPath().empty())
        node->makeModelDataRef(feature, contextPath, desc.getObjectPath());
    node->m_uuid = desc.getUuid();
    node->m_transformUuid = desc.getTransformUuid();
    node->postCreation();
    node->addParentFeature(feature.get());
    return node;
}

void DcVolFieldGeomRefDesc::removeGeomRefDesc(Zo::StrongRef<DcVolFieldGeomRefDesc>& node) {
    // destroyData needs the node to reach its host reference, so it runs before the node is
    // removed.
    if (node)
        node->destroyData();
    DcHelpers::removeNode(node, "ZaVF::DesignCapture::DcVolFieldGeomRefDesc::removeGeomRefDesc");
}

void DcVolFieldGeomRefDesc::makeModelDataRef(const Zo::StrongRef<Za::DesignCapture::DcFeature>& feature,
                                             const Zo::ObjectPath& contextPath, const Zo::ObjectPath& target) {
    m_reference = Za::ET::ModelDataRef::make(feature.get(), contextPath, target);
    // Cleared first because an update reuses the node: a face group's uuid must not survive when
    // the new target is a whole body.
    m_faceGroupUuid.clear();
    // Both tests are needed: a path to a whole mesh body has the same leaf as one to its face
    // group, and only the client type tells them apart.
    const auto* mesh = dynamic_cast<const ZaMesh::MREP::IMeshBody*>(target.leaf());
    if (mesh && target.leafClientType() == meshFaceGroupClientType)
        m_faceGroupUuid = mesh->faceGroupUuid(target.leafQualifier());
}

Zo::ObjectPath DcVolFieldGeomRefDesc::resolveObjectPath() const {
    Zo::ObjectPath path;
    if (!m_reference || !m_reference->getTargetObjectPath(path))
        return path;
    // A body taken out of its group is gone from the design, though the reference still reaches it.
    if (DcHelpers::isOutOfItsGroup(path))
        return {};
    const auto* mesh = dynamic_cast<const ZaMesh::MREP::IMeshBody*>(path.leaf());
    if (!mesh)
        return path;
    // The group's id is looked up afresh from its uuid. A group captured as id 7 that now has id
    // 12 gives qualifier 12. With no uuid, or a group no longer found, the path names the whole
    // mesh body and has no qualifier.
    const std::optional<std::uint32_t> faceGroup =
        m_faceGroupUuid.empty() ? std::nullopt : mesh->faceGroupIdFromUuid(m_faceGroupUuid);
    path.setLeafClientType(faceGroup ? meshFaceGroupClientType : meshBodyClientType);
    path.setLeafQualifier(faceGroup ? std::optional<std::uint64_t>(*faceGroup) : std::nullopt);
    return path;
}

void DcVolFieldGeomRefDesc::getData(GeomRefDesc& desc) const {
    // An unresolved reference leaves the description's path as it was; the uuids are written
    // either way.
    if (Zo::ObjectPath path = resolveObjectPath(); !path.empty())
        desc.setObjectPath(std::move(path));
    desc.setUuid(m_uuid);
    desc.setTransformUuid(m_transformUuid);
}

void DcVolFieldGeomRefDesc::updateData(const Zo::StrongRef<Za::DesignCapture::DcFeature>& feature,
                                       const Zo::ObjectPath& contextPath, const GeomRefDesc& desc) {
    // The old host reference must be removed before makeModelDataRef overwrites the member, which
    // is the node's only hold on it.
    DcHelpers::removeNode(m_reference, "ZaVF::DesignCapture::DcHelpers::removeModelDataRef");
    makeModelDataRef(feature, contextPath, desc.getObjectPath());
    m_uuid = desc.getUuid();
    m_transformUuid = desc.getTransformUuid();
}

void DcVolFieldGeomRefDesc::destroyData() {
    DcHelpers::removeNode(m_reference, "ZaVF::DesignCapture::DcHelpers::removeModelDataRef");
}

void DcVolFieldGeomRefDesc::appendPresent(const std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& nodes,
                                          std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) {
    for (const auto& node : nodes)
        if (node)
            out.push_back(node);
}

void DcVolFieldGeomRefDesc::addAsInputs(Za::DesignCapture::DcDependencies& dependencies,
                                        const std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& nodes) {
    for (const auto& node : nodes) {
        dependencies.add(node.get(), Za::DesignCapture::eDcDependencyInput);
        // Following each node down to its host reference makes the owner depend directly on the
        // referenced geometry. The null check guards only this call, as the line above passes the
        // pointer on even when it is null.
        if (node)
            node->getPredecessors(dependencies);
    }
}

void DcVolFieldGeomRefDesc::getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const {
    dependencies.add(m_reference.get(), Za::DesignCapture::eDcDependencyInput);
}

void DcVolFieldGeomRefDesc::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    // The host reference is stored rather than a path; the path is worked out again after loading.
    addMember(set, "dcObjectPath", m_reference);
    addMember(set, "dcUuid", m_uuid);
    addMember(set, "dcFaceGroupUuid", m_faceGroupUuid);
    addMember(set, "dcTransformUuid", m_transformUuid);
}

} // namespace ZaVF::DesignCapture
