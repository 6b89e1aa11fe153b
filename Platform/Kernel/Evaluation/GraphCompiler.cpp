/*
 * Compiles node graphs into the instructions of a tape, from which an evaluator is made. A channel
 * is followed back to the nodes that feed it, each node is handed to the compiler registered for
 * its kind, and the resulting slots are kept for the nodes downstream. A volume combines several
 * channels of its space graph with shapes from its cell graph, read at a point folded into one
 * cell, into a single scalar that is negative inside. Formulas go onto the same tape term by term.
 * Problems are thrown as failures and leave through the result of the compile functions.
 */
#include "Platform/Kernel/Evaluation/Formula.h"
#include "Platform/Kernel/Evaluation/NodeCompilers.h"
#include "Platform/Kernel/Evaluation/TapeCompiler.h"
#include "Platform/Kernel/Graph/Context.h"
#include "Platform/Kernel/Values/Failure.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace orusdk {
namespace {

/// Compiles the nodes of one graph over one point, each node once.
class GraphCompiler {
public:
    GraphCompiler(TapeBuilder& tape, const FieldGraph& graph, const Value& point)
        : m_tape(tape), m_graph(graph), m_point(point) {}

    bool isFed(const ChannelDescriptor& channel) const { return m_graph.is_channel_fed(channel); }

    // The channel's own node is not compiled; its value is whatever reaches its first input. Later
    // calls on the same object reuse the nodes compiled so far.
    Value channel(const ChannelDescriptor& channel) {
        const Node* node = m_graph.get_channel(channel);
        if (!node || !m_graph.is_channel_fed(channel))
            throw Failure("The channel " + std::string(channel.name) + " is not fed.");
        return inputValue(*node, 0);
    }

private:
    /// Depth first without recursion, so that a long chain of nodes cannot exhaust the stack.
    Value inputValue(const Node& target, int input) {
        const auto connector = m_graph.get_connector_to(target.get_uuid(), input);
        if (!connector)
            return unconnected(target, input);
        // A node stays on the stack until everything that feeds it is done, then it is compiled
        // and popped. The loop relies on a graph without cycles, since a cycle would keep pushing
        // nodes.
        std::vector<const Node*> pending{m_graph.get_node(connector->from_node)};
        while (!pending.empty()) {
            const Node* node = pending.back();
            // A node that feeds two others can be pushed twice before it is compiled; the second
            // copy is dropped here, so its instructions are not written again.
            if (m_done.contains(node->get_uuid())) {
                pending.pop_back();
                continue;
            }
            bool ready = true;
            for (std::size_t i = 0; i < node->get_description().inputs.size(); ++i) {
                const auto feeder = m_graph.get_connector_to(node->get_uuid(), int(i));
                if (feeder && !m_done.contains(feeder->from_node)) {
                    pending.push_back(m_graph.get_node(feeder->from_node));
                    ready = false;
                }
            }
            if (ready) {
                pending.pop_back();
                m_done[node->get_uuid()] = compile(*node);
            }
        }
        return m_done.at(connector->from_node).at(connector->from_output);
    }

    // An unconnected coordinate input reads the point of this compiler, which is how the same cell
    // graph can be compiled over a folded point. Optional inputs become constants, and any other
    // role is an error.
    Value unconnected(const Node& node, int input) {
        const Pin& pin = node.get_description().inputs[input];
        switch (pin.role) {
        case PinRole::Coordinate: return m_point;
        case PinRole::OptionalInput: {
            Value value{{}, std::size_t(pin.type)};
            for (std::size_t i = 0; i < value.size; ++i)
                value.slots[i] = m_tape.constant(pin.default_value[i]);
            return value;
        }
        default:
            throw Failure("The input \"" + pin.name + "\" of a node " + node.get_description().type_info.name +
                          " is not connected.");
        }
    }

    // Expects every node that feeds this one to be in `m_done` already, which the loop in
    // `inputValue` sees to.
    std::vector<Value> compile(const Node& node) {
        const NodeCompile compileKind = findNodeCompiler(node.get_description().type_info.name);
        if (!compileKind)
            throw Failure("A channel's node cannot feed another node.");
        NodeCompilation compilation{node, {}, m_tape, m_graph.get_context()};
        // Inputs are added in pin order, connected or not, so a node compiler can find them by the
        // index of the pin.
        for (std::size_t i = 0; i < node.get_description().inputs.size(); ++i) {
            const auto connector = m_graph.get_connector_to(node.get_uuid(), int(i));
            compilation.inputs.push_back(connector ? m_done.at(connector->from_node).at(connector->from_output)
                                                   : unconnected(node, int(i)));
        }
        return compileKind(compilation);
    }

    TapeBuilder& m_tape;
    const FieldGraph& m_graph;
    Value m_point;
    // One value for each output of a compiled node. The slots depend on `m_point`, so another
    // point needs another compiler.
    std::unordered_map<OruUuid, std::vector<Value>> m_done;
};

/// The exact distance to the box, negative inside.
Slot boxDistance(TapeBuilder& tape, const Value& point, const OruBBox<double>& box) {
    // For a box from 0 to 10 on each axis, the centre and the half size are 5. The point (13, 14,
    // 5) gives q = (3, 4, -5), so the outside part is 5 and the inside part 0. The point (5, 5, 9)
    // gives q = (-5, -5, -1), so only the inside part counts, and the distance is -1.
    const oru::Vec3d centre = (box.minP() + box.maxP()) * 0.5;
    const oru::Vec3d half = box.extents() * 0.5;
    const Value q = tape.sub(tape.map(tape.sub(point, tape.constants(centre)), Op::Abs), tape.constants(half));
    const Slot zero = tape.constant(0);
    const Value outside = Value::vector(tape.max(q[0], zero), tape.max(q[1], zero), tape.max(q[2], zero));
    const Slot inside = tape.min(tape.max(q[0], tape.max(q[1], q[2])), zero);
    return tape.add(tape.length(outside), inside);
}

// Each call has a builder of its own. The outcome is checked before the evaluator is passed on, so
// a failed build returns no field.
template <class Build>
Result<FieldRef> compileWith(Build&& build) {
    auto [outcome, tape] = attempt([&] {
        TapeBuilder builder;
        const Value value = build(builder);
        return std::make_shared<Evaluator>(builder.finish(value));
    });
    if (!outcome.ok())
        return {outcome};
    return {Outcome(), std::move(tape)};
}

} // namespace

// The length of a matrix column says how many cells one step along that axis crosses, so its
// inverse is the cell's size there. Column lengths of 0.1, 0.2 and 0.5 give 10, 5 and 2, and the
// smallest, 2, is returned. Without a plain transform, or with no column of positive length, the
// size is 1.
double latticeCellSize(const FieldGraph& graph) {
    const auto matrix = graph.check_if_channel_is_transform(ChannelDescriptor::lattice_cellmapping());
    if (!matrix)
        return 1;
    double size = std::numeric_limits<double>::infinity();
    for (int c = 0; c < 3; ++c) {
        const double column = std::hypot((*matrix)[c], (*matrix)[4 + c], (*matrix)[8 + c]);
        // A column of length zero means that the mapping ignores this axis; it is skipped to avoid
        // a division by zero.
        if (column > 0)
            size = std::min(size, 1 / column);
    }
    return std::isfinite(size) ? size : 1;
}

Result<FieldRef> compileChannel(const FieldGraph& graph, const ChannelDescriptor& channel) {
    return compileWith([&](TapeBuilder& tape) { return GraphCompiler(tape, graph, tape.point()).channel(channel); });
}

// The order matters: the voltex term shifts the boundary first, and the lattice is then cut by the
// shifted boundary.
Result<FieldRef> compileVolumeField(const OruVolume& volume) {
    using C = ChannelDescriptor;
    return compileWith([&](TapeBuilder& tape) {
        const Value point = tape.point();
        // One compiler serves all channels of the space graph, so nodes that they share are
        // compiled once.
        GraphCompiler space(tape, *volume.get_graph(), point);
        const FieldGraph& cells = *volume.get_cellgraph();

        Slot surface = 0;
        if (space.isFed(C::boundary_sdf())) {
            surface = space.channel(C::boundary_sdf())[0];
        } else {
            if (!volume.get_bounds().isValid())
                throw Failure("The volume has neither a boundary nor bounds.");
            surface = boxDistance(tape, point, volume.get_bounds());
        }

        // Taking the fraction of the mapped point repeats the cell: 2.3 and 5.3 both read the
        // shape at 0.3. A new compiler is needed for each call because the point differs between
        // mappings. An unfed mapping leaves the point as it is.
        const auto cellValue = [&](const C& mapping, const C& shape) {
            const Value mapped = space.isFed(mapping) ? space.channel(mapping) : point;
            return GraphCompiler(tape, cells, tape.fraction(mapped)).channel(shape)[0];
        };

        if (volume.voltex_enabled() && space.isFed(C::voltex_density()) &&
            cells.is_channel_fed(C::voltex_cellshape())) {
            const Slot density = space.channel(C::voltex_density())[0];
            // Negative is inside, so a positive product moves the surface inwards and a negative
            // one outwards.
            surface = tape.add(surface, tape.mul(density, cellValue(C::voltex_cellmapping(), C::voltex_cellshape())));
        }

        if (volume.lattice_enabled() && space.isFed(C::lattice_density()) &&
            cells.is_channel_fed(C::lattice_cellshape())) {
            const Slot density = space.channel(C::lattice_density())[0];
            const Slot shape = cellValue(C::lattice_cellmapping(), C::lattice_cellshape());
            // Half the cell size turns the unitless difference into a length. With a cell size of
            // 10, a density of 0.3 and a shape of 0.9, the lattice value is (1 - 0.3 - 0.9) * 5 =
            // -1, which is solid.
            const double scale = 0.5 * latticeCellSize(*volume.get_graph());
            const Slot one = tape.constant(1);
            // Solid where the shape exceeds 1 - density, as a distance of about the right scale.
            const Slot lattice = tape.mul(tape.sub(tape.sub(one, density), shape), tape.constant(scale));
            // A density of 1 or more fills the cell without pinholes; 0 or less leaves it empty.
            const Slot full = tape.op(Op::Select, density, one, lattice, tape.constant(-scale));
            const Slot clipped = tape.op(Op::Select, tape.constant(0), density, full, tape.constant(scale));
            // The larger of two signed values is negative only where both are, so this keeps the
            // part of the lattice that lies within the boundary.
            surface = tape.max(surface, clipped);
        }
        return Value::scalar(surface);
    });
}

// `values` must hold a slot for each letter of `variables`, in the same order. One slot is added
// for every term, so a term's index is also the index of its slot, and the last one is the result.
Slot compileFormula(TapeBuilder& tape, const std::string& text, std::string_view variables,
                    std::span<const Slot> values) {
    const auto [parsed, formula] = Formula::parse(text, variables);
    require(parsed);
    std::vector<Slot> slots;
    for (const Formula::Term& term : formula.terms) {
        using K = Formula::Term::Kind;
        using F = FormulaFunction;
        if (term.kind == K::Number) {
            slots.push_back(tape.constant(term.number));
            continue;
        }
        if (term.kind == K::Variable) {
            slots.push_back(values[term.variable]);
            continue;
        }
        const auto arg = [&](std::size_t i) { return slots[term.arguments[i]]; };
        const auto fold = [&](Op op) {
            Slot result = arg(0);
            for (std::size_t i = 1; i < term.arguments.size(); ++i)
                result = tape.op(op, result, arg(i));
            return result;
        };
        // `Power`, `Norm` and `Select` have branches of their own below. A new function needs
        // either a branch or an entry here, because the lookup's result is used without a check.
        static constexpr std::pair<F, Op> kDirect[] = {
            {F::Add, Op::Add},       {F::Subtract, Op::Subtract}, {F::Multiply, Op::Multiply}, {F::Divide, Op::Divide},
            {F::Negate, Op::Negate}, {F::Sin, Op::Sin},           {F::Cos, Op::Cos},           {F::Tan, Op::Tan},
            {F::Asin, Op::Asin},     {F::Acos, Op::Acos},         {F::Atan, Op::Atan},         {F::Atan2, Op::Atan2},
            {F::Sqrt, Op::Sqrt},     {F::Abs, Op::Abs},           {F::Exp, Op::Exp},           {F::Log, Op::Log},
            {F::Floor, Op::Floor},   {F::Ceil, Op::Ceil},         {F::Min, Op::Min},           {F::Max, Op::Max}};
        Slot result = 0;
        if (term.function == F::Norm) {
            // norm(3, 4) becomes the root of 9 + 16, which is 5. With one argument it is the
            // absolute value.
            Slot sum = tape.op(Op::Square, arg(0));
            for (std::size_t i = 1; i < term.arguments.size(); ++i)
                sum = tape.add(sum, tape.op(Op::Square, arg(i)));
            result = tape.op(Op::Sqrt, sum);
        } else if (term.function == F::Select) {
            result = tape.op(Op::Select, arg(0), arg(1), arg(2), arg(3));
        } else if (term.function == F::Power) {
            result = tape.op(Op::Power, arg(0), arg(1));
        } else {
            const auto* direct = std::ranges::find(kDirect, term.function, &std::pair<F, Op>::first);
            const bool variadic = term.function == F::Min || term.function == F::Max;
            // `Min` and `Max` take any number of arguments and are chained in pairs: min(a, b, c)
            // is min(min(a, b), c). For a function of one argument, the 0 only fills the place of
            // the second operand.
            result = variadic ? fold(direct->second)
                              : tape.op(direct->second, arg(0), term.arguments.size() > 1 ? arg(1) : 0);
        }
        slots.push_back(result);
    }
    return slots.back();
}

// The table is built on the first call and not changed afterwards. `emplace` keeps the first entry
// for a kind, so on a duplicate the arithmetic list wins over the native one, and that over the
// references. The keys are views, so the names must live as long as the table. An unknown kind
// gives null.
NodeCompile findNodeCompiler(std::string_view kind) {
    static const auto table = [] {
        std::unordered_map<std::string_view, NodeCompile> all;
        for (const auto part : {arithmeticNodeCompilers(), nativeNodeCompilers(), referenceNodeCompilers()})
            for (const NamedCompiler& entry : part)
                all.emplace(entry.kind, entry.compile);
        return all;
    }();
    const auto found = table.find(kind);
    return found == table.end() ? nullptr : found->second;
}

void NodeCompilation::fail(const std::string& what) const {
    throw Failure("A node " + node.get_description().type_info.name + " cannot be evaluated: " + what);
}

// Takes the value at the centre of the input box and widens it by the Lipschitz constant times
// half the diagonal, the farthest that any point of the box lies from the centre. Inputs of widths
// 6 and 8 give a half diagonal of sqrt(9 + 16) = 5, so a constant of 2 allows 10 either way.
// `lipschitz` must hold over the whole box, and `inputs` may be at most 8, the size of `centre`.
NativeOp::Bounds lipschitzBounds(std::size_t inputs, double lipschitz, std::function<double(const double*)> atPoint) {
    return [=](std::span<const Interval> in, std::span<Interval> out) {
        std::array<double, 8> centre{};
        double squared = 0;
        for (std::size_t k = 0; k < inputs; ++k) {
            // An unbounded input has no centre, so the output keeps the range that the caller put
            // there. The same happens below if the value at the centre is not finite.
            if (!std::isfinite(in[k].lower) || !std::isfinite(in[k].upper))
                return;
            centre[k] = 0.5 * (in[k].lower + in[k].upper);
            squared += 0.25 * (in[k].upper - in[k].lower) * (in[k].upper - in[k].lower);
        }
        const double value = atPoint(centre.data());
        const double reach = lipschitz * std::sqrt(squared);
        if (std::isfinite(value))
            out[0] = {value - reach, value + reach};
    };
}

// Gives every output the same range whatever the inputs are, so the limits must hold everywhere.
NativeOp::Bounds fixedBounds(double lower, double upper) {
    return [=](std::span<const Interval>, std::span<Interval> out) {
        for (Interval& range : out)
            range = {lower, upper};
    };
}

} // namespace orusdk
