/// What an exporter reads of a polygon mesh that a module hands it in place of a body: named, placed in the design's
/// coordinates, in a length unit, shown or hidden. Lengths are doubles, as the exporter writes them.
#pragma once

#include "Platform/Translation/MeshData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace KLV {

using UTF8String = std::string;
using UTF16String = std::u16string;
/// A point or a normal.
using PolygonVertex = std::array<double, 3>;

/// What the framework throws for a call that it cannot answer, such as an index out of range.
class GeneralException : public std::runtime_error {
public:
    explicit GeneralException(const UTF8String& message) : std::runtime_error(message) {}
};

/// A polygon by the indices of its corners in its mesh's points. Made by `PolygonFactory`, given back with `Release`.
class EditablePolygon {
public:
    EditablePolygon(const EditablePolygon&) = delete;
    EditablePolygon& operator=(const EditablePolygon&) = delete;

    std::uint32_t IndexCount() const { return std::uint32_t(m_indices.size()); }
    /// Throws `GeneralException` for a corner out of range.
    std::uint32_t Index(std::uint32_t corner) const;
    /// As many indices as the polygon has corners.
    void SetIndices(std::uint32_t count, const std::uint32_t* indices);
    /// Frees the polygon.
    void Release();

private:
    friend class PolygonFactory;
    explicit EditablePolygon(std::uint32_t corners) : m_indices(corners, 0) {}
    ~EditablePolygon();

    std::vector<std::uint32_t> m_indices;
};

class PolygonFactory {
public:
    /// A polygon of `corners` corners, all at index 0.
    static EditablePolygon* Create(std::uint32_t corners);
    /// The polygons made and not yet released, in the whole process: what a leak check reads.
    static std::size_t LiveCount();
};

/// Releases a polygon, for owners that keep polygons in a `std::unique_ptr`.
struct PolygonRelease {
    void operator()(EditablePolygon* polygon) const {
        if (polygon)
            polygon->Release();
    }
};
using PolygonPtr = std::unique_ptr<EditablePolygon, PolygonRelease>;

class IObject {
public:
    virtual ~IObject() = default;
    virtual UTF8String Name() const = 0;
    virtual UTF16String WideName() const = 0;
};

/// The length unit of an object's coordinates.
class IUnit {
public:
    enum class LengthUnit : std::uint32_t { Millimetre = 13 };
    virtual ~IUnit() = default;
    /// False when the object does not say; the exporter then takes the design's unit.
    virtual bool Unit(LengthUnit& unit) const = 0;
};

class IVisible {
public:
    virtual ~IVisible() = default;
    virtual bool IsVisible() const = 0;
};

/// Points, optional normals at the points, and polygons over the points. Indices out of range throw
/// `GeneralException`.
class IPolygonMesh : public IObject {
public:
    virtual std::uint32_t PointCount() const = 0;
    virtual PolygonVertex Point(std::uint32_t index) const = 0;
    virtual std::uint32_t PointNormalCount() const = 0;
    virtual PolygonVertex PointNormal(std::uint32_t index) const = 0;
    virtual std::uint32_t PolygonCount() const = 0;
    /// True, with the polygon, which stays the mesh's.
    virtual bool Polygon(std::uint32_t index, const EditablePolygon*& polygon) const = 0;
};

/// The mesh as triangles in floats, as mesh files take it: each polygon a fan about its first corner.
MeshData meshDataOf(const IPolygonMesh& mesh);

} // namespace KLV
