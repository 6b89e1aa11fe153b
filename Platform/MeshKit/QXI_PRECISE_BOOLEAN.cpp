/*
 * Runs one boolean from operand check to finished mesh. The targets set beforehand are checked,
 * cut by the chosen algorithm into a double-precision raw mesh, narrowed to float and handed to
 * the context. A failure or cancel at a step returns early, leaving the result null and the stage
 * times empty.
 */
#include "Platform/MeshKit/QXI_PRECISE_BOOLEAN.h"

#include "Platform/MeshKit/Private/BooleanParts.h"

namespace HBQ {

// Keeps only the pointers, so both meshes must outlive the compute that follows; a null argument
// leaves the earlier targets in place.
OUTCOME QXI_PRECISE_BOOLEAN::set_targets(const MESH* a, const MESH* b) {
    if (!a || !b)
        return {OUTCOME::invalidInput, "The boolean needs two meshes."};
    m_a = a;
    m_b = b;
    return {};
}

OUTCOME QXI_PRECISE_BOOLEAN::compute(e_boolean_type type, MESH*& result, PROGRESS_MONITOR* monitor) {
    result = nullptr;
    m_stageSeconds.clear();
    StageClock clock;
    if (!m_a || !m_b)
        return {OUTCOME::invalidInput, "The boolean has no targets."};
    for (const auto& [mesh, name] : {std::pair{m_a, "first"}, std::pair{m_b, "second"}})
        if (const auto why = whyNotAnOperand(*mesh))
            return {OUTCOME::invalidInput, std::string("The ") + name + " operand " + *why};
    clock.lap("check operands");

    RawMesh raw;
    const PROGRESS_SPAN progress(monitor, 0.0, 0.95);
    // What the cut leaves behind is freed while its result is narrowed, and before the boolean returns.
    struct Freeing {
        tbb::task_group tasks;
        ~Freeing() { tasks.wait(); }
    } freeing;
    OUTCOME outcome;
    try {
        outcome = m_algorithm == CUT_BAND ? cutBand(*m_a, *m_b, type, m_tileFaces, progress, raw, clock, freeing.tasks)
                                          : corefineAll(*m_a, *m_b, type, progress, raw);
    } catch (const Canceled&) {
        return {OUTCOME::canceled, "The boolean was canceled."};
    }
    if (!outcome.ok())
        return outcome;
    // Only cutBand is given the clock, so the other algorithm is timed here as one stage.
    if (m_algorithm != CUT_BAND)
        clock.lap("corefine all");
    if (progress.update(1.0))
        return {OUTCOME::canceled, "The boolean was canceled."};
    MESH narrowed = narrowToFloat(std::move(raw));
    // Reports 0.95 again, because narrowing takes no monitor and a cancel during it is first heard
    // here.
    if (progress.update(1.0))
        return {OUTCOME::canceled, "The boolean was canceled."};
    clock.lap("narrow to float");
    freeing.tasks.wait();
    clock.lap("free what the cut left");
    result = m_context.add(std::move(narrowed));
    m_stageSeconds = clock.take();
    // The answer is ignored: the result is already handed over.
    PROGRESS_SPAN(monitor, 0.0, 1.0).update(1.0);
    return {};
}

} // namespace HBQ
