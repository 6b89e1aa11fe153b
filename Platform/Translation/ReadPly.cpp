/*
 * Turns the bytes of a PLY file into a mesh. The header is read line by line into a list of
 * elements and their properties, and the body is then walked in that same order, one value at a
 * time. The body carries no marks of its own, so a value that the mesh has no use for must still
 * be read to reach the next one. Trouble ends in `fail`, and the code after such a call counts on
 * it not returning.
 */
#include "Platform/Translation/Private/FileFailure.h"
#include "Platform/Translation/Private/Readers.h"
#include "Platform/Translation/Private/TextScanner.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

namespace KLV {
namespace {

// A header line such as `property list uchar int vertex_indices` gives the count type uchar, the
// type int and the name vertex_indices.
struct Property {
    std::string name;
    std::string type;      ///< of the value, or of a list's items
    std::string countType; ///< of a list's count; empty for a single value
};

// The properties stay in the header's order, which is the order of their values in each row of the
// body.
struct Element {
    std::string name;
    long long count = 0;
    std::vector<Property> properties;
};

// Besides giving the width in a binary body, this is the header's check of type names. No size
// here exceeds 8, which the buffer in `Values::next` relies on.
std::size_t sizeOf(const std::string& type) {
    static const std::map<std::string, std::size_t> sizes = {
        {"char", 1},   {"int8", 1},    {"uchar", 1},  {"uint8", 1},  {"short", 2}, {"int16", 2},
        {"ushort", 2}, {"uint16", 2},  {"int", 4},    {"int32", 4},  {"uint", 4},  {"uint32", 4},
        {"float", 4},  {"float32", 4}, {"double", 8}, {"float64", 8}};
    const auto found = sizes.find(type);
    if (found == sizes.end())
        fail("the header names the unknown type '" + type + "'");
    return found->second;
}

/// The values of the body, in text or in binary of either order.
class Values {
public:
    // Both views start at the same body, but `next` moves only the one that fits the format.
    Values(std::string_view body, bool text, bool swap) : m_text(body), m_binary(body), m_isText(text), m_swap(swap) {}

    // A double holds each of the 32-bit integers and floats exactly, so one return type serves
    // them all. In text the type is not looked at.
    double next(const std::string& type) {
        if (m_isText) {
            // Words are taken off the current line until it is used up, and blank lines are passed
            // over. Line ends therefore mean nothing: a row may be spread over several lines.
            std::string_view word = TextScanner::word(m_line);
            while (word.empty()) {
                if (m_text.atEnd())
                    fail("the file is cut short");
                m_line = m_text.nextLine();
                word = TextScanner::word(m_line);
            }
            return m_text.number<double>(word);
        }
        const std::size_t size = sizeOf(type);
        if (m_binary.size() < size)
            fail("the file is cut short");
        unsigned char raw[8];
        std::memcpy(raw, m_binary.data(), size);
        m_binary.remove_prefix(size);
        // The bytes 00 00 01 00 of a big-endian int become 00 01 00 00, which a little-endian
        // machine reads as 256.
        if (m_swap)
            std::reverse(raw, raw + size);
        // The argument only names the type. Copying the bytes avoids reading a number through a
        // pointer that may not be aligned for it.
        const auto as = [&]<class T>(T) {
            T value;
            std::memcpy(&value, raw, sizeof value);
            return double(value);
        };
        if (type == "char" || type == "int8")
            return as(std::int8_t());
        if (type == "uchar" || type == "uint8")
            return as(std::uint8_t());
        if (type == "short" || type == "int16")
            return as(std::int16_t());
        if (type == "ushort" || type == "uint16")
            return as(std::uint16_t());
        if (type == "int" || type == "int32")
            return as(std::int32_t());
        if (type == "uint" || type == "uint32")
            return as(std::uint32_t());
        if (type == "float" || type == "float32")
            return as(float());
        // What is left is double or float64, since `sizeOf` has already refused unknown names.
        return as(double());
    }

private:
    TextScanner m_text;
    std::string_view m_line;
    std::string_view m_binary;
    bool m_isText, m_swap;
};

} // namespace

MeshData readPly(std::string_view bytes) {
    TextScanner header(bytes);
    if (header.nextLine() != "ply")
        fail("the file does not begin with ply");
    std::string format;
    std::vector<Element> elements;
    std::size_t bodyStart = 0;
    for (;;) {
        if (header.atEnd())
            fail("the file is cut short: its header does not end");
        const std::string_view full = header.nextLine();
        std::string_view line = full;
        // Lines with a keyword not handled below, such as comments, are passed over.
        const std::string_view keyword = TextScanner::word(line);
        if (keyword == "format") {
            format = std::string(TextScanner::word(line));
        } else if (keyword == "element") {
            Element& element = elements.emplace_back();
            element.name = std::string(TextScanner::word(line));
            element.count = header.number<long long>(line);
            // A row with a property takes at least one byte, so a count above the file's size
            // cannot be true.
            if (element.count < 0 || element.count > (long long)bytes.size())
                fail("the element '" + element.name + "' has a count out of range");
        } else if (keyword == "property") {
            if (elements.empty())
                fail("the header has a property before any element");
            Property property;
            property.type = std::string(TextScanner::word(line));
            if (property.type == "list") {
                property.countType = std::string(TextScanner::word(line));
                property.type = std::string(TextScanner::word(line));
                // Called for its check alone: a bad type is refused here, even for a text file,
                // and not halfway through the body.
                sizeOf(property.countType);
            }
            sizeOf(property.type);
            property.name = std::string(TextScanner::word(line));
            elements.back().properties.push_back(property);
        } else if (keyword == "end_header") {
            // `full` points into `bytes`, so the difference of pointers is the offset of the
            // line's end. The line break is then stepped over: an end at 200 puts the body at 201,
            // or at 202 after a carriage return. One byte off would shift all binary values.
            bodyStart = std::size_t(full.data() + full.size() - bytes.data());
            bodyStart += bytes.substr(bodyStart).starts_with("\r\n") ? 2 : 1;
            break;
        }
    }
    const bool text = format == "ascii";
    if (!text && format != "binary_little_endian" && format != "binary_big_endian")
        fail("the format '" + format + "' is not known");
    // Swaps when the file's order is not the machine's. On a little-endian machine a big-endian
    // file compares true with true and is swapped; a little-endian one compares false with true
    // and is not.
    const bool swap = !text && (format == "binary_big_endian") == (std::endian::native == std::endian::little);
    // A header that ends the file with no line break puts `bodyStart` one past the end, which
    // `substr` would answer with an exception.
    Values values(bytes.substr(std::min(bodyStart, bytes.size())), text, swap);

    MeshData mesh;
    bool colored = false;
    for (const Element& element : elements) {
        const bool vertex = element.name == "vertex", face = element.name == "face";
        // Red alone decides. Each vertex then gets four channels, so colours stay in step with
        // positions, and a missing channel keeps its default of 1.
        if (vertex)
            colored = std::ranges::any_of(element.properties, [](const Property& p) { return p.name == "red"; });
        for (long long i = 0; i < element.count; ++i) {
            float position[3] = {0, 0, 0}, color[4] = {1, 1, 1, 1};
            std::vector<long long> corners;
            for (const Property& property : element.properties) {
                if (!property.countType.empty()) {
                    // The count is held to the file's size before the loop, as each item takes at
                    // least one byte.
                    const double count = values.next(property.countType);
                    if (count < 0 || count > double(bytes.size()))
                        fail("a list has a length out of range");
                    for (long long k = 0; k < (long long)count; ++k) {
                        const double index = values.next(property.type);
                        if (face && (property.name == "vertex_indices" || property.name == "vertex_index"))
                            corners.push_back((long long)index);
                    }
                    continue;
                }
                const double value = values.next(property.type);
                static const char* axes[] = {"x", "y", "z"};
                static const char* channels[] = {"red", "green", "blue", "alpha"};
                for (int axis = 0; axis < 3; ++axis)
                    if (property.name == axes[axis])
                        position[axis] = float(value);
                // Floating-point channels are kept as they are, and integers are taken on a scale
                // of 0 to 255: 51 becomes 0.2.
                for (int channel = 0; channel < 4; ++channel)
                    if (property.name == channels[channel])
                        color[channel] = property.type.starts_with("float") || property.type == "double"
                                             ? float(value)
                                             : float(value / 255.0);
            }
            if (vertex) {
                mesh.positions.insert(mesh.positions.end(), position, position + 3);
                if (colored)
                    mesh.colors.insert(mesh.colors.end(), color, color + 4);
            }
            if (face)
                addPolygon(mesh, corners);
        }
    }
    return mesh;
}

} // namespace KLV
