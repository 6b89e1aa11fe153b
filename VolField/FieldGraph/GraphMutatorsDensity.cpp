// Density that varies over a model: along a curve in place of the constant, and raised, lowered or cleared near
// referenced geometry by operators in front of a density channel.
#include "VolField/Description/DensityAlongCurveDesc.h"
#include "VolField/Description/DensityOffsetDesc.h"
#include "VolField/FieldGraph/NodeRecipe.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace ZaVF::GraphMutators {
namespace {

namespace Kind = FieldNodeCatalogue;
using Channel = orusdk::ChannelDescriptor;
using Mode = orusdk::InterpolationMode;

orusdk::OruUuid uuidOf(const std::string& text) {
    return orusdk::OruUuid::from_string(text);
}

/// The uuid of the transform that places the model's component, which a referenced field reads its point through.
/// Nil in a clone, whose parent path is empty: the point is then taken as it is.
orusdk::OruUuid modelPlacement(OruModelContext& context) {
    return context.refStore->ensureRefFromObjectPath(context.parentComponentPath, 0);
}

// Density along a curve.

/// The kernel's interpolation for each of the description's methods, by number. The two smooth ones are numbered
/// the other way round in designs.
constexpr Mode modeOfMethod[] = {Mode::Linear, Mode::Nearest, Mode::Smoothstep, Mode::Smootherstep};

Mode modeOf(std::int32_t method) {
    return method >= 0 && method < std::int32_t(std::size(modeOfMethod)) ? modeOfMethod[method] : Mode::Linear;
}

/// Density by normalised position along the curve. A point at a position that an earlier one holds is dropped.
orusdk::ControlPointMap<double> profileOf(const std::vector<CurvePoint>& points) {
    orusdk::ControlPointMap<double> profile;
    for (const CurvePoint& point : points)
        insertControlPoint(profile, point.position.value(), point.value.value(), modeOf(point.interpolationMethod));
    return profile;
}

// Density offsets.

/// One end of an offset's falloff.
enum class End { PeakDensity, Zero, One };

/// What an offset's operand does: the density channel that it acts on, the falloff's value at the geometry and away
/// from it, how the falloffs of the two reference kinds join, and the operator that puts the result in front of the
/// channel's former value.
struct OperandRule {
    Channel channel;
    End atGeometry;
    End away;
    const char* join;
    const char* apply;
};

/// By operand. A raise is a falloff that is high near its geometry, so the higher of two falloffs is the one near
/// its geometry. A lowering and a clearance are low there, so it is the lower one: joined by "maximum" a body and a
/// curve in one offset would cancel each other.
constexpr OperandRule operandRules[] = {
    /* Maximum */ {Channel::lattice_density(), End::PeakDensity, End::Zero, "maximum", "maximum"},
    /* Minimum */ {Channel::lattice_density(), End::PeakDensity, End::One, "minimum", "minimum"},
    /* TextureClearance */ {Channel::voltex_density(), End::Zero, End::PeakDensity, "minimum", "multiply"},
};
/// Any other operand builds as a raise does, and then has no operator to reach a channel with.
constexpr OperandRule unknownOperand{Channel::lattice_density(), End::PeakDensity, End::Zero, "maximum", nullptr};

const OperandRule& ruleOf(DensityOffsetDesc::Operand operand) {
    return operand >= 0 && operand < std::int32_t(std::size(operandRules)) ? operandRules[operand] : unknownOperand;
}

double valueOf(End end, double peakDensity) {
    switch (end) {
    case End::PeakDensity: return std::abs(peakDensity);
    case End::Zero: return 0.0;
    case End::One: return 1.0;
    }
    return 0.0;
}

/// A falloff of width 0 is a step, which a mesh reference's float distance may never get across: it blends over a
/// millionth instead.
constexpr double narrowestBlend = 1e-6;

/// The falloff of one offset, the same for each kind of its references.
struct Falloff {
    double peak;
    double base;
    double offset;
    double range;
};

/// The distance to the group's references of one kind, mapped through the falloff; null at the first refusal.
std::shared_ptr<orusdk::Node> addFalloff(OruModelContext& context, orusdk::FieldGraph& graph,
                                         const orusdk::ConcreteSDFGroup& group, RefKind kind, const Falloff& falloff) {
    if (group.get_uuid().is_nil())
        return nullptr;
    // The kind is the distance type: a whole body's distance is signed, while a curve or a part of a body has no
    // inside and its distance is unsigned.
    const auto distance = addNode(context, graph, Kind::ReferencedGeometrySDF,
                                  {{"geometry", group.get_uuid()},
                                   {"thin band limit", falloff.range + falloff.offset},
                                   {"distance type", int(kind)},
                                   {"target tfm ref", modelPlacement(context)}},
                                  NodeOrder::AddThenSet);
    const auto mapping = distance ? addNode(context, graph, Kind::FalloffMapping,
                                            {{"peak density", falloff.peak},
                                             {"base density", falloff.base},
                                             {"offset", falloff.offset},
                                             {"range", falloff.range}},
                                            NodeOrder::AddThenSet)
                                  : nullptr;
    return mapping && chain(graph, {distance.get(), mapping.get()}) ? mapping : nullptr;
}

} // namespace

bool addDensityAlongCurve(OruModelContext& context, DensityAlongCurveDesc& desc) {
    // The profile takes the constant's place, so there must be one to take it from.
    if (!hasLatticeDensityInput(context) || desc.getGeomRefs().empty())
        return false;
    const std::shared_ptr<orusdk::FieldGraph> graph = context.volume->get_graph();
    orusdk::FieldGraph& volume = *graph;
    const orusdk::Node* channel = volume.get_channel(Channel::lattice_density());

    GeomRefDesc& curve = desc.getGeomRefs().front();
    if (!ensureGeomRef(context, curve, 0))
        return false;
    // With both flags the curve answers the normalised parameter of the point nearest, from 0 at its start to 1.
    const auto along = addNode(context, volume, Kind::ReferencedCurveLength,
                               {{"curve", uuidOf(curve.getUuid())},
                                {"normalize", true},
                                {"use param", true},
                                {"source tfm ref", uuidOf(curve.getTransformUuid())},
                                {"target tfm ref", modelPlacement(context)}},
                               NodeOrder::AddThenSet);
    const auto profile = along
                             ? addNode(context, volume, Kind::ControlPointMapScalarToScalar,
                                       {{"control point map", profileOf(desc.getCurvePoints())}}, NodeOrder::AddThenSet)
                             : nullptr;
    if (!profile || !chain(volume, {along.get(), profile.get()}))
        return false;

    const auto [read, connectors] = volume.get_connectors_for_node(channel->get_uuid());
    if (!read.ok() || connectors.empty() || !volume.remove_node(connectors.front().from_node).ok())
        return false;
    return chain(volume, {profile.get(), channel});
}

bool addDensityOffset(OruModelContext& context, DensityOffsetDesc& desc) {
    if (!context.isValid() || !context.volume->get_graph())
        return false;
    const std::shared_ptr<orusdk::FieldGraph> graph = context.volume->get_graph();
    const OperandRule& rule = ruleOf(desc.getOperand());
    orusdk::Node* channel = graph->get_channel(rule.channel);
    if (!channel)
        return false;

    const double blend = desc.getBlendOffset().value();
    const double peakDensity = desc.getPeakDensity().value();
    const Falloff falloff{.peak = valueOf(rule.atGeometry, peakDensity),
                          .base = valueOf(rule.away, peakDensity),
                          .offset = desc.getBaseOffset().value(),
                          .range = blend == 0.0 ? narrowestBlend : blend};

    std::vector<std::shared_ptr<orusdk::Node>> falloffs;
    for (const RefKind kind : {WholeGeometry, PartialGeometry}) {
        std::shared_ptr<orusdk::ConcreteSDFGroup> group;
        if (!addGeomRefsToSDFGroup(context, desc.getGeomRefs(), group, kind))
            return false;
        // No reference of this kind.
        if (!group)
            continue;
        auto mapping = addFalloff(context, *graph, *group, kind, falloff);
        if (!mapping)
            return false;
        falloffs.push_back(std::move(mapping));
    }
    if (falloffs.empty())
        return false;

    std::shared_ptr<orusdk::Node> joined = falloffs.front();
    for (auto next = falloffs.begin() + 1; next != falloffs.end(); ++next) {
        const auto join = addNode(context, *graph, Kind::BinaryOperatorScalar, {{"op", std::string(rule.join)}});
        if (!join || !feed(*graph, {joined.get(), next->get()}, *join))
            return false;
        joined = join;
    }
    return rule.apply && insertBinaryOperator(context, graph, rule.apply, joined, channel);
}

} // namespace ZaVF::GraphMutators
