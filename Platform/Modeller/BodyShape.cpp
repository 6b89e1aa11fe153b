#include "Platform/Modeller/Private/BodyShape.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BinTools.hxx>
#include <TopExp.hxx>

#include <numbers>
#include <sstream>

BODY::Shape::Shape(TopoDS_Shape made) : shape(std::move(made)), hash(hashOfShape(shape)) {
    mapEntities();
}

void BODY::Shape::mapEntities() {
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
}

const Faceting& BODY::Shape::faceting(double surfaceTolerance, double normalToleranceDegrees) {
    const std::lock_guard lock(m_facetingsLock);
    auto& faceting = m_facetings[{surfaceTolerance, normalToleranceDegrees}];
    if (!faceting) {
        // The copy keeps the body's own shape free of triangulations, whose presence would change its bytes.
        BRepBuilderAPI_Copy copier(shape, true, false);
        faceting = std::make_unique<Faceting>();
        faceting->copy = copier.Shape();
        IMeshTools_Parameters parameters;
        parameters.Deflection = surfaceTolerance;
        parameters.Angle = normalToleranceDegrees * std::numbers::pi / 180.0;
#if defined(__SANITIZE_THREAD__)
        // Open CASCADE is not built for ThreadSanitizer, and its parallel faceter hands work over through TBB code
        // compiled into it: the sanitizer cannot see those hand-overs, and takes the pool's reuse of the faceter's
        // tasks and of its stack for races. On one thread the faceter makes the same triangles.
        parameters.InParallel = false;
#else
        parameters.InParallel = true;
#endif
        BRepMesh_IncrementalMesh mesher(faceting->copy, parameters);
        // The copy has the topology of the shape, so it reaches its faces in the same order and with the same
        // orientation within the solid.
        TopExp::MapShapes(faceting->copy, TopAbs_FACE, faceting->faces);
    }
    return *faceting;
}

std::uint64_t hashOfShape(const TopoDS_Shape& shape) {
    std::ostringstream stream(std::ios::binary);
    BinTools::Write(shape, stream, false, false, BinTools_FormatVersion_VERSION_3);
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : std::move(stream).str())
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    return hash;
}
