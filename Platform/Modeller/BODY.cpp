/*
 * Wraps a library shape as a solid with numbered entities, measures it, and converts it to and
 * from bytes. An entity holds just its body and index, and each measurement looks up the geometry
 * in the shape's tables when asked. Those tables count from 1 and the entities from 0, hence the
 * index() + 1 in the lookups. Saving and opening carry the content hash along with the shape.
 */
#include "Platform/Modeller/BODY.h"

#include "Platform/Modeller/Private/BodyShape.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>

#include <bit>
#include <cstring>
#include <sstream>

namespace {

// Stored in designs: a saved body is this tag, the version, the content hash, then the library's bytes.
constexpr char savedBodyTag[4] = {'J', 'V', 'Q', 'B'};
constexpr std::uint32_t savedBodyVersion = 1;
// The tag lies at offset 0, the version at 4 and the hash at 8, so the library's bytes begin at
// 16.
constexpr std::size_t savedBodyHeader = 4 + 4 + 8;

template <class T>
void append(std::vector<std::uint8_t>& bytes, T value) {
    // The value's memory is copied as it stands, so the stored byte order is the machine's; other
    // machines must fail to build.
    static_assert(std::endian::native == std::endian::little);
    const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), first, first + sizeof value);
}

template <class T>
T read(std::span<const std::uint8_t> bytes, std::size_t offset) {
    T value;
    // The bytes at an offset need not be aligned for T, so they are copied, not cast. The caller
    // must have checked that offset + sizeof(T) lies within the span.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace

// The shape must not be null: its tables are read at once to number the entities.
BODY::BODY(std::unique_ptr<Shape> shape) : m_shape(std::move(shape)) {
    makeEntities();
}

BODY::~BODY() = default;

void BODY::replaceShape(std::unique_ptr<Shape> shape) {
    // The new shape goes in first, because makeEntities takes its counts from it. The body keeps
    // its address, but entity pointers and spans obtained earlier no longer hold.
    m_shape = std::move(shape);
    makeEntities();
}

void BODY::makeEntities() {
    m_entities.clear();
    m_faces.clear();
    m_edges.clear();
    m_vertices.clear();
    // m_entities owns every entity, and the typed lists only point to them. Growing m_entities
    // moves the owning pointers, not the entities, so the listed addresses stay good.
    const auto make = [this]<class Entity>(std::vector<Entity*>& list, int count) {
        for (int index = 0; index < count; ++index) {
            auto& entity = m_entities.emplace_back(std::make_unique<Entity>(this, index));
            list.push_back(static_cast<Entity*>(entity.get()));
        }
    };
    make(m_faces, m_shape->faces.Extent());
    make(m_edges, m_shape->edges.Extent());
    make(m_vertices, m_shape->vertices.Extent());
}

bool BODY::isClosed() const {
    if (m_shape->shape.IsNull() || m_faces.empty())
        return false;
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
    TopExp::MapShapesAndAncestors(m_shape->shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
    // A plain box has 12 edges with two faces each and passes; without one face, four edges have a
    // single face and the first of them ends the loop.
    for (int edge = 1; edge <= facesOfEdges.Extent(); ++edge) {
        const TopoDS_Edge& key = TopoDS::Edge(facesOfEdges.FindKey(edge));
        // A seam bounds its one face twice; a degenerate edge at a pole bounds one face and no area.
        if (BRep_Tool::Degenerated(key))
            continue;
        const auto& faces = facesOfEdges(edge);
        const bool seam = faces.Extent() == 1 && BRep_Tool::IsClosed(key, TopoDS::Face(faces.First()));
        if (faces.Extent() != 2 && !seam)
            return false;
    }
    return true;
}

double BODY::volume() const {
    GProp_GProps properties;
    BRepGProp::VolumeProperties(m_shape->shape, properties);
    // The library integrates with unit density, so the mass is the volume, as it is the area of a
    // face and the length of an edge below.
    return properties.Mass();
}

RkGeBoundBlock3d BODY::boundingBox() const {
    Bnd_Box box;
    // The two false flags leave out any triangulation and the shape's tolerances, so the box
    // follows the geometry itself.
    BRepBndLib::AddOptimal(m_shape->shape, box, false, false);
    // Get throws on a void box, so a shape without extent returns early.
    if (box.IsVoid())
        return {};
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return {{x0, y0, z0}, {x1, y1, z1}};
}

std::uint64_t BODY::contentHash() const {
    return m_shape->hash;
}

std::vector<std::uint8_t> BODY::save() const {
    std::ostringstream stream(std::ios::binary);
    // Triangles and normals are left out and the format version is fixed, so the bytes do not
    // follow the library's default format.
    BinTools::Write(m_shape->shape, stream, false, false, BinTools_FormatVersion_VERSION_3);
    const std::string shapeBytes = std::move(stream).str();

    std::vector<std::uint8_t> bytes(std::begin(savedBodyTag), std::end(savedBodyTag));
    append(bytes, savedBodyVersion);
    append(bytes, m_shape->hash);
    bytes.insert(bytes.end(), shapeBytes.begin(), shapeBytes.end());
    return bytes;
}

std::unique_ptr<BODY> BODY::open(std::span<const std::uint8_t> bytes, std::string& error) {
    // The size is tested first, which keeps the tag comparison and the later reads at offsets 4
    // and 8 in range.
    if (bytes.size() < savedBodyHeader || std::memcmp(bytes.data(), savedBodyTag, 4) != 0) {
        error = "not a saved body";
        return nullptr;
    }
    if (const auto version = read<std::uint32_t>(bytes, 4); version > savedBodyVersion) {
        error = "a saved body of the newer version " + std::to_string(version);
        return nullptr;
    }
    std::istringstream stream(std::string(bytes.begin() + savedBodyHeader, bytes.end()), std::ios::binary);
    TopoDS_Shape shape;
    try {
        BinTools::Read(shape, stream);
    } catch (const Standard_Failure& failure) {
        error = std::string("a damaged saved body: ") + failure.GetMessageString();
        return nullptr;
    }
    // Reading can also fail without throwing, so the shape and the stream are both checked.
    if (shape.IsNull() || !stream) {
        error = "a saved body that is cut short";
        return nullptr;
    }
    // The stored hash is handed over as read, not computed from the reopened shape.
    return std::make_unique<BODY>(std::make_unique<Shape>(std::move(shape), read<std::uint64_t>(bytes, 8)));
}

double FACE::area() const {
    GProp_GProps properties;
    BRepGProp::SurfaceProperties(body()->shape().faces(index() + 1), properties);
    return properties.Mass();
}

RkGePoint3d FACE::centre() const {
    GProp_GProps properties;
    BRepGProp::SurfaceProperties(body()->shape().faces(index() + 1), properties);
    const gp_Pnt centre = properties.CentreOfMass();
    return {centre.X(), centre.Y(), centre.Z()};
}

double EDGE::length() const {
    GProp_GProps properties;
    BRepGProp::LinearProperties(body()->shape().edges(index() + 1), properties);
    return properties.Mass();
}

RkGePoint3d EDGE::centre() const {
    GProp_GProps properties;
    BRepGProp::LinearProperties(body()->shape().edges(index() + 1), properties);
    const gp_Pnt centre = properties.CentreOfMass();
    return {centre.X(), centre.Y(), centre.Z()};
}

RkGePoint3d VERTEX::position() const {
    // The point already includes the vertex's placement in the shape.
    const gp_Pnt point = BRep_Tool::Pnt(TopoDS::Vertex(body()->shape().vertices(index() + 1)));
    return {point.X(), point.Y(), point.Z()};
}
