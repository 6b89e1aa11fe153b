/*
 * Turns the REFS text of an option into geometry descriptions, and prints a body's faces and edges
 * under the numbers that such a text uses. Both directions number a solid's entities in the order
 * its modeller body holds them and a mesh body's face groups by ascending group number, so the two
 * must change together. Parsing gathers one object path per named entity and wraps the paths into
 * descriptions only at the end. The first part that can't be resolved ends the parsing with no
 * value, so a caller never gets a partial list.
 */
#include "Cli/Steps/References.h"

#include "Cli/Step.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Modeller/BODY.h"
#include "Platform/Modeller/ENTITY.h"
#include "VolField/DesignCapture/DcVolFieldGeomRefDesc.h"
#include "VolField/OruInterop/OruRefWrapper.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace Cli {
namespace {

/// The numbers of the mesh body's face groups, in order.
std::vector<std::uint32_t> faceGroupsOf(const ZaMesh::MREP::MeshBody& mesh) {
    // The set sorts the groups and drops repeats: triangles in groups 5, 2, 5, 9 give 2, 5, 9, so
    // face:2 is group 5.
    const std::set<std::uint32_t> groups(mesh.facets().faceGroups.begin(), mesh.facets().faceGroups.end());
    return {groups.begin(), groups.end()};
}

/// The qualifiers of the body's entities of one kind, in the order that REFS number them.
std::vector<std::uint64_t> qualifiersOf(const DesignBody& body, const std::string& kind) {
    std::vector<std::uint64_t> qualifiers;
    // A solid without a modeller entity fails this test, is no mesh body either, and so gives an
    // empty list, as does an edge or vertex of a mesh.
    if (const auto* solid = dynamic_cast<const Zo::BREP::Body*>(body.body); solid && solid->getEntityPtr()) {
        const BODY& shape = *solid->getEntityPtr();
        const auto add = [&](const auto& entities) {
            for (const auto* entity : entities)
                qualifiers.push_back(Zo::BREP::Body::qualifierOf(entity));
        };
        if (kind == "face")
            add(shape.faces());
        else if (kind == "edge")
            add(shape.edges());
        else if (kind == "vertex")
            add(shape.vertices());
    } else if (const auto* mesh = dynamic_cast<const ZaMesh::MREP::MeshBody*>(body.body); mesh && kind == "face") {
        // The position in this list is what the user types; the qualifier is made from the group's
        // own number.
        for (const std::uint32_t group : faceGroupsOf(*mesh))
            qualifiers.push_back(ZaMesh::MREP::IMeshBody::faceGroupQualifier(group));
    }
    return qualifiers;
}

std::string kindsText(unsigned kinds) {
    std::vector<std::string> names;
    if (kinds & RefKinds::faces)
        names.push_back("face:N or face:all");
    if (kinds & RefKinds::edges)
        names.push_back("edge:N");
    if (kinds & RefKinds::vertices)
        names.push_back("vertex:N");
    if (kinds & RefKinds::bodies)
        names.push_back("a body's name");
    std::string text;
    // The last name is joined by "or", earlier ones by commas: "face:N or face:all, edge:N or
    // vertex:N".
    for (std::size_t at = 0; at < names.size(); ++at)
        text += (at == 0 ? "" : at + 1 == names.size() ? " or " : ", ") + names[at];
    return text;
}

std::string place(const RkGePoint3d& point) {
    // Adding 0.0 turns a negative zero into a plain one: -0.001 rounds to -0 and would otherwise
    // keep its sign.
    const auto round = [](double value) { return shortNumber(std::round(value * 100) / 100 + 0.0); };
    return "(" + round(point.x) + ", " + round(point.y) + ", " + round(point.z) + ")";
}

} // namespace

std::optional<std::vector<ZaVF::GeomRefDesc>> referencesOf(Session& session, const DesignBody& owner,
                                                           const std::string& option, const std::string& refs,
                                                           unsigned kinds) {
    std::vector<Zo::ObjectPath> paths;
    std::istringstream parts(refs);
    // An empty text gives no parts and ends at the check for empty paths. Spaces are not trimmed,
    // so in "face:1, face:2" the second kind is " face", which is refused.
    for (std::string part; std::getline(parts, part, ',');) {
        const std::size_t colon = part.find(':');
        // The colon alone tells an entity from a whole body; an empty part between two commas also
        // lands here.
        if (colon == std::string::npos) {
            // A whole body, by its name.
            std::optional<DesignBody> body = (kinds & RefKinds::bodies) ? session.findBody(part) : std::nullopt;
            if (!body) {
                if (!(kinds & RefKinds::bodies))
                    session.message(option + " takes " + kindsText(kinds) + ", not '" + part + "'.");
                return std::nullopt;
            }
            paths.push_back(body->path);
            continue;
        }
        // Takes the last slash before the colon, so a body's name may itself hold slashes:
        // "A/B/face:2" is face:2 of the body "A/B".
        const std::size_t slash = part.rfind('/', colon);
        std::optional<DesignBody> body = slash == std::string::npos ? owner : session.findBody(part.substr(0, slash));
        if (!body)
            return std::nullopt;
        const std::string ref = part.substr(slash == std::string::npos ? 0 : slash + 1);
        const std::string kind = ref.substr(0, ref.find(':'));
        // An unknown kind becomes 0, which shares no bit with any mask, so the test below refuses
        // it with the same message as a kind the option doesn't take.
        const unsigned bit = kind == "face"     ? unsigned(RefKinds::faces)
                             : kind == "edge"   ? unsigned(RefKinds::edges)
                             : kind == "vertex" ? unsigned(RefKinds::vertices)
                                                : 0u;
        if (!(kinds & bit)) {
            session.message(option + " takes " + kindsText(kinds) + ", not '" + part + "'.");
            return std::nullopt;
        }
        const std::vector<std::uint64_t> qualifiers = qualifiersOf(*body, kind);
        // Has to come before the range check, which would otherwise offer numbers from 1 to 0, and
        // before face:all, which would add nothing without a word.
        if (qualifiers.empty()) {
            session.message(option + " " + part + " names no " + kind + ": '" + body->name + "' has none.");
            return std::nullopt;
        }
        // Copies the body's path and points its leaf at the entity. Vertices and mesh face groups
        // also need a client type; faces and edges of a solid keep the one that the path has.
        const auto at = [&](std::uint64_t qualifier) {
            Zo::ObjectPath path = body->path;
            path.setLeafQualifier(qualifier);
            if (kind == "vertex")
                path.setLeafClientType(ZaVF::vertexClientType);
            else if (dynamic_cast<const ZaMesh::MREP::MeshBody*>(body->body))
                path.setLeafClientType(ZaVF::DesignCapture::meshFaceGroupClientType);
            return path;
        };
        // Only faces have an "all"; "edge:all" goes on to be read as a number.
        if (ref == "face:all") {
            std::ranges::transform(qualifiers, std::back_inserter(paths), at);
            continue;
        }
        const std::optional<double> index = number(ref.substr(kind.size() + 1));
        // The checks are made on the double, before it is cast to an index: 0, 2.5 and a number
        // past the end are refused, and so is NaN, which is unequal to itself.
        if (!index || *index < 1 || *index > double(qualifiers.size()) || *index != std::floor(*index)) {
            session.message(option + " " + part + " names no " + kind + ". Give " + kind + ":N with N from 1 to " +
                            std::to_string(qualifiers.size()) + " of '" + body->name +
                            "'; 'volfield open FILE tree --faces' lists them.");
            return std::nullopt;
        }
        paths.push_back(at(qualifiers[std::size_t(*index) - 1]));
    }
    // Reached with no paths only when the text held no parts, as each part either adds a path or
    // returns.
    if (paths.empty()) {
        session.message(option + " names nothing: give " + kindsText(kinds) + ", separated by commas.");
        return std::nullopt;
    }
    std::vector<ZaVF::GeomRefDesc> geometry;
    for (const Zo::ObjectPath& path : paths)
        geometry.emplace_back(path, "", "");
    return geometry;
}

// Numbers must stay in step with qualifiersOf, which resolves them. Vertices can be named in REFS
// but get no line here, and a body that is neither a solid with an entity nor a mesh gives no
// lines.
std::vector<std::string> referenceLines(const DesignBody& body) {
    std::vector<std::string> lines;
    if (const auto* solid = dynamic_cast<const Zo::BREP::Body*>(body.body); solid && solid->getEntityPtr()) {
        const BODY& shape = *solid->getEntityPtr();
        for (std::size_t at = 0; at < shape.faces().size(); ++at)
            lines.push_back("face:" + std::to_string(at + 1) + " " +
                            shortNumber(std::round(shape.faces()[at]->area())) + " mm2 about " +
                            place(shape.faces()[at]->centre()));
        // Lengths are rounded to a tenth, areas above to whole numbers: 12.34 becomes 123.4, then
        // 123, then 12.3.
        for (std::size_t at = 0; at < shape.edges().size(); ++at)
            lines.push_back("edge:" + std::to_string(at + 1) + " " +
                            shortNumber(std::round(shape.edges()[at]->length() * 10) / 10) + " mm about " +
                            place(shape.edges()[at]->centre()));
    } else if (const auto* mesh = dynamic_cast<const ZaMesh::MREP::MeshBody*>(body.body)) {
        const std::vector<std::uint32_t> groups = faceGroupsOf(*mesh);
        // Counts the triangles of one group by going through the whole mesh, so the cost grows
        // with groups times triangles.
        for (std::size_t at = 0; at < groups.size(); ++at)
            lines.push_back("face:" + std::to_string(at + 1) + " " +
                            std::to_string(std::ranges::count(mesh->facets().faceGroups, groups[at])) + " triangles");
    }
    return lines;
}

} // namespace Cli
