/// A compiled field. It is immutable and keeps its references alive, so any thread may evaluate it.
#pragma once

#include "Platform/Kernel/Values/BoxWithGrid.h"
#include "Platform/Kernel/Values/OruInterval.h"
#include "Platform/Kernel/Values/Outcome.h"

#include <memory>
#include <span>
#include <vector>

namespace orusdk {

struct Tape;

/// How a surface extraction reads a scalar field: the side of `level` that each point lies on, and the value itself
/// only at a point that has some point within `reach` on the other side. Elsewhere any value on its side will do.
struct LevelReach {
    double level = 0;
    double reach = 0;
};

/// Arithmetic is in single precision.
class Evaluator {
public:
    explicit Evaluator(Tape tape);

    /// 1 for a scalar, 3 for a vector, 4 for a colour.
    std::size_t components() const;

    /// Writes `components()` values for each point, on the calling thread.
    void evaluate(std::span<const oru::Vec3f> points, std::span<float> values) const;
    /// The same for a scalar field whose values are read as `read` says. A costly value that reaches the output only
    /// through maxima and added constants, and that changes no faster than the point moves, is spared where it lies
    /// too far above the level to matter: the output lies above the level throughout the reach either way.
    void evaluate(std::span<const oru::Vec3f> points, std::span<float> values, const LevelReach& read) const;

    /// The components that the field lacks are 0. For many points, `evaluate` is far quicker.
    oru::Vec4d evaluate_4d(const oru::Vec3d& point) const;

    /// Bounds one component over the box by interval arithmetic. It may be wider than the values, never narrower.
    OruInterval<1> evaluate_interval(const OruBBox<double>& box, std::size_t component = 0) const;

    /// The same for a scalar field that is read as `read` says: where a costly value that the output can only
    /// exceed keeps the output above the level, its bounds may be looser, the output's among them.
    OruInterval<1> evaluate_interval(const OruBBox<double>& box, const LevelReach& read) const;

    /// Bounds every slot of the tape over the box, as `evaluate_interval` bounds the components.
    std::vector<OruInterval<1>> intervals(const OruBBox<double>& box) const;
    std::vector<OruInterval<1>> intervals(const OruBBox<double>& box, const LevelReach& read) const;

    /// `components()` values for each point of the grid, in its order, worked out in parallel.
    Result<std::vector<float>> sample(const BoxWithGrid& grid) const;

    /// Whether both are sure to give the same values. A field that reads a client's callback never is.
    bool is_same_field(const Evaluator& other) const;

    const Tape& tape() const;

private:
    void evaluate(std::span<const oru::Vec3f> points, std::span<float> values, const LevelReach* read) const;

    struct Program;
    std::shared_ptr<const Program> m_program;
};

/// Null stands for no field.
using FieldRef = std::shared_ptr<Evaluator>;

} // namespace orusdk
