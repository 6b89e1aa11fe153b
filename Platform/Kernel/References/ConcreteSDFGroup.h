/// Several distance fields as one: the least distance of its members, each under its own transform.
#pragma once

#include "Platform/Kernel/Graph/OruSdkObject.h"
#include "Platform/Kernel/References/ObservableReference.h"
#include "Platform/Kernel/Values/Outcome.h"

#include <vector>

namespace orusdk {

/// It keeps only its members' uuids, and finds them through its context whenever it is read.
class ConcreteSDFGroup final : public OruSdkObject, public ObservableReferenceSDF, private ISDFAccess {
public:
    struct Member {
        OruUuid geometry;
        OruUuid transform; ///< From the member's space into the group's; nil for the identity.
    };
    struct ResolvedMember {
        std::shared_ptr<ObservableReferenceSDF> geometry;
        oru::Mat4d toGroup;
        oru::Mat4d fromGroup;
    };

    using OruSdkObject::OruSdkObject;

    static const OruSdkTypeInfo& class_type_info();
    const OruSdkTypeInfo& get_type_info() const override { return class_type_info(); }
    const OruUuid& ref_uuid() const override { return get_uuid(); }

    /// While a member cannot be resolved, the bounds are invalid and the distance is not a number.
    ISDFAccess* geom() override { return this; }

    /// The transform may be null. A group cannot be a member.
    Outcome add_reference(const std::shared_ptr<ObservableReferenceSDF>& geometry,
                          const std::shared_ptr<ObservableReferenceTransform>& transform);
    void add_member(const Member& member) { m_members.push_back(member); }

    const std::vector<Member>& members() const { return m_members; }
    Result<std::vector<ResolvedMember>> resolve() const;

private:
    int dimensions() const override { return 3; }
    OruBBox<double> bounds() override;
    PointFunction getSDF(std::optional<OruInterval<1>> range) override;

    std::vector<Member> m_members;
};

} // namespace orusdk
