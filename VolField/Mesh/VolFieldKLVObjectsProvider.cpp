/*
 * Gives the host's exporter a triangle mesh for each visible volumetric model whose boundary body
 * is visible too. The factory makes a provider, which walks the component's models, extracts each
 * volume's surface at a coarse size and copies it into a polygon mesh that the exporter then reads
 * by index. A model whose surface can't be made raises an internal alert and is skipped, and the
 * others still go out. The mesh has to be filled before it is read, since it starts without points
 * or polygons.
 */
#include "VolField/Mesh/VolFieldKLVObjectsProvider.h"

#include "Platform/Geometry/RkGePoint3d.h"
#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/Base/Uuid.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"

namespace KLV {

PolygonVertex VolFieldKLVPolygonMesh::Point(std::uint32_t index) const {
    if (index >= PointCount())
        throw GeneralException("Invalid vertex index.");
    return m_points[index];
}

PolygonVertex VolFieldKLVPolygonMesh::PointNormal(std::uint32_t index) const {
    // Nothing adds normals to this mesh, so the count stays 0 and every index throws.
    if (index >= PointNormalCount())
        throw GeneralException("Invalid vertex normal index.");
    return m_pointNormals[index];
}

bool VolFieldKLVPolygonMesh::Polygon(std::uint32_t index, const EditablePolygon*& polygon) const {
    if (index >= PolygonCount())
        throw GeneralException("Invalid polygon index.");
    // The mesh keeps ownership: the pointer handed out is good only until the next `fill` or the
    // mesh's end.
    polygon = m_polygons[index].get();
    return true;
}

bool VolFieldKLVPolygonMesh::fill(const std::vector<float>& vertices, const std::vector<std::uint32_t>& triangles,
                                  const RkGeMatrix3d& transform) {
    // Cleared before the size check, so that a refused fill leaves no earlier geometry behind.
    m_points.clear();
    m_pointNormals.clear();
    m_polygons.clear();
    // Whole triples only: 11 floats give 3 vertices, and the last two floats are ignored.
    const std::size_t vertexCount = vertices.size() / 3, triangleCount = triangles.size() / 3;
    if (vertexCount < 3 || triangleCount == 0)
        return false;
    m_points.reserve(vertexCount);
    // Vertex v becomes point v, which lets the triangles keep their indices unchanged.
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const RkGePoint3d placed = transform * RkGePoint3d{vertices[3 * v], vertices[3 * v + 1], vertices[3 * v + 2]};
        m_points.push_back({placed.x, placed.y, placed.z});
    }
    m_polygons.reserve(triangleCount);
    for (std::size_t t = 0; t < triangleCount; ++t) {
        PolygonPtr polygon(PolygonFactory::Create(3));
        // Triangle 2, for example, takes its corners from entries 6, 7 and 8.
        polygon->SetIndices(3, &triangles[3 * t]);
        m_polygons.push_back(std::move(polygon));
    }
    return true;
}

} // namespace KLV

namespace ZaVF {
namespace {

/// The side resolution of an exported model: the fast basic conversion, coarse enough for any model.
constexpr double exportSideResolution = 64.0;

class VolFieldKLVObjectsProvider final : public Za::KLVObjectsProvider {
public:
    void getPolygonMeshesFromComponent(Za::BrevantComponent* component, Za::ProvidedMeshes& meshes) override {
        // Without options the meshes are provided; only options that exclude them stop it here.
        if (options() && !options()->includeProvidedMeshes())
            return;
        const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::get(component);
        if (!root)
            return;
        for (const Zo::StrongRef<VolFieldModel>& model : root->getAllVolFieldModels())
            if (model->isVisible(nullptr) && model->isBoundaryBodyVisible())
                if (auto mesh = meshOf(*model))
                    meshes.push_back({std::move(mesh), model->getBoundaryEntity()});
    }

private:
    static std::unique_ptr<KLV::IPolygonMesh> meshOf(VolFieldModel& model) {
        VolFieldModelToMeshConverter converter(model);
        // The size follows the model's own bounds, and is 0 when it has no live volume; the
        // conversion below then returns null.
        const double elementSize = VolFieldModelToMeshConverter::elementSizeForSideResolution(
            model, exportSideResolution, VolFieldModelToMeshConverter::GeometricMean);
        const Zo::StrongRef<IndexedMesh> surface = converter.indexedMeshFromModelBasic(elementSize);
        // Null stands for a missing volume as well as for an extraction that failed or was
        // interrupted.
        if (!surface) {
            Zo::bugAlertInternal("Could not generate polygon mesh for volumetric model rendering.",
                                 "VolFieldKLVObjectsProvider::getPolygonMeshesFromComponent");
            return nullptr;
        }
        std::vector<float> vertices;
        std::vector<std::uint32_t> triangles;
        // Only positions and triangles are taken; the null arguments pass over the buffers that
        // the export mesh has no use for.
        surface->moveIndexedMeshData(&vertices, nullptr, nullptr, nullptr, &triangles, nullptr);
        // Each export names its meshes anew.
        auto mesh = std::make_unique<KLV::VolFieldKLVPolygonMesh>(
            Zo::HStringfromUuid(Zo::UuidGenerator::generateRandomUuid()), KLV::UTF16String());
        // The volume lies in the coordinates of the body's component; the export is in the design's.
        mesh->fill(vertices, triangles, model.getModelOccurrencePath().transform());
        mesh->setVisible(true);
        return mesh;
    }
};

class VolFieldKLVObjectsProviderFactory final : public Za::KLVObjectsProviderFactory {
public:
    std::unique_ptr<Za::KLVObjectsProvider> createProvider() const override {
        return std::make_unique<VolFieldKLVObjectsProvider>();
    }
};

} // namespace

// The one way to reach the classes above from outside, as they are local to this source.
std::unique_ptr<Za::KLVObjectsProviderFactory> makeKLVObjectsProviderFactory() {
    return std::make_unique<VolFieldKLVObjectsProviderFactory>();
}

} // namespace ZaVF
