/// Owns the meshes of one user of the mesh kit; they live until removed or until the context goes.
#pragma once

#include "Platform/MeshKit/MESH.h"

#include <memory>
#include <vector>

namespace HBQ {

class CONTEXT {
public:
    MESH* add(MESH mesh);
    /// False for a mesh that is not this context's.
    bool remove(const MESH* mesh);
    std::size_t mesh_count() const { return m_meshes.size(); }

private:
    std::vector<std::unique_ptr<MESH>> m_meshes;
};

} // namespace HBQ
