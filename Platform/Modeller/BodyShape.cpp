/*
 * Gives a library shape its content hash, its entity tables and its facetings, each made once per
 * settings and then reused.
 */
#include "Platform/Modeller/Private/BodyShape.h"

#include <BinTools.hxx>
#include <TopExp.hxx>

#include <sstream>

// The hash reads the member, not the moved-from argument, so shape must be declared before hash.
BODY::Shape::Shape(TopoDS_Shape made) : shape(std::move(made)), hash(hashOfShape(shape)) {
    mapEntities();
}

void BODY::Shape::mapEntities() {
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
}

const Faceting& BODY::Shape::faceting(const JVQ_FACET_SETTINGS& settings) {
    // Held while faceting, so a second caller with equal settings waits and shares the result.
    const std::lock_guard lock(m_facetingsLock);
    auto& faceting = m_facetings[settings];
    if (!faceting)
        faceting = std::make_unique<Faceting>(shape, settings);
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
