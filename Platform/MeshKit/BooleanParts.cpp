#include "Platform/MeshKit/Private/BooleanParts.h"

#include <algorithm>
#include <cmath>

namespace HBQ {

std::optional<std::string> whyNotAnOperand(const MESH& mesh) {
    if (mesh.get_triangle_count() == 0)
        return "is empty.";
    // Each directed edge must occur once, and its reverse once. The outgoing edges of each vertex, in one array,
    // answer that without a hash of every edge, which matters at millions of triangles.
    const std::size_t vertices = mesh.vertex_count();
    std::vector<std::uint32_t> first(vertices + 1, 0);
    for (const auto v : mesh.triangles) {
        if (v >= vertices)
            return "has a triangle with a vertex out of range.";
        ++first[v + 1];
    }
    for (std::size_t v = 0; v < vertices; ++v)
        first[v + 1] += first[v];
    std::vector<std::uint32_t> targets(mesh.triangles.size());
    std::vector<std::uint32_t> filled(first.begin(), first.end() - 1);
    for (std::size_t t = 0; t < mesh.get_triangle_count(); ++t) {
        const auto c = mesh.triangle(t);
        for (int k = 0; k < 3; ++k)
            targets[filled[c[k]]++] = c[(k + 1) % 3];
    }
    const auto count = [&](std::uint32_t from, std::uint32_t to) {
        return std::count(targets.begin() + first[from], targets.begin() + first[from + 1], to);
    };
    for (std::uint32_t from = 0; from < vertices; ++from)
        for (std::uint32_t e = first[from]; e < first[from + 1]; ++e) {
            if (targets[e] == from)
                return "has a triangle that uses one vertex twice.";
            if (count(from, targets[e]) != 1 || count(targets[e], from) != 1)
                return "is not closed and consistently oriented.";
        }
    return std::nullopt;
}

std::array<float, 4> colorAt(const MESH& mesh, std::size_t triangle, const std::array<double, 3>& point) {
    const auto corners = mesh.triangle(triangle);
    // Each corner weighs as the area of the triangle that the point makes with the opposite edge.
    double weights[3], total = 0;
    for (int k = 0; k < 3; ++k) {
        const auto a = mesh.vertex(corners[(k + 1) % 3]), b = mesh.vertex(corners[(k + 2) % 3]);
        const double u[3] = {a[0] - point[0], a[1] - point[1], a[2] - point[2]};
        const double v[3] = {b[0] - point[0], b[1] - point[1], b[2] - point[2]};
        weights[k] = std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
        total += weights[k];
    }
    std::array<float, 4> color{};
    for (int k = 0; k < 3; ++k) {
        const double weight = total > 0 ? weights[k] / total : 1.0 / 3.0;
        for (int channel = 0; channel < 4; ++channel)
            color[channel] += float(weight * mesh.colors[4 * corners[k] + channel]);
    }
    return color;
}

} // namespace HBQ
