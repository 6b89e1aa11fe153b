/// The host's feature for a mesh body inserted into a parametric design: it holds the body, takes it out of the
/// design when rolled back and puts the same body back when rolled forward or computed.
#pragma once

#include "Platform/Host/Timeline/DcFeature.h"

namespace ZaMesh::MREP {
class MeshBody;
}

namespace Za::DesignCapture {

class DcMeshBodyBaseFeature final : public Zo::Persisted<DcMeshBodyBaseFeature, DcFeature> {
public:
    static constexpr TypeInfo kType{.name = "Za::DesignCapture::DcMeshBodyBaseFeature",
                                    .guid = "5E93B1C4-2D7A-4F08-A6E5-91C3D04B7F22"};
    using Persisted::Persisted;

    /// A feature in the fragment for a body that lies in its component's mesh bodies; it joins the timeline as the
    /// features of a request do.
    static Zo::StrongRef<DcMeshBodyBaseFeature> make(DcDesignFragment& fragment, ZaMesh::MREP::MeshBody& body);

    ZaMesh::MREP::MeshBody* body() const;

    void compute(Zo::Status& status) override;
    void roll(Zo::Status& status, DcServer::DcRollContext& context) override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit DcMeshBodyBaseFeature(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}
    /// Puts the body into, or takes it out of, the group that held it when it was inserted.
    void place(bool inDesign, Zo::Status& status);

    Zo::StrongRef<Zo::Entity> m_body;
    Zo::PassiveRef<Zo::Entity> m_meshBodies;
};

} // namespace Za::DesignCapture
