// The wrapper's references to the design's own geometry, their keys and their content hashes.
#include "Platform/Geometry/RkGeCurve3d.h"
#include "Platform/Geometry/RkGePolyline3d.h"
#include "Platform/Host/Base/Utility.h"
#include "Platform/Host/Base/Uuid.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/Component/OccurrencePath.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/Geometry/Geometry3D.h"
#include "Platform/Host/Geometry/Sketch.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Modeller/BODY.h"
#include "VolField/Mesh/IndexedMeshBuilder.h"
#include "VolField/OruInterop/OruRefSDFMesh.h"
#include "VolField/OruInterop/OruRefWrapper.h"
#include "VolField/OruInterop/ReferenceKeys.h"

#include <vector>

namespace ZaVF {
namespace {

/// A path to a vertex is shown as a point; its qualifier names a vertex of the body.
constexpr std::uint32_t kVertexClientTypes[] = {vertexClientType, 512};

// Stays all zero when the entity has no segment or asset, or when the asset's guid text cannot be
// parsed.
ReferenceKeys::Guid assetGuidOf(const Zo::Entity& entity) {
    ReferenceKeys::Guid guid{};
    const Zo::Segment* segment = entity.segment();
    if (!segment || !segment->asset())
        return guid;
    if (const std::optional<Zo::Uuid> parsed = Zo::uuidFromString(segment->asset()->guid()))
        std::copy(parsed->begin(), parsed->end(), guid.begin());
    return guid;
}

std::uint32_t segmentIdOf(const Zo::Entity& entity) {
    return entity.segment() ? entity.segment()->id() : 0;
}

/// Faceted as finely as for display, but with triangles no more than three times as long as they are wide, since
/// distances are measured to them.
IndexedMeshBuilder::TessellationSettings measuringSettings(const BODY* body) {
    IndexedMeshBuilder::TessellationSettings settings(body);
    settings.gridAspectRatio = 3.0;
    return settings;
}

} // namespace

// Tells which geometry is meant, not what it looks like: only ids enter the key, so a changed
// shape or placement shows in createHashFromObjectPath and not here. Two faces of one body differ
// by the qualifier, say 7 and 8. A path without a leaf gives 0.
std::uint64_t OruRefWrapper::getRefKeyFromObjectPath(const Zo::ObjectPath& path) {
    const Zo::Entity* leaf = path.leaf();
    if (!leaf)
        return 0;
    const ReferenceKeys::Guid guid = assetGuidOf(*leaf);
    if (!Zo::query<Za::BrevantComponent>(leaf))
        return ReferenceKeys::ofEntity(guid, segmentIdOf(*leaf), leaf->id(), path.leafClientType(),
                                       path.leafQualifier());
    // An occurrence is keyed by the chain of occurrences and components that leads to it.
    std::vector<std::uint64_t> ids;
    // Two occurrences of one component share the same leaf, so its id alone would give both one
    // key. Ids are taken in stack order: occurrence 12, component 30, occurrence 15, component 31
    // give {12, 30, 15, 31}. Null entries and other entities are passed over.
    for (const auto& entry : path.stack()) {
        const Zo::Entity* entity = entry.get();
        if (!entity)
            continue;
        if (Zo::query<Zo::Comp::ComponentInstance>(entity))
            ids.push_back(entity->id());
        if (Zo::query<Za::BrevantComponent>(entity))
            ids.push_back(entity->id());
    }
    return ReferenceKeys::ofOccurrence(guid, segmentIdOf(*leaf), ids);
}

std::uint64_t OruRefWrapper::getRefKeyFromTransformMatrix(const RkGeMatrix3d& matrix) {
    return ReferenceKeys::ofTransform(matrix);
}

std::uint64_t OruRefWrapper::getRefKeyFromCustomCallbackId(const std::string& id) {
    return ReferenceKeys::ofCustomCallback(id);
}

std::uint64_t OruRefWrapper::createHashFromObjectPath(const Zo::ObjectPath& path) {
    using Zo::Utility::HashUtil::combine;
    const Zo::Entity* leaf = path.leaf();
    if (const auto* body = Zo::query<Zo::BREP::Body>(leaf)) {
        if (!path.isQualifiedAndPoppable())
            return body->contentHash();
        // A face, edge or vertex changes whenever its body does: its hash is the body's, told apart by its number.
        return body->contentHash() ? combine(combine(body->contentHash(), 1), path.leafQualifier()) : 0;
    }
    if (const auto* mesh = dynamic_cast<const ZaMesh::MREP::IMeshBody*>(leaf)) {
        const std::uint64_t geometry =
            path.isQualifiedAndPoppable() ? mesh->faceGroupHash(path.leafQualifier()) : mesh->geometryHash();
        // The transform is mixed in because the reference measures distances in place: a mesh body
        // that was only moved must get another hash even if its triangles are the same.
        return combine(geometry, ReferenceKeys::ofTransform(mesh->transform()));
    }
    // For an occurrence the placement is the content: moving it changes this hash, while its key,
    // made of ids, stays and keeps the uuid.
    if (Zo::query<Za::BrevantComponent>(leaf))
        return ReferenceKeys::ofTransform(Zo::Comp::OccurrencePath(path).transform());
    // Sketch points, work points and sketch curves end here, so isOruRefUpToDate is false for them
    // even when nothing has moved.
    return 0;
}

Zo::StrongRefCreator<OruRefWrapper> OruRefWrapper::makeFromObjectPath(const Zo::PassiveRef<OruRefStore>& store,
                                                                      const orusdk::OruUuid& uuid,
                                                                      const Zo::ObjectPath& path) {
    Zo::StrongRef<OruRefWrapper> wrapper = make(store, uuid);
    if (!wrapper)
        return wrapper;
    // Taken from the same path as the reference built below, so that isOruRefUpToDate can later
    // tell whether the geometry changed. The results of the builders are not tested here; after a
    // failure the kind is still None, which the caller sees through isValid.
    wrapper->m_refHash = createHashFromObjectPath(path);
    Zo::Entity* leaf = path.leaf();
    if (const auto* point = Zo::query<Zo::Geometry::Point3D>(leaf)) {
        // A sketch point is held in the coordinates of its sketch and has to be placed first; the
        // work point below is used as it is.
        wrapper->makeRefFromPoint(Zo::Geometry::sketchTransform(path) * point->point());
        return wrapper;
    }
    if (const auto* point = Zo::query<Zo::Geometry::WorkPoint>(leaf)) {
        wrapper->makeRefFromPoint(point->point());
        return wrapper;
    }
    if (const auto* curve = Zo::query<Zo::Geometry::Curve3D>(leaf)) {
        const RkGeMatrix3d placement = Zo::Geometry::sketchTransform(path);
        std::vector<RkGePoint3d> points = curve->points();
        for (RkGePoint3d& p : points)
            p = placement * p;
        const RkGePolyline3d polyline(std::move(points));
        wrapper->makeRefFromCurve(&polyline);
        return wrapper;
    }
    if (auto* body = Zo::query<Zo::BREP::Body>(leaf)) {
        if (!path.isQualifiedAndPoppable()) {
            wrapper->makeRefFromBREPBody(body->getEntityPtr());
            return wrapper;
        }
        ENTITY* entity = body->getEntityPtr(path.leafQualifier());
        // The type of the entity found decides. A vertex counts only with client type 256 or 512;
        // with another it fails the edge test too, and the wrapper stays without a reference, as
        // it does when the qualifier finds no entity.
        if (auto* face = dynamic_cast<FACE*>(entity))
            wrapper->makeRefFromBREPFace(face);
        else if (auto* vertex = dynamic_cast<VERTEX*>(entity);
                 vertex && std::ranges::find(kVertexClientTypes, path.leafClientType()) != std::end(kVertexClientTypes))
            wrapper->makeRefFromPoint(vertex->position());
        else if (const auto* edge = dynamic_cast<EDGE*>(entity))
            wrapper->makeRefFromCurve(edge->curve().get());
        return wrapper;
    }
    if (const auto* mesh = dynamic_cast<const ZaMesh::MREP::IMeshBody*>(leaf)) {
        if (path.isQualifiedAndPoppable())
            wrapper->makeRefFromMeshFaceGroup(mesh, path.leafQualifier());
        else
            wrapper->makeRefFromMeshBody(mesh);
        return wrapper;
    }
    if (Zo::query<Za::BrevantComponent>(leaf))
        wrapper->makeRefFromTransformMatrix(Zo::Comp::OccurrencePath(path).transform());
    return wrapper;
}

// Kind and reference are set together, and only with a mesh in hand; a null mesh leaves the
// wrapper as it was, so a new one stays invalid.
bool OruRefWrapper::makeRefFromMesh(const Zo::StrongRef<IndexedMesh>& mesh) {
    if (!mesh)
        return false;
    m_oruRef = std::make_shared<OruRefSDFMesh>(mesh, uuid());
    m_refType = Mesh;
    return true;
}

bool OruRefWrapper::makeRefFromBREPBody(BODY* body) {
    IndexedMeshBuilder::TessellationSettings settings = measuringSettings(body);
    return makeRefFromMesh(IndexedMeshBuilder::indexedMeshFromJVNBody(body, 0, &settings));
}

bool OruRefWrapper::makeRefFromBREPFace(FACE* face) {
    // The settings are made from the body that owns the face, so that a face alone is faceted by
    // the same settings as its whole body.
    IndexedMeshBuilder::TessellationSettings settings = measuringSettings(face ? face->body() : nullptr);
    return makeRefFromMesh(IndexedMeshBuilder::indexedMeshFromJVNFace(face, 0, &settings));
}

bool OruRefWrapper::makeRefFromMeshBody(const ZaMesh::MREP::IMeshBody* meshBody) {
    return makeRefFromMesh(IndexedMeshBuilder::indexedMeshFromMeshBody(meshBody, false));
}

bool OruRefWrapper::makeRefFromMeshFaceGroup(const ZaMesh::MREP::IMeshBody* meshBody,
                                             const std::uint64_t& faceGroupId) {
    return makeRefFromMesh(IndexedMeshBuilder::indexedMeshFromMeshFaceGroup(meshBody, faceGroupId, false));
}

} // namespace ZaVF
