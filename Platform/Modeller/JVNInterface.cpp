/*
 * Builds and combines solids with Open CASCADE and hands them out as BODY objects, which callers
 * own through unique_ptr. New shapes and solids read from STEP pass through bodyOf, which wraps
 * the kernel shape. Union instead swaps the shape inside an existing body. Union and readStep turn
 * kernel exceptions into error text, while the create functions let them through.
 */
#include "Platform/Modeller/JVNInterface.h"

#include "Platform/Modeller/Private/BodyShape.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Reader.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>

#include <mutex>

namespace Zo {
namespace {

gp_Pnt point(const RkGePoint3d& p) {
    return {p.x, p.y, p.z};
}

std::unique_ptr<BODY> bodyOf(const TopoDS_Shape& shape) {
    return std::make_unique<BODY>(std::make_unique<BODY::Shape>(shape));
}

} // namespace

std::unique_ptr<BODY> JVNInterface::createBlock(double lower, double upper) {
    return createBlock({lower, lower, lower}, {upper, upper, upper});
}

// The two points are opposite corners and must differ along each axis, since the kernel raises on
// a flat box.
std::unique_ptr<BODY> JVNInterface::createBlock(const RkGePoint3d& min, const RkGePoint3d& max) {
    return bodyOf(BRepPrimAPI_MakeBox(point(min), point(max)).Solid());
}

std::unique_ptr<BODY> JVNInterface::createCylinder(const RkGePoint3d& base, const RkGePoint3d& top, double radius) {
    // The vector gives both direction and height: base (0,0,0) and top (0,0,5) yield +Z and 5. The
    // points must not coincide, because gp_Dir raises on a zero-length vector.
    const gp_Vec axis(point(base), point(top));
    return bodyOf(BRepPrimAPI_MakeCylinder(gp_Ax2(point(base), gp_Dir(axis)), radius, axis.Magnitude()).Solid());
}

std::unique_ptr<BODY> JVNInterface::createSphere(const RkGePoint3d& centre, double radius) {
    return bodyOf(BRepPrimAPI_MakeSphere(point(centre), radius).Solid());
}

// On failure blank keeps its old shape, since replaceShape runs only after the kernel steps have
// succeeded.
bool JVNInterface::Union(BODY& blank, const BODY& tool, std::string& error) {
    try {
        BRepAlgoAPI_Fuse fuse(blank.shape().shape, tool.shape().shape);
        if (fuse.HasErrors() || fuse.Shape().IsNull()) {
            error = "The union of the two solids failed.";
            return false;
        }
        // Merges faces and edges the fuse leaves split on the same surface or curve. Two equal
        // boxes joined at a full face come out with 10 faces, and this brings them to 6.
        ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), true, true, false);
        unify.Build();
        TopoDS_Shape result = unify.Shape();
        // A union of touching solids is one solid; unwrap it so that the body is that solid.
        TopExp_Explorer solids(result, TopAbs_SOLID);
        if (solids.More()) {
            // Copied because Next() changes what the explorer holds. If a second solid follows, as
            // with disjoint inputs, the whole result is kept.
            const TopoDS_Shape first = solids.Current();
            solids.Next();
            if (!solids.More())
                result = first;
        }
        blank.replaceShape(std::make_unique<BODY::Shape>(result));
        return true;
    } catch (const Standard_Failure& failure) {
        error = std::string("The union of the two solids failed: ") + failure.GetMessageString();
        return false;
    }
}

std::vector<std::unique_ptr<BODY>> JVNInterface::readStep(const std::string& path, std::string& error) {
    // The reader and its static settings are one per process.
    static std::mutex readerLock;
    const std::lock_guard lock(readerLock);
    static const bool quiet = [] {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        return true;
    }();
    (void)quiet;

    std::vector<std::unique_ptr<BODY>> bodies;
    try {
        STEPControl_Reader reader;
        // Has to precede the transfer, which scales lengths to this unit: 0.01 m in the file
        // becomes 10.
        Interface_Static::SetCVal("xstep.cascade.unit", "MM");
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
            error = path + ": not a STEP file that can be read.";
            return {};
        }
        reader.TransferRoots();
        for (TopExp_Explorer solid(reader.OneShape(), TopAbs_SOLID); solid.More(); solid.Next())
            bodies.push_back(bodyOf(solid.Current()));
    } catch (const Standard_Failure& failure) {
        error = path + ": " + failure.GetMessageString();
        // Drops solids already collected, so a failed read never returns a partial list.
        return {};
    }
    if (bodies.empty())
        error = path + ": the file holds no solid.";
    return bodies;
}

bool JVNInterface::getFacesFromBody(const BODY* body, std::vector<FACE*>& faces) {
    if (!body)
        return false;
    // Replaces the earlier contents of faces; a null body leaves them as they were.
    faces.assign(body->faces().begin(), body->faces().end());
    return true;
}

bool JVNInterface::isClosedBody(const ENTITY* entity) {
    return entity && entity->kind() == ENTITY::Kind::body && static_cast<const BODY*>(entity)->isClosed();
}

BODY* JVNInterface::getOwningBodyOfEntity(ENTITY* entity) {
    // A body owns itself, and null comes back as null.
    if (!entity || entity->kind() == ENTITY::Kind::body)
        return static_cast<BODY*>(entity);
    return static_cast<SUB_ENTITY*>(entity)->body();
}

} // namespace Zo
