/*
 * Cuts a mesh into connected shells and rebuilds it from the ones worth keeping. The setters check
 * and store the options and the target, and repair does the work, so set_target has to come first.
 * Shells of positive volume stay when they reach the set share of the total; each other shell then
 * shares the fate of the one around it. The target is replaced only at the end.
 */
#include "Platform/MeshKit/Cgal/ParityGrid.h"
#include "Platform/MeshKit/QUERY.h"
#include "Platform/MeshKit/QXI_INSPECT.h"
#include "Platform/MeshKit/SELECTION.h"

#include <algorithm>
#include <numeric>

namespace HBQ {
namespace {

/// The shells of a mesh: triangles joined across edges, by the vertices they share.
std::vector<std::uint32_t> shellOfTriangles(const MESH& mesh, std::size_t& count) {
    std::vector<std::uint32_t> parent(mesh.vertex_count());
    std::iota(parent.begin(), parent.end(), 0u);
    const auto root = [&](std::uint32_t v) {
        while (parent[v] != v)
            v = parent[v] = parent[parent[v]];
        return v;
    };
    for (std::size_t t = 0; t < mesh.get_triangle_count(); ++t) {
        const auto c = mesh.triangle(t);
        // One shared vertex is enough to join: (0,1,2) links 0 to 1 and 1 to 2, then (2,3,4) links
        // 2 to 3 and 3 to 4, so all five end at root 4.
        parent[root(c[0])] = root(c[1]);
        parent[root(c[1])] = root(c[2]);
    }
    std::vector<std::uint32_t> shell(mesh.get_triangle_count());
    // UINT32_MAX marks a root without a number. A shell is numbered at its first triangle, so
    // numbers run from 0 without gaps and no shell is empty, which lets repair read triangle 0 of
    // each.
    std::vector<std::uint32_t> number(mesh.vertex_count(), UINT32_MAX);
    count = 0;
    for (std::size_t t = 0; t < shell.size(); ++t) {
        auto& n = number[root(mesh.triangles[3 * t])];
        if (n == UINT32_MAX)
            n = std::uint32_t(count++);
        shell[t] = n;
    }
    return shell;
}

MESH part(const MESH& mesh, const std::vector<std::uint32_t>& shell, std::uint32_t which) {
    MESH result;
    result.positions = mesh.positions;
    for (std::size_t t = 0; t < shell.size(); ++t)
        if (shell[t] == which) {
            const auto c = mesh.triangle(t);
            result.triangles.insert(result.triangles.end(), c.begin(), c.end());
            result.groups.push_back(mesh.groups[t]);
        }
    return result;
}

} // namespace

OUTCOME QXI_INSPECT::set_defect_types_to_find(const std::vector<int>& defects) {
    m_smallComponents = std::ranges::count(defects, int(SMALL_COMPONENT)) > 0;
    if (std::ranges::any_of(defects, [](int defect) { return defect != SMALL_COMPONENT; }))
        return {OUTCOME::invalidInput, "Only small components can be found."};
    return {};
}

OUTCOME QXI_INSPECT::set_relative_small_component_threshold(float share) {
    // Negated so that NaN, for which both comparisons are false, is refused too.
    if (!(share >= 0 && share <= 1))
        return {OUTCOME::invalidInput, "The threshold is a share, from 0 to 1."};
    m_share = share;
    return {};
}

OUTCOME QXI_INSPECT::set_target(MESH* mesh) {
    m_mesh = mesh;
    return mesh ? OUTCOME() : OUTCOME(OUTCOME::invalidInput, "No mesh to inspect.");
}

OUTCOME QXI_INSPECT::repair() {
    if (!m_mesh)
        return {OUTCOME::invalidInput, "No mesh to inspect."};
    if (!m_smallComponents || m_mesh->get_triangle_count() == 0)
        return {};
    std::size_t count = 0;
    const std::vector<std::uint32_t> shell = shellOfTriangles(*m_mesh, count);
    std::vector<MESH> shells;
    std::vector<double> volume(count);
    double total = 0;
    for (std::uint32_t s = 0; s < count; ++s) {
        shells.push_back(part(*m_mesh, shell, s));
        volume[s] = QUERY::signed_volume(shells.back());
        total += volume[s];
    }
    // Shells that bound material stay when large enough; a cavity follows the smallest such shell around it.
    std::vector<bool> keep(count);
    // With volumes 100, 2 and -10 and a share of 0.05, the total is 92 and the limit 4.6: the
    // first stays, the second goes, and the third is left to the loop below.
    for (std::uint32_t s = 0; s < count; ++s)
        keep[s] = volume[s] > 0 && volume[s] >= m_share * total;
    const auto inBox = [&](std::uint32_t o, const std::array<float, 3>& p) {
        const auto box = SELECTION{&shells[o],
                                   [&] {
                                       std::vector<std::uint32_t> all(shells[o].get_triangle_count());
                                       std::iota(all.begin(), all.end(), 0u);
                                       return all;
                                   }()}
                             .get_bounding_box();
        for (int axis = 0; axis < 3; ++axis)
            if (p[axis] < box.Min[axis] || p[axis] > box.Max[axis])
                return false;
        return true;
    };
    for (std::uint32_t s = 0; s < count; ++s) {
        if (volume[s] > 0)
            continue;
        // One vertex stands for the whole shell, so a shell that crosses another is judged by that
        // vertex alone.
        const auto first = shells[s].triangle(0)[0];
        const auto p = shells[s].vertex(first);
        std::optional<std::uint32_t> around;
        for (std::uint32_t o = 0; o < count; ++o) {
            // Only shells of positive volume qualify, which also rules out s itself. One no
            // smaller than the best so far is skipped before the box and ray tests.
            if (volume[o] <= 0 || (around && volume[o] >= volume[*around]) || !inBox(o, p))
                continue;
            // Stays empty while no axis gives an answer. The slanted rays come last, and a shell
            // that still gives none does not count as around.
            std::optional<bool> inside;
            for (int axis = 0; axis < 3 && !inside; ++axis)
                inside = ParityGrid(shells[o], axis).contains(point(shells[s], first));
            if (!inside)
                inside = ParityGrid(shells[o], 0).containsAlongSlantedRays(point(shells[s], first));
            if (inside && *inside)
                around = o;
        }
        // The shell around has positive volume, so the first loop has already settled its entry
        // and the order of cavities does not matter. With no shell around, this one goes.
        keep[s] = around && keep[*around];
    }
    MESH kept;
    kept.positions = m_mesh->positions;
    kept.colors = m_mesh->colors;
    for (std::size_t t = 0; t < shell.size(); ++t)
        if (keep[shell[t]]) {
            const auto c = m_mesh->triangle(t);
            kept.triangles.insert(kept.triangles.end(), c.begin(), c.end());
            kept.groups.push_back(m_mesh->groups[t]);
        }
    kept.drop_unused_vertices();
    *m_mesh = std::move(kept);
    return {};
}

} // namespace HBQ
