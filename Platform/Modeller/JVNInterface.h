/// The modeller as the host uses it: making solids, uniting them, reading STEP files, and walking their entities.
#pragma once

#include "Platform/Geometry/RkGePoint3d.h"
#include "Platform/Modeller/BODY.h"

#include <memory>
#include <string>
#include <vector>

namespace Zo {

class JVNInterface {
public:
    /// The cube from (lower, lower, lower) to (upper, upper, upper).
    static std::unique_ptr<BODY> createBlock(double lower, double upper);
    static std::unique_ptr<BODY> createBlock(const RkGePoint3d& min, const RkGePoint3d& max);
    static std::unique_ptr<BODY> createCylinder(const RkGePoint3d& base, const RkGePoint3d& top, double radius);
    static std::unique_ptr<BODY> createSphere(const RkGePoint3d& centre, double radius);

    /// Leaves the union in `blank`, with faces that lie on one surface merged. On failure `blank` is unchanged
    /// and `error` says why.
    static bool Union(BODY& blank, const BODY& tool, std::string& error);

    /// Every solid of the file, in millimetres whatever unit it was written in. Empty, with `error` naming the file
    /// and the cause, when it cannot be read or holds no solid.
    static std::vector<std::unique_ptr<BODY>> readStep(const std::string& path, std::string& error);

    static bool getFacesFromBody(const BODY* body, std::vector<FACE*>& faces);
    static bool isClosedBody(const ENTITY* entity);
    /// The body itself, or the body of a face, edge or vertex; null for null.
    static BODY* getOwningBodyOfEntity(ENTITY* entity);
};

} // namespace Zo
