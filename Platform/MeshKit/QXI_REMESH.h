/// Remeshes selected triangles towards one edge length, keeping face groups and colours.
#pragma once

#include "Platform/MeshKit/OUTCOME.h"
#include "Platform/MeshKit/PROGRESS_MONITOR.h"
#include "Platform/MeshKit/SELECTION.h"

namespace HBQ {

class QXI_REMESH {
public:
    enum Type { ISOTROPIC = 3 };
    enum BoundaryMode { KEEP_BOUNDARY = 1 };
    enum FaceGroupMode { KEEP_GROUP_BORDERS = 1 };

    /// The mesh is the selection's. Edges between face groups and the selection's border stay where they are.
    OUTCOME set_selection(const SELECTION& selection);
    OUTCOME set_type(int type) { return type == ISOTROPIC ? OUTCOME() : unsupported("type"); }
    OUTCOME set_target_edge_length(float length);
    OUTCOME set_boundary_mode(int mode) { return mode == KEEP_BOUNDARY ? OUTCOME() : unsupported("boundary mode"); }
    OUTCOME set_face_group_mode(int mode) { return mode == KEEP_GROUP_BORDERS ? OUTCOME() : unsupported("group mode"); }
    OUTCOME compute(PROGRESS_MONITOR* monitor = nullptr);

private:
    static OUTCOME unsupported(const char* what) {
        return {OUTCOME::invalidInput, std::string("Unsupported ") + what + "."};
    }
    MESH* m_mesh = nullptr;
    std::vector<std::uint32_t> m_triangles;
    float m_length = 0;
};

} // namespace HBQ
