/// Reduces the selected triangles by collapsing edges, keeping face-group borders.
#pragma once

#include "Platform/MeshKit/OUTCOME.h"
#include "Platform/MeshKit/PROGRESS_MONITOR.h"
#include "Platform/MeshKit/SELECTION.h"

namespace HBQ {

class QXI_REDUCE {
public:
    enum Type { EDGE_COLLAPSE = 1 };
    enum GoalType { PROPORTION = 0 };

    OUTCOME set_selection(const SELECTION& selection);
    OUTCOME set_type(int type) { return check(type == EDGE_COLLAPSE, "type"); }
    OUTCOME set_goal_type(int type) { return check(type == PROPORTION, "goal type"); }
    /// The share of the selected triangles to keep.
    OUTCOME set_goal_proportion(float proportion) {
        return m_proportion = proportion, check(proportion > 0 && proportion <= 1, "proportion");
    }
    /// No collapse may leave a triangle longer than this many times its height.
    OUTCOME set_max_aspect_ratio(float ratio) { return m_aspect = ratio, check(ratio >= 1, "aspect ratio"); }
    /// No collapse may turn a triangle's normal by more than this, in radians.
    OUTCOME set_max_normal_deviation(float radians) {
        return m_deviation = radians, check(radians > 0, "normal deviation");
    }
    OUTCOME compute(PROGRESS_MONITOR* monitor = nullptr);

private:
    static OUTCOME check(bool valid, const char* what) {
        return valid ? OUTCOME() : OUTCOME(OUTCOME::invalidInput, std::string("Unsupported ") + what + ".");
    }
    MESH* m_mesh = nullptr;
    std::vector<std::uint32_t> m_triangles;
    float m_proportion = 0.5f, m_aspect = 4.0f, m_deviation = 0.15f;
};

} // namespace HBQ
