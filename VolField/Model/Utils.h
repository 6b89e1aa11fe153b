/// Small free operations that several parts of the add-in share: the beam diameter of a lattice, rigid transforms as
/// angles and a translation, walks over a design's components and occurrences, and the rules that turn an element
/// size into the sample counts of a grid.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Geometry/RkGeVector3d.h"
#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Kernel/Values/OruBBox.h"

#include <array>
#include <set>

namespace Zo {
class Document;
}
namespace Zo::Comp {
class Component;
class ComponentInstance;
} // namespace Zo::Comp

namespace ZaVF {
class VolFieldModel;
}

namespace ZaVF::Utils {

/// The diameter of a beam of the model's lattice cell in model units: twice the largest sampled distance of the cell
/// times the density times the largest cell size. False, with `diameter` untouched, when the model is no lattice of
/// geometry or beams with a constant density.
bool calcBeamDiameter(Zo::StrongRef<VolFieldModel> model, double& diameter);

/// Whether any component of the document, the active one for null, holds a volumetric model.
bool hasDocVolumetricModel(Zo::Document* document);

/// Writes Rx(x) Ry(y) Rz(z) of the angles in radians into the upper-left block, and the translation. No other entry is
/// written: the caller passes an identity or otherwise initialised matrix.
void composeTransformMatrix(const RkGeVector3d& rotation, const RkGeVector3d& translation, RkGeMatrix3d& matrix);

/// The inverse of `composeTransformMatrix` for a rotation matrix: the angles come back for y strictly between -pi/2
/// and pi/2 and x, z in (-pi, pi]. At y = +-pi/2 (gimbal lock) x is 0 and z carries the sum of x and z.
void decomposeTransformMatrix(const RkGeMatrix3d& matrix, RkGeVector3d& rotation, RkGeVector3d& translation);

/// Every component reachable from `root` through occurrences, `root` included, each once however many occurrences
/// place it.
std::set<Zo::StrongRef<Zo::Comp::Component>> collectComponents(const Zo::StrongRef<Zo::Comp::Component>& root);

/// The path from the occurrence `root` down to the first occurrence of `target` found depth first: root, its
/// component, then for each lower occurrence the collection that holds it, the occurrence and its component. False,
/// with the path empty, when no occurrence below `root` places `target`.
bool findOccurrencePath(const Zo::StrongRef<Zo::Comp::ComponentInstance>& root,
                        const Zo::StrongRef<Zo::Comp::Component>& target, Zo::ObjectPath& path);

/// Rewrites `path`, which leads into a document opened for reference, into a path from the root of a document that
/// refers to it and places the component that owns the path's leaf: `document` itself, or a document opened for
/// reference that `document` links to. False, with the path untouched, when there is no such document.
bool resolveReferencedPath(Zo::Document* document, Zo::ObjectPath& path);

/// For each axis the number of whole elements of `size` along the box's extent, at least 1 and saturating at the
/// largest int. A size that is not positive and finite gives no grid: (0, 0, 0).
std::array<int, 3> cellCountsForElementSize(const orusdk::OruBBox<double>& box, double size);

/// The cube root of the product of the extents each divided by `d`. With `d` a side resolution it is the edge of a
/// cube of which d^3 fill the box's volume; with `d` an element size, the number of such elements per side.
double meanExtentRatio(const orusdk::OruBBox<double>& box, double d);

} // namespace ZaVF::Utils
