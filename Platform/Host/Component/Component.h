/// A component that holds geometry: solid bodies and mesh bodies.
#pragma once

#include "Platform/Host/Component/ComponentBase.h"

namespace Zo::BREP {
class Bodies;
}
namespace Zo::CommonData {
class CommonBaseGroupEntity;
}

namespace Zo::Comp {

class Component : public Persisted<Component, ComponentBase> {
public:
    static constexpr TypeInfo kType{
        .name = "Zo::Comp::Component", .guid = "4C6A2E91-D3B7-4F05-8A1C-7B2E9D5F0C48", .isAbstract = true};
    using Persisted::Persisted;

    /// The solid bodies, always there.
    BREP::Bodies* bodies() const;
    /// The group of the mesh bodies, always there: a mesh body's component is its group's parent.
    CommonData::CommonBaseGroupEntity* meshBodies() const;
    /// The group of construction geometry, always there: work points, sketches and curves.
    CommonData::CommonBaseGroupEntity* constructionGeometry() const;

    void initializeMemberSet(unsigned version, MemberSet* set);

protected:
    explicit Component(Segment* segment) : Persisted(segment) {}
    void makeCollections() override;

private:
    StrongRef<BREP::Bodies> m_bodies;
    StrongRef<CommonData::CommonBaseGroupEntity> m_meshBodies;
    StrongRef<CommonData::CommonBaseGroupEntity> m_constructionGeometry;
};

} // namespace Zo::Comp
