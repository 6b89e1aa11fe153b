/// Makes a mesh closed and oriented: joins equal vertices, drops what has no area, orients every shell outward and
/// fills holes, each patch in the group of the triangles around it.
#pragma once

#include "Platform/MeshKit/MESH.h"
#include "Platform/MeshKit/OUTCOME.h"
#include "Platform/MeshKit/PROGRESS_MONITOR.h"

namespace HBQ {

class QXI_GLOBAL_REPAIR {
public:
    enum Mode { ALL = 0 };

    OUTCOME set_target(MESH* mesh) {
        m_mesh = mesh;
        return mesh ? OUTCOME() : OUTCOME(OUTCOME::invalidInput, "No mesh to repair.");
    }
    OUTCOME repair(int mode, PROGRESS_MONITOR* monitor = nullptr);

private:
    MESH* m_mesh = nullptr;
};

} // namespace HBQ
