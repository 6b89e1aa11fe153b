// The boolean of the whole meshes by the library's corefinement: slow, and the second try.
#include "Platform/MeshKit/Cgal/ExactMesh.h"

#include <numeric>

namespace HBQ {
namespace PMP = CGAL::Polygon_mesh_processing;
namespace params = CGAL::parameters;

// Every triangle of both operands goes to the library, with no band search or inside tests of its
// own. `result` is written only once the boolean has succeeded, so each earlier return leaves it
// as it came.
OUTCOME corefineAll(const MESH& a, const MESH& b, QXI_PRECISE_BOOLEAN::e_boolean_type type, PROGRESS_SPAN progress,
                    RawMesh& result) {
    ExactPart parts[2];
    for (int side = 0; side < 2; ++side) {
        const MESH& operand = side == 0 ? a : b;
        std::vector<std::uint32_t> all(operand.get_triangle_count());
        std::iota(all.begin(), all.end(), 0u);
        // The library hangs on triangles without area, and here it receives all of them, so the
        // whole operand is tested and not only where the surfaces meet.
        for (const auto t : all) {
            const auto c = operand.triangle(t);
            if (CGAL::collinear(point(operand, c[0]), point(operand, c[1]), point(operand, c[2])))
                return {OUTCOME::invalidInput, "An operand has a triangle without area."};
        }
        if (!parts[side].build(operand, all))
            return {OUTCOME::invalidInput, "An operand has an edge with more than two triangles."};
    }

    CutVisitor::State state;
    state.progress = progress;
    EMesh output;
    const auto outputOrigin = output.add_property_map<FD, std::uint32_t>("f:origin", 0).first;
    // The meshes are known by their addresses, here and where the result's faces are traced back,
    // so `parts` and `output` must stay in place until the end.
    state.origins = {{&parts[0].mesh, parts[0].origin}, {&parts[1].mesh, parts[1].origin}, {&output, outputOrigin}};
    bool done = false;
    try {
        // No check for self-intersection runs beforehand as it does for the band; the library
        // makes its own and throws, which the first handler below turns into an outcome.
        const auto first = params::visitor(CutVisitor(state)).throw_on_self_intersection(true);
        switch (type) {
        case QXI_PRECISE_BOOLEAN::UNITE:
            done = PMP::corefine_and_compute_union(parts[0].mesh, parts[1].mesh, output, first);
            break;
        case QXI_PRECISE_BOOLEAN::SUBTRACT:
            done = PMP::corefine_and_compute_difference(parts[0].mesh, parts[1].mesh, output, first);
            break;
        case QXI_PRECISE_BOOLEAN::INTERSECT:
            done = PMP::corefine_and_compute_intersection(parts[0].mesh, parts[1].mesh, output, first);
            break;
        }
    } catch (const PMP::Corefinement::Self_intersection_exception&) {
        return {OUTCOME::selfIntersecting, "The operands intersect themselves where they meet."};
    } catch (const std::exception& failure) {
        return {OUTCOME::algorithmFailed, std::string("The corefinement failed: ") + failure.what()};
    }
    if (!done)
        return {OUTCOME::algorithmFailed, "The corefinement found no volume that the result could bound."};

    std::vector<std::uint32_t> index(output.num_vertices(), 0);
    std::uint32_t next = 0;
    for (const VD v : output.vertices()) {
        // Numbers run in the order of the positions: the vertex numbered 2 has its coordinates at
        // 6, 7 and 8.
        index[v] = next++;
        const auto& p = output.point(v);
        result.positions.insert(result.positions.end(),
                                {CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z())});
    }
    const bool colored = a.has_colors() || b.has_colors();
    std::vector<bool> colorSet(next, false);
    // A vertex that no face of a coloured operand uses keeps this 0.5 in all four channels.
    if (colored)
        result.colors.assign(4 * std::size_t(next), 0.5f);
    for (const FD face : output.faces()) {
        // Gives the operand's mesh and the triangle that this face was cut from, which supply its
        // colours and group.
        const auto [from, triangle] = state.copied.at(face);
        const MESH& operand = from == &parts[0].mesh ? a : b;
        for (const VD v : CGAL::vertices_around_face(output.halfedge(face), output)) {
            result.triangles.push_back(index[v]);
            // The first face of a coloured operand to reach a shared vertex sets its colour; later
            // faces leave it.
            if (colored && operand.has_colors() && !colorSet[index[v]]) {
                const double* p = &result.positions[3 * std::size_t(index[v])];
                const auto color = colorAt(operand, triangle, {p[0], p[1], p[2]});
                std::copy(color.begin(), color.end(), result.colors.begin() + 4 * std::size_t(index[v]));
                colorSet[index[v]] = true;
            }
        }
        result.groups.push_back(operand.groups[triangle]);
    }
    return {};
}

} // namespace HBQ
