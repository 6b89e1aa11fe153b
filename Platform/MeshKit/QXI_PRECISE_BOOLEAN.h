/// The exact boolean of two closed meshes.
#pragma once

#include "Platform/MeshKit/CONTEXT.h"
#include "Platform/MeshKit/OUTCOME.h"
#include "Platform/MeshKit/PROGRESS_MONITOR.h"

#include <string>
#include <utility>
#include <vector>

namespace HBQ {

class QXI_PRECISE_BOOLEAN {
public:
    enum e_boolean_type { UNITE = 0, SUBTRACT = 1, INTERSECT = 2 };
    enum e_algorithm {
        /// Corefines the whole meshes. Slow, and the second try where the band cannot be cut.
        COREFINE_ALL = 0,
        /// Cuts only the band of triangles that touch the other surface, and classifies each remaining piece with
        /// one inside test. Most of a lattice is far from the body's surface, which is why this is fast.
        CUT_BAND = 2,
    };

    explicit QXI_PRECISE_BOOLEAN(CONTEXT& context) : m_context(context) {}

    void set_algorithm(e_algorithm algorithm) { m_algorithm = algorithm; }
    /// About how many of the band's triangles each corefinement takes where a cluster of the band has at least twice
    /// as many: such clusters are cut exactly into tiles by planes, each with an even share of the work, and the tiles
    /// are corefined side by side with the other clusters. With 0 every cluster is corefined whole.
    void set_tile_faces(std::size_t faces) { m_tileFaces = faces; }
    OUTCOME set_targets(const MESH* a, const MESH* b);

    /// A new mesh of the context. It keeps the face groups and colours of both operands, and is closed and manifold
    /// also after narrowing to `float`. Operands that are open, degenerate where they meet, or that intersect
    /// themselves there give a failed outcome, as does a cancel; never a hang.
    OUTCOME compute(e_boolean_type type, MESH*& result, PROGRESS_MONITOR* monitor);

    /// The wall-clock seconds of each stage of the last compute, in the order they ran: for measuring, not for logic.
    const std::vector<std::pair<std::string, double>>& get_stage_seconds() const { return m_stageSeconds; }

private:
    CONTEXT& m_context;
    e_algorithm m_algorithm = CUT_BAND;
    std::size_t m_tileFaces = 4000;
    const MESH* m_a = nullptr;
    const MESH* m_b = nullptr;
    std::vector<std::pair<std::string, double>> m_stageSeconds;
};

} // namespace HBQ
