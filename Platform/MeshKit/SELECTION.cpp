/*
 * Builds and measures ascending sets of one mesh's triangle indices. A face group is first turned
 * into a list, and direct_modify tidies a list and merges it with the current set. The merges
 * expect both sides sorted, so whatever fills a selection must keep that order.
 */
#include "Platform/MeshKit/SELECTION.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace HBQ {

Wm4::AxisAlignedBox3<float> SELECTION::get_bounding_box() const {
    // On all threads: a lattice's group holds millions of triangles. Least and greatest do not depend on the order.
    struct Extent {
        // Infinities leave the other operand of min and max unchanged, so an untouched extent can
        // be merged without effect.
        float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    };
    const Extent extent = tbb::parallel_reduce(
        tbb::blocked_range<std::size_t>(0, triangles.size(), 1 << 14), Extent{},
        [&](const auto& range, Extent sum) {
            for (std::size_t i = range.begin(); i < range.end(); ++i)
                for (const auto v : mesh->triangle(triangles[i]))
                    for (int axis = 0; axis < 3; ++axis) {
                        sum.lo[axis] = std::min(sum.lo[axis], mesh->positions[3 * v + axis]);
                        sum.hi[axis] = std::max(sum.hi[axis], mesh->positions[3 * v + axis]);
                    }
            return sum;
        },
        [](Extent a, const Extent& b) {
            for (int axis = 0; axis < 3; ++axis) {
                a.lo[axis] = std::min(a.lo[axis], b.lo[axis]);
                a.hi[axis] = std::max(a.hi[axis], b.hi[axis]);
            }
            return a;
        });
    Wm4::AxisAlignedBox3<float> box;
    // An empty selection keeps the box's own empty state, Min 1 above Max 0, instead of
    // infinities.
    if (!triangles.empty())
        for (int axis = 0; axis < 3; ++axis) {
            box.Min[axis] = extent.lo[axis];
            box.Max[axis] = extent.hi[axis];
        }
    return box;
}

std::unique_ptr<SELECTION> create_empty_selection(const MESH& mesh) {
    auto selection = std::make_unique<SELECTION>();
    // Only the address is kept, so the mesh must outlive the selection.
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
    // A group without triangles gives an empty list, with which REPLACE clears the selection.
    direct_modify(inGroup, modifier);
}

void QXI_SELECTOR::direct_modify(const std::vector<std::uint32_t>& triangles, Modifier modifier) {
    // With 1, 4 selected and 4, 2, 4 given, the list becomes 2, 4; ADD then yields 1, 2, 4,
    // SUBTRACT yields 1, and REPLACE yields 2, 4.
    std::vector<std::uint32_t> given = triangles;
    std::ranges::sort(given);
    given.erase(std::unique(given.begin(), given.end()), given.end());
    // The set algorithms may not write into a range they read, hence a separate result.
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
