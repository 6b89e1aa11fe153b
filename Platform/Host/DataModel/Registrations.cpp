// The host's own persisted classes, made known when the host library loads.
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/DataModel/Register.h"

namespace Zo {
namespace {

const Register<Entity> entity;
const Register<Managed::ManagedEntity> managedEntity;
const Register<Managed::ManagedGroupEntity> managedGroupEntity;

} // namespace
} // namespace Zo
