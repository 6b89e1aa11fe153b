/*
 * Writes a mesh as a 3MF package, a zip archive of three entries: the content types, the
 * relationships and the model as XML. The texts are handed to libzip by address and are read when
 * the archive is closed, so they must stay alive and unchanged until then.
 */
#include "Platform/Translation/Private/FileFailure.h"
#include "Platform/Translation/Private/Writers.h"

#include <zip.h>

#include <charconv>
#include <memory>
#include <string>

namespace KLV {
namespace {

// Gives the kind of content for each file extension in the package. An entry with a new extension
// needs a line here.
constexpr std::string_view contentTypes =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="model" ContentType="application/vnd.ms-package.3dmanufacturing-3dmodel+xml"/>
</Types>
)";

// Leads a reader from the package to its model. The target must match the name of the model's
// entry in `write3mf`, with a slash before it.
constexpr std::string_view relationships =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Target="/3D/3dmodel.model" Id="rel0" Type="http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel"/>
</Relationships>
)";

// Serves both coordinates and indices. `std::to_chars` ignores the locale, so the decimal sign is
// a point everywhere, and it writes no closing zero, hence the append by range.
void appendNumber(std::string& text, auto value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr; // shortest that reads back the same
    text.append(digits, end);
}

/// The model in millimetres, with shared vertices.
std::string model(const MeshData& mesh) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<model unit="millimeter" xml:lang="en-US" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02">
<resources><object id="1" type="model"><mesh><vertices>
)";
    // An estimate that spares most regrowing; a longer text still fits, as the string grows.
    text.reserve(text.size() + 48 * mesh.vertexCount() + 40 * mesh.triangleCount());
    for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
        text += "<vertex x=\"";
        appendNumber(text, mesh.positions[3 * v]);
        text += "\" y=\"";
        appendNumber(text, mesh.positions[3 * v + 1]);
        text += "\" z=\"";
        appendNumber(text, mesh.positions[3 * v + 2]);
        text += "\"/>\n";
    }
    text += "</vertices><triangles>\n";
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) {
            // Each piece after the first also closes the quote of the value before it, and the
            // last quote is closed after the loop.
            text += k == 0 ? "<triangle v1=\"" : k == 1 ? "\" v2=\"" : "\" v3=\"";
            appendNumber(text, mesh.triangles[3 * t + k]);
        }
        text += "\"/>\n";
    }
    text += "</triangles></mesh></object></resources>\n<build><item objectid=\"1\"/></build>\n</model>\n";
    return text;
}

} // namespace

void write3mf(const std::filesystem::path& path, const MeshData& mesh) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        fail("the file cannot be created");
    // Named here so that it outlives `zip_close`; the sources below are made without a copy.
    const std::string modelText = model(mesh);
    const std::pair<const char*, std::string_view> entries[] = {
        {"[Content_Types].xml", contentTypes}, {"_rels/.rels", relationships}, {"3D/3dmodel.model", modelText}};
    for (const auto& [name, text] : entries) {
        // A source of known size: libzip writes Zip64 records when it cannot know an entry's size.
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        if (!source || zip_file_add(archive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // A source that was added belongs to the archive, but one that was refused is still
            // ours to free. Freeing null does nothing.
            zip_source_free(source);
            zip_discard(archive);
            fail(std::string("the entry ") + name + " cannot be added");
        }
    }
    if (zip_close(archive) < 0) {
        // The message belongs to the archive, so it is copied before the archive is discarded. A
        // failed close leaves the archive open.
        const std::string cause = zip_strerror(archive);
        zip_discard(archive);
        fail("the file cannot be written: " + cause);
    }
}

} // namespace KLV
