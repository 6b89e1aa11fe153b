/// Internal to the kernel: how each kind of node writes itself into a tape.
#pragma once

#include "Platform/Kernel/Evaluation/TapeBuilder.h"
#include "Platform/Kernel/Graph/Node.h"
#include "Platform/Kernel/References/ObservableReference.h"

#include <string_view>

namespace orusdk {

/// What a kind sees while it is compiled: its node, the values at its inputs, and the tape.
struct NodeCompilation {
    const Node& node;
    std::vector<Value> inputs; ///< One for each input pin; an open coordinate pin holds the point.
    TapeBuilder& tape;
    Context* context; ///< Null once the graph's context is gone.

    template <class T>
    const T& property(std::string_view key) const {
        return std::get<T>(node.node_properties().get(key));
    }
    double number(std::string_view key) const { return property<double>(key); }
    oru::Vec3d vec3(std::string_view key) const { return property<oru::Vec3d>(key); }

    /// Throws `Failure` when the uuid names nothing, or something else than `T`. Nil gives null.
    template <class T>
    std::shared_ptr<T> reference(std::string_view key) const;

    [[noreturn]] void fail(const std::string& what) const;
};

/// Writes the node's outputs, one value for each output pin. Throws `Failure` for what it cannot compute.
using NodeCompile = std::vector<Value> (*)(NodeCompilation& node);

/// Null for a channel kind, which has no value of its own.
NodeCompile findNodeCompiler(std::string_view kind);

struct NamedCompiler {
    std::string_view kind;
    NodeCompile compile;
};
std::span<const NamedCompiler> arithmeticNodeCompilers();
std::span<const NamedCompiler> nativeNodeCompilers();
std::span<const NamedCompiler> referenceNodeCompilers();

/// The formula of a property, over the given values of its variables.
Slot compileFormula(TapeBuilder& tape, const std::string& text, std::string_view variables,
                    std::span<const Slot> values);

/// A native whose every lane runs `function(const double* in, double* out)`, in double precision.
template <class Function>
NativeOp::Batch perLane(std::size_t inputs, std::size_t outputs, Function function) {
    return [=](std::span<const float* const> in, std::span<float* const> out, std::size_t count) {
        std::array<double, 8> args{};
        std::array<double, 8> results{};
        for (std::size_t lane = 0; lane < count; ++lane) {
            for (std::size_t k = 0; k < inputs; ++k)
                args[k] = in[k][lane];
            function(args.data(), results.data());
            for (std::size_t k = 0; k < outputs; ++k)
                out[k][lane] = float(results[k]);
        }
    };
}

/// Bounds for a function that changes no faster than `lipschitz` times the distance moved: its value at the centre
/// of the inputs' box, give or take the box's half diagonal.
NativeOp::Bounds lipschitzBounds(std::size_t inputs, double lipschitz, std::function<double(const double*)> atPoint);

/// Bounds that hold whatever the inputs: each output between `lower` and `upper`.
NativeOp::Bounds fixedBounds(double lower, double upper);

} // namespace orusdk
