// The timeline classes of the add-in, made known when the add-in loads.
#include "Platform/Host/DataModel/Register.h"
#include "VolField/DesignCapture/DcVolFieldBaseFeature.h"
#include "VolField/DesignCapture/DcVolFieldCreateLattice.h"
#include "VolField/DesignCapture/DcVolFieldCustomModel.h"
#include "VolField/DesignCapture/DcVolFieldModelToMesh.h"
#include "VolField/DesignCapture/DcVolFieldModifyModel.h"
#include "VolField/DesignCapture/DcVolFieldRemoveModel.h"
#include "VolField/DesignCapture/DcVolFieldTexture.h"

namespace ZaVF::DesignCapture {
namespace {

// Nothing reads these objects: constructing them while the module loads is what registers the
// classes. Within one source file they are constructed from top to bottom, so the base classes
// come before the features derived from them, as with DcVolFieldCreateModelBase before
// DcVolFieldTexture.
const Zo::Register<DcVolFieldBase> base;
// Registered in its own right although its type information marks it as abstract.
const Zo::Register<DcVolFieldWorkerBase> workerBase;
const Zo::Register<DcVolFieldCreateModelBase> createModelBase;
const Zo::Register<DcVolFieldCreateLattice> createLattice;
const Zo::Register<DcVolFieldCustomModel> customModel;
const Zo::Register<DcVolFieldBaseFeature> baseFeature;
const Zo::Register<DcVolFieldBaseModelDesc> baseModelDesc;
const Zo::Register<DcVolFieldDensityAlongCurveDesc> densityAlongCurveDesc;
const Zo::Register<DcVolFieldDensityOffsetDesc> densityOffsetDesc;
const Zo::Register<DcVolFieldGeomRefDesc> geomRefDesc;
const Zo::Register<VolFieldCreateLatticeWorker> createLatticeWorker;
const Zo::Register<DcVolFieldModelToMesh> modelToMesh;
const Zo::Register<VolFieldModelToMeshWorker> modelToMeshWorker;
const Zo::Register<DcVolFieldModifyModel> modifyModel;
const Zo::Register<VolFieldModifyModelWorker> modifyModelWorker;
const Zo::Register<DcVolFieldRemoveModel> removeModel;
// Feature, data node and worker are separate classes, and each has its own registration; a further
// class of this kind needs its own line as well.
const Zo::Register<DcVolFieldTexture> texture;
const Zo::Register<DcVolFieldTextureDesc> textureDesc;
const Zo::Register<VolFieldTextureWorker> textureWorker;

} // namespace
} // namespace ZaVF::DesignCapture
