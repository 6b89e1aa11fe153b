/*
 * Sorts a mesh's triangles by face group, checks that its arrays fit together, and turns them into
 * stored byte entries and back. Saving and loading walk the same list of names and members, so an
 * array is written and read under one name. Loading fills the container first and then puts it
 * through the same check that other callers can ask for with `fault`.
 */
#include "Platform/Host/MeshBody/MeshFacetDataContainer.h"

#include "Platform/Host/Base/ParallelAllOf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZaMesh::MREP::DataModel {

void MeshFacetDataContainer::getTriangleData(
    std::vector<std::uint32_t>& indices, bool withGroups,
    std::map<std::uint32_t, std::vector<std::uint32_t>>& trianglesByFaceGroup) const {
    // The indices are given with or without groups. The map is cleared in both cases, so a caller
    // that reuses one finds no lists of an earlier mesh in it.
    indices = triangles;
    trianglesByFaceGroup.clear();
    if (!withGroups)
        return;
    // A group's triangles mostly lie together, so the lists are found once for each run of one group, not for each
    // triangle; and counted first, so that each is made at its size.
    const auto forEachRun = [&](auto visit) {
        // For the groups 5, 5, 2, 5 the runs are (5, 0, 2), (2, 2, 3) and (5, 3, 4), with `end`
        // one past the last triangle.
        for (std::size_t first = 0, end = 0; first < faceGroups.size(); first = end) {
            for (end = first + 1; end < faceGroups.size() && faceGroups[end] == faceGroups[first];)
                ++end;
            visit(faceGroups[first], std::uint32_t(first), std::uint32_t(end));
        }
    };
    std::map<std::uint32_t, std::size_t> sizes;
    // Added up, not assigned, because a group can come back in a later run: group 5 above counts 2
    // + 1 = 3.
    forEachRun([&](std::uint32_t group, std::uint32_t first, std::uint32_t end) { sizes[group] += end - first; });
    for (const auto& [group, size] : sizes)
        trianglesByFaceGroup[group].reserve(size);
    // Runs come in triangle order, so each list ends up ascending without a sort: 0, 1, 3 for
    // group 5.
    forEachRun([&](std::uint32_t group, std::uint32_t first, std::uint32_t end) {
        std::vector<std::uint32_t>& list = trianglesByFaceGroup[group];
        for (std::uint32_t triangle = first; triangle < end; ++triangle)
            list.push_back(triangle);
    });
}

std::optional<std::string> MeshFacetDataContainer::fault() const {
    // The counts divide by three and round down, so they mean something only once the whole
    // triples are checked below.
    const std::size_t vertices = vertexCount();
    // With 4 vertices, normals must number 12, texture coordinates 8 and colours 16, or else be
    // absent.
    const auto perVertex = [&](std::size_t size, std::size_t width) { return size == 0 || size == vertices * width; };
    if (positions.size() % 3 != 0 || triangles.size() % 3 != 0)
        return "positions or triangles that are not whole triples";
    if (!perVertex(normals.size(), 3) || !perVertex(textureCoordinates.size(), 2) || !perVertex(colors.size(), 4))
        return "normals, texture coordinates or colours that are not one for each vertex";
    // Unlike the arrays above, face groups may not be left out when there are triangles.
    if (faceGroups.size() != triangleCount())
        return "face groups that are not one for each triangle";
    // The per-element passes come last, after the cheap comparisons of lengths.
    if (!Zo::parallelAllOf(triangles.size(), [&](std::size_t corner) { return triangles[corner] < vertices; }))
        return "a triangle index past the last vertex";
    if (!Zo::parallelAllOf(positions.size(), [&](std::size_t at) { return std::isfinite(positions[at]); }))
        return "a vertex position that is not finite";
    return std::nullopt;
}

} // namespace ZaMesh::MREP::DataModel

namespace Zo {
namespace {

using Container = ZaMesh::MREP::DataModel::MeshFacetDataContainer;

// Stored in designs: the names of the arrays, each a byte entry of its elements in the machine's order, which is
// little-endian on every machine that we build for.
template <class Visit>
void forEachArray(Visit visit) {
    // The members differ in element type, so a visitor must be generic.
    visit("positions", &Container::positions);
    visit("normals", &Container::normals);
    visit("textureCoordinates", &Container::textureCoordinates);
    visit("colors", &Container::colors);
    visit("triangles", &Container::triangles);
    visit("faceGroups", &Container::faceGroups);
}

template <class Element>
std::vector<std::uint8_t> bytesOf(const std::vector<Element>& array) {
    std::vector<std::uint8_t> bytes(array.size() * sizeof(Element));
    // An empty vector may have a null data pointer, which `memcpy` must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(bytes.data(), array.data(), bytes.size());
    return bytes;
}

template <class Element>
void read(std::vector<Element>& array, const char* name, const JSONNode& stored, LoadContext& context) {
    std::vector<std::uint8_t> bytes;
    context.bytes(stored[name], bytes);
    // Ten bytes for four-byte elements leave a remainder of 2, so they are refused.
    if (bytes.size() % sizeof(Element) != 0)
        context.fail(std::string("a mesh array \"") + name + "\" that is not whole elements");
    array.resize(bytes.size() / sizeof(Element));
    if (!bytes.empty())
        std::memcpy(array.data(), bytes.data(), bytes.size());
}

} // namespace

JSONNode MemberCodec<Container>::save(const Container& value, SaveContext& context) {
    JSONNode::Members members;
    forEachArray(
        [&](const char* name, auto array) { members.emplace_back(name, context.bytes(bytesOf(value.*array))); });
    return members;
}

void MemberCodec<Container>::load(Container& value, const JSONNode& stored, LoadContext& context) {
    if (!stored.asObject())
        context.fail("expected the arrays of a mesh");
    forEachArray([&](const char* name, auto array) { read(value.*array, name, stored, context); });
    // Arrays that are each whole can still disagree with one another, so this check waits until
    // all are read.
    if (const auto fault = value.fault())
        context.fail("a mesh with " + *fault);
}

} // namespace Zo
