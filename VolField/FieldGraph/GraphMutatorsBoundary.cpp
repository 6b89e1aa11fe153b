// The edits of a model's boundary side: the boundary channel, the nodes that read the boundary body, and the bounds.
#include "Platform/Geometry/RkGeMatrix3d.h"
#include "VolField/FieldGraph/GraphMutators.h"

namespace ZaVF::GraphMutators {

bool updateBoundaryTransform(OruModelContext& context, const Zo::ObjectPath& boundaryBody,
                             const RkGeMatrix3d& transform) {
    if (!context.isValid())
        return false;
    Zo::BBox box = boundaryBodyBBox(context, boundaryBody);
    orusdk::OruUuid transformRef;
    if (!transform.isEqualTo(RkGeMatrix3d::kIdentity)) {
        box = box.transformedBy(transform);
        transformRef = context.refStore->ensureRefFromTransformMatrix(transform);
    }
    context.volume->set_bounds(oruBoxOf(box));

    const orusdk::OruUuid bodyRef = context.refStore->ensureRefFromObjectPath(boundaryBody, boundaryBodyRefKey);
    if (bodyRef.is_nil())
        return false;
    const std::shared_ptr<orusdk::FieldGraph> graph = context.volume->get_graph();
    bool repointed = false;
    for (orusdk::Node* node : graph ? graph->get_nodes() : std::vector<orusdk::Node*>{}) {
        const auto* geometry = std::get_if<orusdk::OruUuid>(&node->node_properties().get("geometry"));
        if (!geometry || *geometry != bodyRef)
            continue;
        // Setting the same geometry again makes the node read the body afresh under its new transform.
        node->node_properties().set("geometry", bodyRef);
        node->node_properties().set("source tfm ref", transformRef);
        repointed = true;
    }
    return repointed;
}

} // namespace ZaVF::GraphMutators
