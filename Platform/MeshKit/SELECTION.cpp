#include "Platform/MeshKit/SELECTION.h"

#include <algorithm>
#include <iterator>

namespace HBQ {

Wm4::AxisAlignedBox3<float> SELECTION::get_bounding_box() const {
    Wm4::AxisAlignedBox3<float> box;
    for (const auto t : triangles)
        for (const auto v : mesh->triangle(t))
            for (int axis = 0; axis < 3; ++axis) {
                const float x = mesh->positions[3 * v + axis];
                if (box.isEmpty()) {
                    for (int a = 0; a < 3; ++a)
                        box.Min[a] = box.Max[a] = mesh->positions[3 * v + a];
                }
                box.Min[axis] = std::min(box.Min[axis], x);
                box.Max[axis] = std::max(box.Max[axis], x);
            }
    return box;
}

std::unique_ptr<SELECTION> create_empty_selection(const MESH& mesh) {
    auto selection = std::make_unique<SELECTION>();
    selection->mesh = &mesh;
    return selection;
}

void select_all_triangles(SELECTION& selection) {
    selection.triangles.resize(selection.mesh->get_triangle_count());
    for (std::uint32_t t = 0; t < selection.triangles.size(); ++t)
        selection.triangles[t] = t;
}

void QXI_SELECTOR::direct_modify_with_face_group(std::uint32_t group, Modifier modifier) {
    std::vector<std::uint32_t> inGroup;
    for (std::uint32_t t = 0; t < m_selection.mesh->groups.size(); ++t)
        if (m_selection.mesh->groups[t] == group)
            inGroup.push_back(t);
    direct_modify(inGroup, modifier);
}

void QXI_SELECTOR::direct_modify(const std::vector<std::uint32_t>& triangles, Modifier modifier) {
    std::vector<std::uint32_t> given = triangles;
    std::ranges::sort(given);
    given.erase(std::unique(given.begin(), given.end()), given.end());
    std::vector<std::uint32_t> result;
    auto& current = m_selection.triangles;
    switch (modifier) {
    case REPLACE: result = std::move(given); break;
    case ADD: std::ranges::set_union(current, given, std::back_inserter(result)); break;
    case SUBTRACT: std::ranges::set_difference(current, given, std::back_inserter(result)); break;
    }
    current = std::move(result);
}

} // namespace HBQ
