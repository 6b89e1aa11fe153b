/// Sets of a mesh's triangles, and the selector that builds them from face groups.
#pragma once

#include "Platform/MeshKit/MESH.h"
#include "Platform/MeshKit/Wm4.h"

#include <memory>

namespace HBQ {

/// Triangles of one mesh, ascending and each once.
struct SELECTION {
    const MESH* mesh = nullptr;
    std::vector<std::uint32_t> triangles;

    void get_selection(std::vector<std::uint32_t>& list) const { list = triangles; }
    /// Around the selected triangles' vertices; empty for an empty selection.
    Wm4::AxisAlignedBox3<float> get_bounding_box() const;
};

std::unique_ptr<SELECTION> create_empty_selection(const MESH& mesh);
void select_all_triangles(SELECTION& selection);

class QXI_SELECTOR {
public:
    /// How a change combines with the current selection.
    enum Modifier { SUBTRACT = 1, ADD = 2, REPLACE = 4 };

    void init(const MESH& mesh, const SELECTION& start) {
        m_selection = start;
        m_selection.mesh = &mesh;
    }
    void direct_modify_with_face_group(std::uint32_t group, Modifier modifier);
    void direct_modify(const std::vector<std::uint32_t>& triangles, Modifier modifier);
    const SELECTION& get_selection() const { return m_selection; }
    void get_current_triangles(std::vector<std::uint32_t>& list) const { list = m_selection.triangles; }

private:
    SELECTION m_selection;
};

} // namespace HBQ
