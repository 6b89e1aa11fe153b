// The host's components, bodies, construction geometry and their groups, made known when the host library loads.
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/Geometry/Geometry3D.h"
#include "Platform/Host/Geometry/Sketch.h"
#include "Platform/Host/MeshBody/MeshBody.h"

namespace Zo {
namespace {

// Each object makes one entity class known by being constructed. This has to happen before a
// design is opened, because the reader looks up every stored type by its id and refuses a file
// with one that it does not find.
const Register<CommonData::CommonBaseGroupEntity> commonBaseGroupEntity;
// Abstract classes belong here too: a stored entity has one level of members for each class in its
// chain, and the reader wants every such class declared.
const Register<Comp::ComponentBase> componentBase;
const Register<Comp::Component> component;
const Register<Za::BrevantComponent> brevantComponent;
const Register<Comp::ComponentInstance> componentInstance;
const Register<Comp::ComponentInstances> componentInstances;
const Register<BREP::Bodies> bodies;
const Register<BREP::Body> body;
const Register<ZaMesh::MREP::MeshBody> meshBody;
const Register<Geometry::Geometry3D> geometry3D;
const Register<Geometry::Point3D> point3D;
const Register<Geometry::WorkPoint> workPoint;
const Register<Geometry::Curve3D> curve3D;
const Register<Geometry::Sketch> sketch;
const Register<Geometry::CoordinateSystem> coordinateSystem;

} // namespace
} // namespace Zo
