/// A timeline data node that stores one geometry reference of a description: the host reference to the geometry,
/// resolved into a path again whenever its owner rebuilds the description, and the kernel uuids under which the
/// model's reference store knows the geometry and its occurrence's transform.
#pragma once

#include "Platform/Host/Timeline/DcData.h"
#include "Platform/Host/Timeline/DcFeature.h"
#include "Platform/Host/Timeline/ModelDataRef.h"
#include "VolField/AddIn/VolFieldPersisted.h"
#include "VolField/Description/GeomRefDesc.h"

#include <string>
#include <vector>

namespace ZaVF::DesignCapture {

/// The client type of a path that names a face group of a mesh body; its leaf qualifier is the group's id.
inline constexpr std::uint32_t meshFaceGroupClientType = 0x8000000;

class DcVolFieldGeomRefDesc final : public Persisted<DcVolFieldGeomRefDesc, Za::DesignCapture::DcData> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldGeomRefDesc",
                                    .guid = "1FE40A52-8006-491D-B25E-11754402D34B"};
    using Persisted::Persisted;

    /// A node in the feature's fragment; an empty path makes no host reference, and keeps only the uuids.
    static Zo::StrongRef<DcVolFieldGeomRefDesc> make(const Zo::StrongRef<Za::DesignCapture::DcFeature>& feature,
                                                     const Zo::ObjectPath& contextPath, const GeomRefDesc& desc);
    /// Takes the node and its reference out of the fragment; the reference is null afterwards.
    static void removeGeomRefDesc(Zo::StrongRef<DcVolFieldGeomRefDesc>& node);
    /// Appends the nodes that are there; a description node lists its geometry this way.
    static void appendPresent(const std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& nodes,
                              std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out);
    /// Makes each node an input, together with what the node itself depends on.
    static void addAsInputs(Za::DesignCapture::DcDependencies& dependencies,
                            const std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& nodes);

    /// Writes the reference's current path, unless it no longer resolves, and the uuids into `desc`.
    void getData(GeomRefDesc& desc) const;
    void updateData(const Zo::StrongRef<Za::DesignCapture::DcFeature>& feature, const Zo::ObjectPath& contextPath,
                    const GeomRefDesc& desc);
    void destroyData();

    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit DcVolFieldGeomRefDesc(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}

    void makeModelDataRef(const Zo::StrongRef<Za::DesignCapture::DcFeature>& feature, const Zo::ObjectPath& contextPath,
                          const Zo::ObjectPath& target);
    Zo::ObjectPath resolveObjectPath() const;

    Zo::StrongRef<Za::ET::ModelDataRef> m_reference;
    std::string m_uuid;
    /// The mesh body's uuid of a referenced face group, which outlives the group's id; empty for anything else.
    std::string m_faceGroupUuid;
    std::string m_transformUuid;
};

} // namespace ZaVF::DesignCapture
