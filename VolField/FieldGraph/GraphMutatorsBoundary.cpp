// The edits of a model's boundary side: the boundary channel, the nodes that read the boundary body, and the bounds.
#include "Platform/Geometry/RkGeMatrix3d.h"
#include "VolField/FieldGraph/NodeRecipe.h"

#include <charconv>

namespace ZaVF::GraphMutators {
namespace {

namespace Kind = FieldNodeCatalogue;
using Channel = orusdk::ChannelDescriptor;

/// The offset in fixed notation with six decimals, as printf's "%f" gives it in the C locale. The text goes into a
/// formula, so it must not take a decimal comma from the user's locale.
std::string fixedSixDecimals(double value) {
    char digits[400]; // more than the longest double in fixed notation, with its sign, point and six decimals
    return {digits, std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6).ptr};
}

/// The distances to textured faces: those that feed a falloff whose base density is 0, as the texture's own does.
/// A clearance's falloff rises to its base away from its geometry, so its distance is not among them.
bool collectTextureDistances(OruModelContext& context, const std::shared_ptr<orusdk::FieldGraph>& graph,
                             orusdk::Node* voltexDensity, std::vector<orusdk::Node*>& distances) {
    for (orusdk::Node* source : collectSourceNodes(context, graph, voltexDensity)) {
        if (!isOfKind(*source, Kind::ReferencedGeometrySDF))
            continue;
        const auto [read, connectors] = graph->get_connectors_for_node(source->get_uuid());
        if (!read.ok())
            return false;
        for (const orusdk::Connector& connector : connectors) {
            const orusdk::Node* fed = graph->get_node(connector.to_node);
            if (!fed || !isOfKind(*fed, Kind::FalloffMapping))
                continue;
            const auto* base = std::get_if<double>(&fed->node_properties().get("base density"));
            if (!base || *base == 0.0)
                distances.push_back(source);
        }
    }
    return true;
}

} // namespace

bool createCustomBase(OruModelContext& context, Zo::ObjectPath boundaryBody) {
    if (!context.isValid())
        return false;
    const Zo::BBox box = boundaryBodyBBox(context, boundaryBody);
    GeomRefDesc body(boundaryBody, "", "");
    if (!addBoundarySDF(context, context.volume->get_graph(), body))
        return false;
    context.volume->set_lattice_enabled(false);
    context.volume->set_voltex_enabled(false);
    context.volume->set_bounds(oruBoxOf(box));
    return true;
}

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

bool offsetBoundarySDF(OruModelContext& context, double offset) {
    if (!context.isValid())
        return false;
    const orusdk::OruBBox<double> bounds = context.volume->get_bounds();
    const oru::Vec3d grow{offset, offset, offset};
    context.volume->set_bounds({bounds.minP() - grow, bounds.maxP() + grow});

    const std::shared_ptr<orusdk::FieldGraph> graph = context.volume->get_graph();
    orusdk::Node* boundary = graph ? graph->get_channel(Channel::boundary_sdf()) : nullptr;
    if (!boundary)
        return false;
    if (hasVoltexDensityInput(context) && !addTextureTermToBoundarySDF(context, graph, offset))
        return false;
    const auto constant = addNode(context, *graph, Kind::ConstantScalar, {{"value", offset}}, NodeOrder::AddThenSet);
    return constant && insertBinaryOperator(context, graph, "subtract", constant, boundary);
}

bool addTextureTermToBoundarySDF(OruModelContext& context, std::shared_ptr<orusdk::FieldGraph> graph, double offset) {
    orusdk::Node* voltexDensity = graph ? graph->get_channel(Channel::voltex_density()) : nullptr;
    orusdk::Node* boundary = graph ? graph->get_channel(Channel::boundary_sdf()) : nullptr;
    std::vector<orusdk::Node*> distances;
    if (!voltexDensity || !boundary || !collectTextureDistances(context, graph, voltexDensity, distances))
        return false;
    // Without a distance to textured faces there is nowhere to keep the boundary in place: it is offset everywhere.
    if (distances.empty())
        return true;

    // The farthest of the distances: the term holds only where the point is near all the textured faces.
    const orusdk::Node* farthest = distances.front();
    std::shared_ptr<orusdk::Node> join;
    for (auto next = distances.begin() + 1; next != distances.end(); ++next) {
        join = addNode(context, *graph, Kind::BinaryOperatorScalar, {{"op", "maximum"}});
        if (!join || !addConnector(*graph, *farthest, *join, 0, 0).ok() ||
            !addConnector(*graph, **next, *join, 0, 1).ok())
            return false;
        farthest = join.get();
    }
    // Within the offset of the textured faces the term takes the push back: the boundary stays on those faces, so that
    // the texture carved into them is not lifted out of the body and cut off by the boolean with it.
    const std::string v = fixedSixDecimals(offset);
    const auto term =
        addNode(context, *graph, Kind::FunctionScalarToScalar, {{"function", "select(x," + v + "," + v + "-x,0)"}});
    return term && chain(*graph, {farthest, term.get()}) && insertBinaryOperator(context, graph, "add", term, boundary);
}

} // namespace ZaVF::GraphMutators
