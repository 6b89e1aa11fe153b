/// What a body holds of the library: its shape, the maps that number its entities, and its facetings.
#pragma once

#include "Platform/Modeller/BODY.h"
#include "Platform/Modeller/JVQ_FACET_ENTITY.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <map>
#include <mutex>
#include <vector>

/// The facets of one face, as the faceter reports them.
struct FaceFacets {
    bool meshed = false; ///< false where the library could not mesh the face
    std::vector<JVQ_FACET_VERTEX> vertices;
    std::vector<std::array<int, 3>> triangles; ///< counterclockwise seen from outside the solid
};

/// A whole solid faceted at once. Faceting face by face leaves cracks along shared edges, so a body is faceted once
/// for each setting, as one welded mesh, and reported face by face from it.
struct Faceting {
    Faceting(const TopoDS_Shape& shape, const JVQ_FACET_SETTINGS& settings);

    std::vector<FaceFacets> faces; ///< in the order of the body's faces
};

struct BODY::Shape {
    explicit Shape(TopoDS_Shape made);
    /// A shape read back, with the hash it was saved with.
    Shape(TopoDS_Shape read, std::uint64_t hash) : shape(std::move(read)), hash(hash) { mapEntities(); }

    const Faceting& faceting(const JVQ_FACET_SETTINGS& settings);

    TopoDS_Shape shape;
    std::uint64_t hash = 0;
    TopTools_IndexedMapOfShape faces, edges, vertices;

private:
    void mapEntities();

    std::mutex m_facetingsLock;
    std::map<JVQ_FACET_SETTINGS, std::unique_ptr<Faceting>> m_facetings;
};

/// The FNV-1a hash of the library's bytes of a shape.
std::uint64_t hashOfShape(const TopoDS_Shape& shape);
