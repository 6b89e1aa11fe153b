// The timeline's persisted classes, made known when the host library loads.
#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/Timeline/DcDMActivationFeature.h"
#include "Platform/Host/Timeline/DcDerivedBaseFeature.h"
#include "Platform/Host/Timeline/DcDerivedComponentFeature.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcFeature.h"
#include "Platform/Host/Timeline/DcMeshBodyBaseFeature.h"
#include "Platform/Host/Timeline/DcParameter.h"
#include "Platform/Host/Timeline/ModelDataRef.h"
#include "Platform/Host/Timeline/OccurrenceDataRef.h"

namespace Za::DesignCapture {
namespace {

// Makes the persisted classes known through one constant each, whose construction during the
// library's static initialisation does the work; nothing here refers to the constants afterwards.
const Zo::Register<DcNode> node;
const Zo::Register<DcData> data;
const Zo::Register<DcFeature> feature;
const Zo::Register<DcMeshBodyBaseFeature> meshBodyBaseFeature;
const Zo::Register<DcDMActivationFeature> activationFeature;
const Zo::Register<DcDerivedBaseFeature> derivedBaseFeature;
const Zo::Register<DcDerivedComponentFeature> derivedComponentFeature;
const Zo::Register<DcDesignFragment> fragment;
const Zo::Register<DcDoubleParameter> doubleParameter;
const Zo::Register<DcIntParameter> intParameter;
// Constants in one file are constructed from top to bottom. ModelDataRef derives from DcData, and
// OccurrenceDataRef from ModelDataRef, so each comes after its base in this order; keep it when
// adding or moving entries.
const Zo::Register<Za::ET::ModelDataRef> modelDataRef;
const Zo::Register<Za::ET::OccurrenceDataRef> occurrenceDataRef;

} // namespace
} // namespace Za::DesignCapture
