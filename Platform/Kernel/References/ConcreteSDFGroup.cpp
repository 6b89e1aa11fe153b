/*
 * Joins several distance fields into one by taking the least of their distances. Members are
 * stored as uuids, and both the bounds and the distance function start with resolve(), which turns
 * the uuids into live objects and matrices through the context. Bounds carry each member's box
 * forward into the group's space, whereas a query carries its point back into each member's space.
 * The distance function holds what it resolved, so its queries do not return to the context.
 */
#include "Platform/Kernel/References/ConcreteSDFGroup.h"

#include "Platform/Kernel/Graph/Context.h"

#include <limits>

namespace orusdk {

const OruSdkTypeInfo& ConcreteSDFGroup::class_type_info() {
    static const OruSdkTypeInfo info{"ConcreteSDFGroup", OruUuid::from_string("218695a6-c82c-4f58-a146-a79feb2adeb1")};
    return info;
}

Outcome ConcreteSDFGroup::add_reference(const std::shared_ptr<ObservableReferenceSDF>& geometry,
                                        const std::shared_ptr<ObservableReferenceTransform>& transform) {
    if (!geometry)
        return Outcome::failure("A group member needs geometry.");
    if (std::dynamic_pointer_cast<ConcreteSDFGroup>(geometry))
        return Outcome::failure("A group cannot be a member of a group.");
    m_members.push_back({geometry->ref_uuid(), transform ? transform->ref_uuid() : OruUuid()});
    return {};
}

Result<std::vector<ConcreteSDFGroup::ResolvedMember>> ConcreteSDFGroup::resolve() const {
    const Context* context = get_context();
    if (!context)
        return {Outcome::failure("The group's context is gone.")};
    std::vector<ResolvedMember> resolved;
    for (const Member& member : m_members) {
        // The cast gives null for an unknown uuid and for an object of another kind alike. The
        // test for a group is repeated here because add_member() stores uuids unchecked.
        auto geometry = std::dynamic_pointer_cast<ObservableReferenceSDF>(context->find_reference(member.geometry));
        if (!geometry || !geometry->geom() || std::dynamic_pointer_cast<ConcreteSDFGroup>(geometry))
            return {Outcome::failure("A group member " + member.geometry.to_string() + " is not a distance field.")};
        oru::Mat4d toGroup;
        if (!member.transform.is_nil()) {
            auto transform =
                std::dynamic_pointer_cast<ObservableReferenceTransform>(context->find_reference(member.transform));
            if (!transform)
                return {
                    Outcome::failure("A group member's transform " + member.transform.to_string() + " is not known.")};
            toGroup = transform->getTransformMatrix();
        }
        // Inverted once here rather than at each query. A singular matrix, such as a scale of
        // zero, has no way back and fails the whole group.
        const auto fromGroup = oru::inverse(toGroup);
        if (!fromGroup)
            return {Outcome::failure("A group member's transform is singular.")};
        resolved.push_back({std::move(geometry), toGroup, *fromGroup});
    }
    return {Outcome(), std::move(resolved)};
}

OruBBox<double> ConcreteSDFGroup::bounds() {
    const auto [outcome, members] = resolve();
    OruBBox<double> box;
    if (!outcome.ok())
        return box;
    for (const auto& member : members) {
        const OruBBox<double> own = member.geometry->geom()->bounds();
        // Skipping a member without valid bounds would leave a box that looks complete but is too
        // small.
        if (!own.isValid())
            return {};
        // The bits of the counter pick the corner: 5 is binary 101, so greatest x, least y,
        // greatest z. After a rotation any of the eight may lie outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const oru::Vec3d point{corner & 1 ? own.maxP().x : own.minP().x, corner & 2 ? own.maxP().y : own.minP().y,
                                   corner & 4 ? own.maxP().z : own.minP().z};
            box.extend(oru::transformPoint(member.toGroup, point));
        }
    }
    return box;
}

ISDFAccess::PointFunction ConcreteSDFGroup::getSDF(std::optional<OruInterval<1>> range) {
    const auto [outcome, members] = resolve();
    if (!outcome.ok())
        return [](const oru::Vec3d&) { return std::numeric_limits<double>::quiet_NaN(); };
    struct Part {
        PointFunction distance;
        oru::Mat4d fromGroup;
        // Shares ownership of the geometry, as the returned function outlives `members`.
        std::shared_ptr<ObservableReferenceSDF> keepAlive;
    };
    std::vector<Part> parts;
    for (const auto& member : members)
        parts.push_back({member.geometry->geom()->getSDF(range), member.fromGroup, member.geometry});
    return [parts = std::move(parts)](const oru::Vec3d& point) {
        // Without members the distance stays infinite everywhere.
        double least = std::numeric_limits<double>::infinity();
        for (const Part& part : parts)
            least = std::min(least, part.distance(oru::transformPoint(part.fromGroup, point)));
        return least;
    };
}

} // namespace orusdk
