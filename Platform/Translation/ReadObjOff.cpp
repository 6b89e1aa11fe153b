/*
 * Parses OBJ and OFF text into a triangle mesh, line by line through TextScanner. Each reader
 * gathers positions and passes its faces to addPolygon, which checks the indices and cuts each
 * face into triangles. Malformed numbers and faces throw FileFailure through fail. OBJ faces are
 * held back until the whole text is read, while OFF gives its counts first and its vertices before
 * its faces.
 */
#include "Platform/Translation/Private/FileFailure.h"
#include "Platform/Translation/Private/Readers.h"
#include "Platform/Translation/Private/TextScanner.h"

namespace KLV {

MeshData readObj(std::string_view bytes) {
    TextScanner scanner(bytes);
    MeshData mesh;
    std::vector<std::vector<long long>> faces; // read first: a face may come before the vertices it names
    while (!scanner.atEnd()) {
        std::string_view line = scanner.nextLine();
        const std::string_view keyword = TextScanner::word(line);
        // Other keywords, comments and blank lines match neither branch and are passed over.
        if (keyword == "v") {
            for (int axis = 0; axis < 3; ++axis)
                mesh.positions.push_back(scanner.number<float>(line));
        } else if (keyword == "f") {
            auto& corners = faces.emplace_back();
            for (std::string_view corner = TextScanner::word(line); !corner.empty(); corner = TextScanner::word(line)) {
                std::string_view index = corner.substr(0, corner.find('/')); // "v", "v/vt", "v//vn" or "v/vt/vn"
                // With 5 vertices read, 1 becomes 0 and -1 becomes 4; 0 becomes -1, which
                // addPolygon refuses.
                const long long number = scanner.number<long long>(index);
                // From 1, or from the end when negative, as the vertices read so far.
                corners.push_back(number < 0 ? (long long)(mesh.vertexCount()) + number : number - 1);
            }
        }
    }
    for (const auto& corners : faces)
        addPolygon(mesh, corners);
    return mesh;
}

MeshData readOff(std::string_view bytes) {
    TextScanner scanner(bytes);
    // Comments and blank lines may come anywhere.
    const auto meaningful = [&] {
        while (!scanner.atEnd()) {
            std::string_view line = scanner.nextLine();
            line = line.substr(0, line.find('#'));
            if (line.find_first_not_of(" \t") != std::string_view::npos)
                return line;
        }
        fail("the file is cut short");
    };
    std::string_view line = meaningful();
    if (TextScanner::word(line) != "OFF")
        fail("the file does not begin with OFF");
    // The counts may share the line with OFF or stand on the next line that has content.
    if (line.find_first_not_of(" \t") == std::string_view::npos)
        line = meaningful();
    // The declarators are evaluated left to right, so vertices is read before faces; anything
    // after them on the line is ignored.
    const auto vertices = scanner.number<long long>(line), faces = scanner.number<long long>(line);
    // Each vertex or face takes at least one byte, so a larger count cannot be true, and refusing
    // it here bounds the loops below.
    if (vertices < 0 || faces < 0 || vertices > (long long)bytes.size() || faces > (long long)bytes.size())
        fail("the counts of vertices and faces are out of range");
    MeshData mesh;
    for (long long v = 0; v < vertices; ++v) {
        line = meaningful();
        for (int axis = 0; axis < 3; ++axis)
            mesh.positions.push_back(scanner.number<float>(line));
    }
    for (long long f = 0; f < faces; ++f) {
        line = meaningful();
        const auto count = scanner.number<long long>(line);
        if (count < 3 || count > vertices)
            fail("line " + std::to_string(scanner.line()) + " has a face of " + std::to_string(count) + " corners");
        std::vector<long long> corners;
        for (long long k = 0; k < count; ++k)
            corners.push_back(scanner.number<long long>(line));
        addPolygon(mesh, corners);
    }
    return mesh;
}

} // namespace KLV
