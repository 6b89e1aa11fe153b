/// What the REFS of a modelling step's option name in the design, and the list of them that `tree --faces` prints.
#pragma once

#include "Cli/Session.h"
#include "VolField/Description/GeomRefDesc.h"

#include <optional>
#include <string>
#include <vector>

namespace Cli {

/// The kinds of geometry that an option takes, as bits.
enum RefKinds : unsigned {
    faces = 1,
    edges = 2,
    vertices = 4,
    bodies = 8,
    /// What an offset or a clearance may keep its distance from.
    anyGeometry = faces | edges | vertices | bodies
};

/// The geometry that REFS name, separated by commas: `face:N`, `edge:N` or `vertex:N` (from 1) and `face:all` of
/// `owner`, or of another body behind `BODY/`, or a whole body by its name. The faces of a mesh body are its face
/// groups, in the order of their numbers. The geometry is as the add-in's descriptions take it. None, having told the
/// user what to give to `option`, when a REF names a kind that the option does not take, or nothing.
std::optional<std::vector<ZaVF::GeomRefDesc>> referencesOf(Session& session, const DesignBody& owner,
                                                           const std::string& option, const std::string& refs,
                                                           unsigned kinds);

/// Each face and edge of the body by the REF that names it, with its size and place, a line each; for a mesh body,
/// its face groups with their triangles.
std::vector<std::string> referenceLines(const DesignBody& body);

} // namespace Cli
