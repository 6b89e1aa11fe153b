// The advanced path: a surface that ends on the boundary body's own faces.
//
// The lattice is meshed on a clone whose boundary lies a little outside the body, so that the surface runs through the
// body's faces rather than along them, and the boolean then cuts it there exactly. Along textured faces the boundary
// is held on the faces, so that the texture carved into them is not lifted out of the body with the push. The faces
// that the cut takes from the body are its only triangles outside group 0, until the groups are numbered by position at
// the end.
#include "Platform/Host/Base/OperationInterrupter.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Mesh/IndexedMeshBuilder.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Model/VolFieldModel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ZaVF {

namespace {

/// How far the clone's boundary is pushed out, as a share of the volume's diagonal. The single-precision 0.01, so that
/// a model meshes to the same bytes as it always has.
constexpr double boundaryOffsetShare = 0.01f;

/// The lattice's own triangles, which the cut leaves as they are.
const std::vector<std::uint32_t> latticeGroups{0};

/// Squarer facets than the display's 21.5, since long thin facets make poor cuts. The modeller's faceter does not take
/// the ratio yet.
constexpr double boundaryGridAspectRatio = 3.0;

/// Moves every face group of the boundary up by one when any of them is 0. A mesh body numbers its groups from 0, and
/// a body face left in group 0 would merge with the lattice: its cut would be neither subdivided nor painted.
void keepGroupZeroForTheLattice(IndexedMesh& boundary) {
    if (!boundary.hasGroupIds())
        return;
    std::vector<std::uint32_t> groups;
    boundary.moveIndexedMeshData(nullptr, nullptr, nullptr, nullptr, nullptr, &groups);
    const bool shift = std::find(groups.begin(), groups.end(), 0u) != groups.end();
    for (const std::uint32_t group : groups)
        boundary.pushGroupID(shift ? group + 1 : group);
}

} // namespace

HBQ::MESH* VolFieldModelToMeshConverter::hbkMeshFromModelAdvanced(double elementSize) {
    OruModelContext clone = m_model.oruModelContext().clone();
    if (!clone.isValid())
        return nullptr;
    // A push that fails still leaves a surface to cut, only one that runs along the body's faces, not through them.
    GraphMutators::offsetBoundarySDF(clone, GraphMutators::volumeDiagonal(clone) * boundaryOffsetShare);
    const bool coloured = GraphMutators::hasColorInput(clone);

    // The extracted surface, as large as the lattice, goes before the boolean, and the operands after it.
    HBQ::MESH* lattice = hbkMeshFromORUVolume(*clone.volume, elementSize, coloured);
    if (getMeshTriangleCount(lattice) == 0) {
        if (lattice)
            m_hbk->removeMesh(lattice);
        return nullptr;
    }
    HBQ::MESH* boundary = boundaryBodyMesh();
    HBQ::MESH* result = boundary ? intersectWithBoundary(lattice, boundary) : nullptr;
    for (HBQ::MESH* operand : {lattice, boundary})
        if (operand)
            m_hbk->removeMesh(operand);
    // A conversion that the user stopped goes no further than the cut: what follows takes seconds on millions of faces.
    if (result && Zo::OperationInterrupter().isCanceled()) {
        m_hbk->removeMesh(result);
        return nullptr;
    }
    if (!result || (coloured && !paintCutFaces(result, elementSize)))
        return nullptr;
    m_hbk->reSortGroupsToConsistentOrder(result);
    return result;
}

/// The faceted boundary body, in groups from 1 so that no body face shares group 0 with the lattice: a faceted solid
/// numbers its faces from the id it is given, a mesh body keeps its own groups moved up, one without groups is put in
/// group 1.
HBQ::MESH* VolFieldModelToMeshConverter::boundaryBodyMesh() {
    Zo::StrongRef<IndexedMesh> faceted;
    Zo::Entity* body = m_model.getBoundaryEntity();
    if (auto* solid = dynamic_cast<Zo::BREP::Body*>(body); solid && solid->getEntityPtr()) {
        IndexedMeshBuilder::TessellationSettings settings(solid->getEntityPtr());
        settings.gridAspectRatio = boundaryGridAspectRatio;
        faceted = IndexedMeshBuilder::indexedMeshFromJVNBody(solid->getEntityPtr(), 1, &settings);
    } else if (auto* meshBody = dynamic_cast<ZaMesh::MREP::IMeshBody*>(body)) {
        faceted = IndexedMeshBuilder::indexedMeshFromMeshBody(meshBody, false);
    }
    if (!faceted || faceted->triangleCount() == 0)
        return nullptr;
    keepGroupZeroForTheLattice(*faceted);
    HBQ::MESH* mesh = hbkMeshFromIndexedMesh(faceted);
    std::wstring error;
    if (mesh)
        m_hbk->ensureMeshHasFaceGroup(mesh, error);
    return mesh;
}

/// The part of the lattice surface inside the body, closed by the body's faces. The band cut goes first; the whole
/// corefinement is slower, and succeeds where the band cannot be cut. A band cut that stopped because the user asked
/// to stop is not tried again the slow way: that would keep them waiting for minutes.
HBQ::MESH* VolFieldModelToMeshConverter::intersectWithBoundary(HBQ::MESH* lattice, HBQ::MESH* boundary) {
    for (const auto algorithm : {HBQ::QXI_PRECISE_BOOLEAN::CUT_BAND, HBQ::QXI_PRECISE_BOOLEAN::COREFINE_ALL}) {
        std::wstring error;
        HBQ::MESH* result =
            m_hbk->boolean(lattice, boundary, HBQ::QXI_PRECISE_BOOLEAN::INTERSECT, nullptr, error, algorithm);
        if (getMeshTriangleCount(result) > 0)
            return result;
        if (Zo::OperationInterrupter().isCanceled())
            break;
    }
    return nullptr;
}

/// Subdivides the cut faces about as finely as the lattice and colours their vertices from the live model: the
/// lattice's own vertices already hold the colours of its extraction, and the corners that a cut in tiles makes on
/// the lattice's triangles the colour that their triangle has there.
bool VolFieldModelToMeshConverter::paintCutFaces(HBQ::MESH* mesh, double elementSize) {
    std::wstring error;
    const float edge = float(std::sqrt(3.0) * float(elementSize));
    if (!m_hbk->subdivideMesh(mesh, edge, latticeGroups, nullptr, error) || getMeshTriangleCount(mesh) == 0)
        return false;
    const auto volume = m_model.getOruVolume();
    if (!volume)
        return false;
    const auto [colorsRead, colors] = volume->get_evaluator(orusdk::ChannelDescriptor::color());
    if (!colorsRead.ok() || !colors)
        return false;
    // Captured by name: the clang of the fuzz build cannot capture a structured binding.
    const auto colorAt = [&evaluator = colors](float x, float y, float z, float* rgba) {
        const oru::Vec4d color = evaluator->evaluate_4d({x, y, z});
        for (int channel = 0; channel < 4; ++channel)
            rgba[channel] = float(color[channel]);
    };
    // A vertex left unpainted keeps the colour that the cut gave it.
    m_hbk->colorMeshVertices(mesh, latticeGroups, colorAt, error);
    return true;
}

} // namespace ZaVF
