/// What a body holds of the library: its shape, the maps that number its entities, and its facetings.
#pragma once

#include "Platform/Modeller/BODY.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <map>
#include <mutex>
#include <tuple>

/// A triangulated copy of a whole solid. Faceting face by face leaves cracks along shared edges, so a body is faceted
/// once for each setting and reported face by face from the copy.
struct Faceting {
    TopoDS_Shape copy;
    TopTools_IndexedMapOfShape faces; ///< in the order of the body's faces
};

struct BODY::Shape {
    explicit Shape(TopoDS_Shape made);
    /// A shape read back, with the hash it was saved with.
    Shape(TopoDS_Shape read, std::uint64_t hash) : shape(std::move(read)), hash(hash) { mapEntities(); }

    const Faceting& faceting(double surfaceTolerance, double normalToleranceDegrees);

    TopoDS_Shape shape;
    std::uint64_t hash = 0;
    TopTools_IndexedMapOfShape faces, edges, vertices;

private:
    void mapEntities();

    std::mutex m_facetingsLock;
    std::map<std::tuple<double, double>, std::unique_ptr<Faceting>> m_facetings;
};

/// The FNV-1a hash of the library's bytes of a shape.
std::uint64_t hashOfShape(const TopoDS_Shape& shape);
