/// Turns one volumetric model into a triangle mesh, as a mesh of the mesh kit or as an indexed mesh.
///
/// The basic path extracts the surface of the model's live volume. The advanced path meshes a private clone of the
/// kernel state whose boundary is pushed a little outward, and intersects that surface with the faceted boundary body,
/// so that the lattice ends cleanly on the body's own faces; a coloured model is then painted from its colour channel.
/// Either way the model itself is never changed.
///
/// Meshes of the mesh kit that a converter hands out live in its context until the converter goes. A failure of any
/// kind gives null or false: the callers say what went wrong to the user.
#pragma once

#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Kernel/Values/OruBBox.h"
#include "VolField/Mesh/HBKInterface.h"
#include "VolField/Mesh/IndexedMesh.h"

#include <array>
#include <memory>

namespace orusdk {
class TexturedLatticeVolume;
struct TriMeshData;
} // namespace orusdk

namespace ZaVF {

class VolFieldModel;

class VolFieldModelToMeshConverter {
public:
    /// How a side resolution and an element size are related. Callers pass other values too: each rule says what
    /// they give.
    enum ECalcMethodMeshSizeEstimate : int {
        /// One size for all axes, from the geometric mean of the three extents.
        GeometricMean = 1,
        /// Each axis on its own.
        PerAxis = 2,
    };

    /// The caller keeps the model alive while the converter lives.
    explicit VolFieldModelToMeshConverter(VolFieldModel& model);
    ~VolFieldModelToMeshConverter();
    VolFieldModelToMeshConverter(const VolFieldModelToMeshConverter&) = delete;
    VolFieldModelToMeshConverter& operator=(const VolFieldModelToMeshConverter&) = delete;

    // The element size is the edge of a cell of the extraction grid. One that is not positive and finite gives null.

    /// The live volume's surface, coloured when the model has a colour channel.
    HBQ::MESH* hbkMeshFromModelBasic(double elementSize);
    /// The surface cut by the boundary body: closed, with the cut faces on the body. Face groups are numbered in an
    /// order of their positions, so that the same model gives the same groups however it was meshed.
    HBQ::MESH* hbkMeshFromModelAdvanced(double elementSize);
    /// The live volume's surface without colours.
    Zo::StrongRef<IndexedMesh> indexedMeshFromModelBasic(double elementSize);
    Zo::StrongRef<IndexedMesh> indexedMeshFromModelAdvanced(double elementSize);

    // Between the two kinds of mesh, through the converter's own context; null for null.

    HBQ::MESH* hbkMeshFromIndexedMesh(const Zo::StrongRef<IndexedMesh>& mesh);
    /// With normals, colours and face groups.
    Zo::StrongRef<IndexedMesh> indexedMeshFromHbkMesh(HBQ::MESH* mesh);
    /// Flat shaded, three vertices for each triangle.
    Zo::StrongRef<IndexedMesh> indexedMeshFromHbkMeshForRendering(HBQ::MESH* mesh);
    /// 0 for null.
    unsigned getMeshTriangleCount(HBQ::MESH* mesh);
    /// Removes the shells that enclose less than `threshold` of the mesh's volume. False for a null mesh or a threshold
    /// that is not positive.
    bool removeSmallMeshes(HBQ::MESH* mesh, float threshold);

    // The rules between an element size and a side resolution, over the box of the model's live volume. A model
    // without a live volume gives 0.

    /// The same size whatever the method.
    static double elementSizeForSideResolution(VolFieldModel& model, double side, ECalcMethodMeshSizeEstimate method);
    /// `GeometricMean`: the rounded mean count of elements per side; `PerAxis`: the largest count of whole elements
    /// along an axis, which may be 0; any other method: 1.
    static int sideResolutionForElementSize(VolFieldModel& model, double elementSize,
                                            ECalcMethodMeshSizeEstimate method);
    /// The element size of the side and the number of grid cells at that size, saturating at the largest int.
    /// `PerAxis` takes size 1 and the product of the rounded extents; any other method leaves both 0.
    static void getCellInfoForSideResolution(VolFieldModel& model, double side, double& cellSize, int& cellCount,
                                             ECalcMethodMeshSizeEstimate method);

private:
    /// The volume's surface at the element size, as the extraction gives it; false where there is none.
    static bool extractSurface(orusdk::TexturedLatticeVolume& volume, double elementSize, bool withColor,
                               bool withNormals, orusdk::TriMeshData& surface);
    HBQ::MESH* hbkMeshFromORUVolume(orusdk::TexturedLatticeVolume& volume, double elementSize, bool withColor);
    Zo::StrongRef<IndexedMesh> indexedMeshFromORUVolume(orusdk::TexturedLatticeVolume& volume, double elementSize,
                                                        bool withColor);
    static std::array<int, 3> resolutionForElementSize(const orusdk::OruBBox<double>& box, double elementSize,
                                                       ECalcMethodMeshSizeEstimate method);

    // The steps of the advanced path.
    HBQ::MESH* boundaryBodyMesh();
    HBQ::MESH* intersectWithBoundary(HBQ::MESH* lattice, HBQ::MESH* boundary);
    bool paintCutFaces(HBQ::MESH* mesh, double elementSize);

    std::unique_ptr<HBKInterface> m_hbk;
    VolFieldModel& m_model;
};

} // namespace ZaVF
