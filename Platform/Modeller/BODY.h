/// A solid of the modeller: a boundary representation, its faces, edges and vertices, and a content hash.
#pragma once

#include "Platform/Geometry/RkGeBoundBlock3d.h"
#include "Platform/Modeller/ENTITY.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class BODY final : public ENTITY {
public:
    struct Shape; ///< the library's shape and the tables made from it; seen by the modeller's sources only

    explicit BODY(std::unique_ptr<Shape> shape);
    ~BODY() override;
    Kind kind() const override { return Kind::body; }

    /// In the order in which the shape's topology first reaches them, which a saved body keeps.
    std::span<FACE* const> faces() const { return m_faces; }
    std::span<EDGE* const> edges() const { return m_edges; }
    std::span<VERTEX* const> vertices() const { return m_vertices; }

    /// A solid whose every edge bounds exactly two faces.
    bool isClosed() const;
    double volume() const;
    RkGeBoundBlock3d boundingBox() const;

    /// Made from the shape when it was built. Meshing and round trips change the library's bytes of a shape, so the
    /// hash is kept, not recomputed: a saved and opened body has the hash it had.
    std::uint64_t contentHash() const;

    std::vector<std::uint8_t> save() const;
    /// Null, with the cause in `error`, for bytes that are not a whole saved body.
    static std::unique_ptr<BODY> open(std::span<const std::uint8_t> bytes, std::string& error);

    /// Takes a new shape, as a boolean does. Entities of the old shape are gone.
    void replaceShape(std::unique_ptr<Shape> shape);
    Shape& shape() const { return *m_shape; }

private:
    void makeEntities();

    std::unique_ptr<Shape> m_shape;
    std::vector<std::unique_ptr<SUB_ENTITY>> m_entities;
    std::vector<FACE*> m_faces;
    std::vector<EDGE*> m_edges;
    std::vector<VERTEX*> m_vertices;
};
