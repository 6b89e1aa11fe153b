/// Finds defects of a mesh, and repairs them.
#pragma once

#include "Platform/MeshKit/MESH.h"
#include "Platform/MeshKit/OUTCOME.h"

#include <vector>

namespace HBQ {

class QXI_INSPECT {
public:
    enum Defect { SMALL_COMPONENT = 2 };

    OUTCOME set_defect_types_to_find(const std::vector<int>& defects);
    /// A shell that encloses less than this share of the mesh's volume is small. The cavities of a shell that stays
    /// are kept, however small; those of a shell that goes, go with it.
    OUTCOME set_relative_small_component_threshold(float share);
    OUTCOME set_target(MESH* mesh);
    OUTCOME repair();

private:
    MESH* m_mesh = nullptr;
    float m_share = 0;
    bool m_smallComponents = false;
};

} // namespace HBQ
