/*
 * Keeps each mesh in its own allocation, so a pointer from add stays valid while other meshes come
 * and go.
 */
#include "Platform/MeshKit/CONTEXT.h"

#include <algorithm>

namespace HBQ {

MESH* CONTEXT::add(MESH mesh) {
    return m_meshes.emplace_back(std::make_unique<MESH>(std::move(mesh))).get();
}

bool CONTEXT::remove(const MESH* mesh) {
    const auto found = std::ranges::find_if(m_meshes, [mesh](const auto& owned) { return owned.get() == mesh; });
    if (found == m_meshes.end())
        return false;
    m_meshes.erase(found);
    return true;
}

} // namespace HBQ
