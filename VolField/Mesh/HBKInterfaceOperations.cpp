#include "Platform/MeshKit/MODIFY.h"
#include "Platform/MeshKit/QUERY.h"
#include "Platform/MeshKit/QXI_GLOBAL_REPAIR.h"
#include "Platform/MeshKit/QXI_INSPECT.h"
#include "Platform/MeshKit/QXI_REDUCE.h"
#include "Platform/MeshKit/QXI_REMESH.h"
#include "VolField/Mesh/BrevantHBKProgress.h"
#include "VolField/Mesh/HBKInterface.h"
#include "VolField/Mesh/HBKInterfaceFailure.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_map>

namespace ZaVF {
namespace {

/// All triangles but those of the listed face groups.
HBQ::SELECTION allBut(const HBQ::MESH& mesh, const std::vector<std::uint32_t>& faceGroups) {
    auto all = HBQ::create_empty_selection(mesh);
    HBQ::select_all_triangles(*all);
    HBQ::QXI_SELECTOR selector;
    selector.init(mesh, *all);
    for (const auto group : faceGroups)
        selector.direct_modify_with_face_group(group, HBQ::QXI_SELECTOR::SUBTRACT);
    return selector.get_selection();
}

} // namespace

bool HBKInterface::autoGenerateMeshNormals(HBQ::MESH* mesh, std::wstring& error) const {
    if (mesh->group_ids().size() < 2)
        return succeeded(HBQ::MODIFY::autogenerate_sharp_edges(*mesh, 45.0f), error);
    // Hard between groups, and where two triangles of one group fold onto each other.
    std::unordered_map<std::uint64_t, std::size_t> firstTriangle;
    mesh->hardEdges.clear();
    for (std::size_t t = 0; t < mesh->get_triangle_count(); ++t) {
        const auto c = mesh->triangle(t);
        for (int k = 0; k < 3; ++k) {
            const auto key = HBQ::MESH::edge_key(c[k], c[(k + 1) % 3]);
            const auto [found, isFirst] = firstTriangle.try_emplace(key, t);
            if (isFirst)
                continue;
            const auto n = mesh->triangle_normal(t), m = mesh->triangle_normal(found->second);
            if (mesh->groups[t] != mesh->groups[found->second] || n[0] * m[0] + n[1] * m[1] + n[2] * m[2] <= 0)
                mesh->hardEdges.push_back(key);
        }
    }
    std::ranges::sort(mesh->hardEdges);
    return true;
}

bool HBKInterface::ensureMeshHasFaceGroup(HBQ::MESH* mesh, std::wstring&) {
    if (!mesh)
        return false;
    const auto ids = mesh->group_ids();
    if (!ids.empty() && ids != std::vector<std::uint32_t>{0})
        return true;
    auto all = HBQ::create_empty_selection(*mesh);
    HBQ::select_all_triangles(*all);
    HBQ::MODIFY::replace_face_group(*mesh, *all, 1);
    return true;
}

bool HBKInterface::reSortGroupsToConsistentOrder(HBQ::MESH* mesh) {
    // The triangles go to their groups in one pass, and each group is measured on a thread of its own: a selection
    // made for each group would pass over millions of triangles once for every face of the body.
    const std::vector<std::uint32_t> ids = mesh->group_ids();
    std::vector<std::vector<std::uint32_t>> members(ids.size());
    std::size_t index = 0;
    for (std::uint32_t t = 0; t < mesh->groups.size(); ++t) {
        if (ids[index] != mesh->groups[t])
            index = std::size_t(std::ranges::lower_bound(ids, mesh->groups[t]) - ids.begin());
        members[index].push_back(t);
    }
    // The old id ends the key: groups whose boxes and sizes agree keep their order, and none keeps its old id by
    // being left out, where it could merge with a group renumbered to that id.
    std::vector<std::tuple<double, double, double, std::size_t, std::uint32_t, std::vector<std::uint32_t>>> groups(
        ids.size());
    tbb::parallel_for(std::size_t(0), ids.size(), [&](std::size_t g) {
        HBQ::SELECTION selection{mesh, std::move(members[g])};
        const auto box = selection.get_bounding_box();
        groups[g] = {(box.Min[0] + box.Max[0]) * 0.5f,
                     (box.Min[1] + box.Max[1]) * 0.5f,
                     (box.Min[2] + box.Max[2]) * 0.5f,
                     selection.triangles.size(),
                     ids[g],
                     std::move(selection.triangles)};
    });
    std::ranges::sort(groups);
    tbb::parallel_for(std::uint32_t(0), std::uint32_t(groups.size()), [&](std::uint32_t n) {
        for (const auto t : std::get<5>(groups[n]))
            mesh->groups[t] = n;
    });
    return true;
}

bool HBKInterface::reduceMesh(HBQ::MESH* mesh, HBQ::PROGRESS_MONITOR* monitor, std::wstring& error) const {
    HBQ::QXI_REDUCE reduce;
    auto all = HBQ::create_empty_selection(*mesh);
    HBQ::select_all_triangles(*all);
    return succeeded(reduce.set_selection(*all), error) &&
           succeeded(reduce.set_type(HBQ::QXI_REDUCE::EDGE_COLLAPSE), error) &&
           succeeded(reduce.set_goal_type(HBQ::QXI_REDUCE::PROPORTION), error) &&
           succeeded(reduce.set_goal_proportion(0.75f), error) && succeeded(reduce.set_max_aspect_ratio(4.0f), error) &&
           succeeded(reduce.set_max_normal_deviation(0.15f), error) && succeeded(reduce.compute(monitor), error);
}

bool HBKInterface::subdivideMesh(HBQ::MESH* mesh, float targetEdgeLength, const std::vector<std::uint32_t>& faceGroups,
                                 HBQ::PROGRESS_MONITOR* monitor, std::wstring& error) const {
    HBQ::QXI_REMESH remesh;
    return succeeded(remesh.set_selection(allBut(*mesh, faceGroups)), error) &&
           succeeded(remesh.set_type(HBQ::QXI_REMESH::ISOTROPIC), error) &&
           succeeded(remesh.set_target_edge_length(targetEdgeLength), error) &&
           succeeded(remesh.set_boundary_mode(HBQ::QXI_REMESH::KEEP_BOUNDARY), error) &&
           succeeded(remesh.set_face_group_mode(HBQ::QXI_REMESH::KEEP_GROUP_BORDERS), error) &&
           succeeded(remesh.compute(monitor), error);
}

bool HBKInterface::colorMeshVertices(HBQ::MESH* mesh, const std::vector<std::uint32_t>& faceGroups,
                                     const std::function<void(float, float, float, float*)>& colorAt,
                                     std::wstring&) const {
    // Vertices that nothing colours are grey and transparent, which readers take for no colour.
    if (!mesh->has_colors())
        for (std::size_t v = 0; v < mesh->vertex_count(); ++v)
            mesh->colors.insert(mesh->colors.end(), {0.5f, 0.5f, 0.5f, 0.0f});
    std::vector<bool> done(mesh->vertex_count(), false);
    for (const auto t : allBut(*mesh, faceGroups).triangles) {
        // Magenta shows where the function wrote nothing; it is not reset between the corners of a triangle.
        float color[4] = {1.0f, 0.0f, 1.0f, 1.0f};
        for (const auto v : mesh->triangle(t)) {
            if (done[v])
                continue;
            const auto p = mesh->vertex(v);
            colorAt(p[0], p[1], p[2], color);
            std::copy(color, color + 4, mesh->colors.begin() + 4 * std::size_t(v));
            done[v] = true;
        }
    }
    return true;
}

bool HBKInterface::removeSmallMeshes(HBQ::MESH* mesh, float relativeThreshold, std::wstring& error) {
    HBQ::QXI_INSPECT inspect;
    return succeeded(inspect.set_defect_types_to_find({HBQ::QXI_INSPECT::SMALL_COMPONENT}), error) &&
           succeeded(inspect.set_relative_small_component_threshold(relativeThreshold), error) &&
           succeeded(inspect.set_target(mesh), error) && succeeded(inspect.repair(), error);
}

HBQ::MESH* HBKInterface::boolean(HBQ::MESH* a, HBQ::MESH* b, const HBQ::QXI_PRECISE_BOOLEAN::e_boolean_type& type,
                                 HBQ::PROGRESS_MONITOR* monitor, std::wstring& error,
                                 HBQ::QXI_PRECISE_BOOLEAN::e_algorithm algorithm) {
    Zo::OperationInterrupter interrupter;
    BrevantHBKProgress progress(&interrupter);
    HBQ::PROGRESS_MONITOR own(&progress);
    HBQ::QXI_PRECISE_BOOLEAN boolean(ctxt());
    boolean.set_algorithm(algorithm);
    if (!succeeded(boolean.set_targets(a, b), error))
        return nullptr;
    HBQ::MESH* result = nullptr;
    if (!succeeded(boolean.compute(type, result, monitor ? monitor : &own), error, L"Failed in boolean: ")) {
        if (result)
            removeMesh(result);
        return nullptr;
    }
    if (HBQ::QUERY::is_mesh_closed_and_oriented(*result))
        return result;
    // Repairing a band cut that came out open stacks faces over each other where the holes were; the whole
    // corefinement does better there, so the caller gets the chance to try it.
    if (algorithm == HBQ::QXI_PRECISE_BOOLEAN::CUT_BAND) {
        removeMesh(result);
        error += L"The band cut gave a mesh that is not closed. ";
        return nullptr;
    }
    closeMesh(result, monitor, error);
    return result;
}

bool HBKInterface::closeMesh(HBQ::MESH* mesh, HBQ::PROGRESS_MONITOR* monitor, std::wstring& error) const {
    HBQ::QXI_GLOBAL_REPAIR repair;
    return succeeded(repair.set_target(mesh), error) &&
           succeeded(repair.repair(HBQ::QXI_GLOBAL_REPAIR::ALL, monitor), error);
}

} // namespace ZaVF
