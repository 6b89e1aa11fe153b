/*
 * Meshes one volumetric model and hands the triangles to the application as requests, which are
 * fetched, processed and destroyed here. A run goes through execute, which turns away a missing,
 * invalid or deferred model, then meshOf, then insertMesh or replaceMesh, depending on whether
 * m_createdMeshBody is set. The helpers return nothing or null on failure and put the error into
 * the shared status, so execute must read that status between the steps. A preview run leaves its
 * mesh in m_cachedLastPreviewMesh for a later non-preview run of the same worker.
 */
#include "VolField/Workers/VolFieldModelToMeshWorker.h"

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Base/OperationInterrupter.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/Request.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/MeshBody/MeshRequests.h"
#include "Platform/Host/Types/IPhysicalMaterialProvider.h"
#include "Platform/MeshKit/MESH.h"
#include "VolField/DesignCapture/DcVolFieldModelToMesh.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <algorithm>
#include <cmath>

namespace ZaVF {
namespace {

// Both conversions in meshOf, size to side and side to size, must use the same mean; otherwise a
// clamped side would come back as a size that belongs to another side.
constexpr auto geometricMean = VolFieldModelToMeshConverter::GeometricMean;

/// Processes and destroys every request of the action; stops at the first that leaves an error, which is reported.
/// `afterEach` reads a request that succeeded before it goes.
template <class AfterEach>
bool processAll(Zo::RequestLists& lists, const FailureReport& report, AfterEach afterEach) {
    // With three requests of which the second fails, the first is processed and read, the second
    // is processed and reported, and the third is only destroyed; the result is false.
    bool ok = true;
    for (auto& list : lists)
        for (Zo::Request*& request : list) {
            if (ok) {
                Zo::RequestProcessor::processChangeRequest(request, false, report.status());
                if (report.status().isError()) {
                    report.fail(L"", ErrorCode::ConvertToMeshFailed);
                    ok = false;
                } else {
                    afterEach(*request);
                }
            }
            // Requests not run are destroyed all the same: the caller owns every request it fetched.
            request->destroy();
            // The loop variable is a reference to the slot, so this clears the pointer in the
            // caller's list and leaves none dangling there.
            request = nullptr;
        }
    return ok;
}

/// Gives the body the triangles of the mesh through the application's action; the body keeps its face-group uuids.
void replaceTriangles(const Zo::StrongRef<Zo::Managed::ManagedEntity>& body, const HBQ::MESH& mesh,
                      const FailureReport& report) {
    auto context = std::make_shared<Zo::MeshReplaceActionRequestContext>(body, &mesh);
    Zo::RequestLists requests;
    Zo::RequestProviderUtil::fetchActionRequestsForAction(Zo::MeshReplaceActionRequestContext::getActionStr(),
                                                          body->asset(), context, requests, report.status());
    // A failed fetch may still have filled some lists. They are emptied here and not through
    // processAll, which would run the first request before it looked at the status.
    if (report.status().isError()) {
        for (auto& list : requests)
            for (Zo::Request* request : list)
                request->destroy();
        return report.fail(L"", ErrorCode::ConvertToMeshFailed);
    }
    // The body exists already, so there is nothing to read back from the requests, and a failure
    // reaches the caller through the status.
    processAll(requests, report, [](Zo::Request&) {});
}

/// The new body is made of what the boundary body is made of, and looks like it.
void copyMaterial(const VolFieldModel& model, Zo::Entity& created) {
    const Zo::ObjectPath boundaryPath = model.getBoundaryBodyObjectPath();
    auto* target = dynamic_cast<Zo::IPhysicalMaterialProvider*>(&created);
    // Without a boundary body, or when the new body takes no material, the body simply keeps what
    // it was inserted with; this is no error.
    if (boundaryPath.empty() || !target)
        return;
    if (const auto* source = dynamic_cast<const Zo::IPhysicalMaterialProvider*>(boundaryPath.leaf()))
        target->setPhysicalMaterial(source->physicalMaterial(&boundaryPath));
}

} // namespace

void VolFieldModelToMeshWorker::set(const Zo::ObjectPath& modelPath, Zo::Parameters::ParameterValue<double> elementSize,
                                    bool advancedMeshingMethod, bool removeModel, bool deferCompute,
                                    bool removeSmallMeshes, Zo::Parameters::ParameterValue<double> smallMeshThreshold,
                                    const Zo::ObjectPath& meshBodyPath) {
    m_volFieldModelPath = modelPath;
    m_elementSize = elementSize;
    m_advancedMeshingMethod = advancedMeshingMethod;
    m_removeModel = removeModel;
    m_deferCompute = deferCompute;
    m_removeSmallMeshes = removeSmallMeshes;
    m_smallMeshThreshold = smallMeshThreshold;
    // This pointer makes the choice in execute: null inserts a new body, anything else has its
    // mesh replaced.
    m_createdMeshBody = meshBodyPath.empty() ? nullptr : dynamic_cast<Zo::Managed::ManagedEntity*>(meshBodyPath.leaf());
}

VolFieldModel* VolFieldModelToMeshWorker::getVolFieldModel() const {
    return modelAt(m_volFieldModelPath);
}

void VolFieldModelToMeshWorker::execute(bool isPreview, Zo::Status& status) {
    const FailureReport report(status, L"[ToMesh, Compute]");
    VolFieldModel* model = getVolFieldModel();
    if (!model)
        return report.fail(L"Model not found.", ErrorCode::VolModelToMeshNotFound);
    if (!model->isValid().empty())
        return report.fail(L"Model is not valid.", ErrorCode::VolModelToMeshNotValid);
    // A deferred run ends with warnings and no error, before any meshing, and leaves a mesh body
    // from an earlier run untouched.
    if (m_deferCompute && !m_computeNextTime) {
        model->setBoundaryBodyVisibility(false);
        status.addWarning(L"Edit to compute.");
        return Za::BrevantErrorInterface::addWarning(status, ErrorCode::ComputeSuspended);
    }

    model->updateBoundaryBodyOruRef(RkGeMatrix3d::kIdentity, Zo::DataChange::eRecorded);
    VolFieldModelToMeshConverter converter(*model);
    // Null means that meshOf has already reported the failure, so execute returns without adding
    // to it.
    HBQ::MESH* mesh = meshOf(*model, converter, isPreview, report);
    if (!mesh)
        return;
    // A step that went on after an error, such as a refused small-shell removal, inserts nothing: the body would
    // belong to no feature, and every recompute would add one more.
    if (status.isError())
        return report.fail(L"", ErrorCode::ConvertToMeshFailed);
    // Nor does one that the user stopped: inserting a body of millions of triangles would keep them waiting.
    if (Zo::OperationInterrupter().isCanceled())
        return report.fail(L"The conversion was stopped.", ErrorCode::ConvertToMeshFailed);
    if (!m_createdMeshBody)
        insertMesh(*model, mesh, isPreview, report);
    else
        replaceMesh(*model, mesh, report);
    // Neither insertMesh nor replaceMesh returns a result, so success is read from the status.
    // After a failure the boundary body keeps its visibility, and the user is not left without
    // both bodies.
    if (!status.isError())
        model->setBoundaryBodyVisibility(false);
}

HBQ::MESH* VolFieldModelToMeshWorker::meshOf(VolFieldModel& model, VolFieldModelToMeshConverter& converter,
                                             bool isPreview, const FailureReport& report) {
    HBQ::MESH* mesh = nullptr;
    // The exchange empties the cache, so one preview mesh serves one commit and a later run meshes
    // anew. A preview never reads the cache, since the settings may have changed since the last
    // one.
    if (!isPreview && m_cachedLastPreviewMesh)
        mesh = converter.hbkMeshFromIndexedMesh(std::exchange(m_cachedLastPreviewMesh, nullptr));

    // The side resolution stays within its bounds: a size of 0 or less, or one beyond the model, meshes coarsest.
    double size = m_elementSize.value();
    // A size of 0 or less, or one that is not a number, fails the comparison and gives side 0
    // without reaching the conversion.
    const double side =
        size > 0 ? double(VolFieldModelToMeshConverter::sideResolutionForElementSize(model, size, geometricMean)) : 0.0;
    // Out of bounds, the size is recomputed from the clamped side: side 0 becomes 32 and side 2000
    // becomes 1024. Both bounds themselves pass without a warning.
    if (!(side >= minimumSide && side <= maximumSide)) {
        Za::BrevantErrorInterface::addWarning(report.status(), ErrorCode::ElementSizeOutOfRange);
        size = VolFieldModelToMeshConverter::elementSizeForSideResolution(
            model, std::clamp(side, minimumSide, maximumSide), geometricMean);
    }
    // The cached mesh is returned only after the size check, so that a commit gives the same
    // out-of-range warning as its preview. If there is no cached mesh, meshing goes on below.
    if (mesh)
        return mesh;

    mesh = m_advancedMeshingMethod ? converter.hbkMeshFromModelAdvanced(size) : converter.hbkMeshFromModelBasic(size);
    if (converter.getMeshTriangleCount(mesh) == 0) {
        report.fail(L"ORU mesh generation failed.", ErrorCode::ConvertToMeshFailed);
        return nullptr;
    }
    if (m_removeSmallMeshes) {
        // A failed removal adds an error but does not return; execute finds the error in the
        // status and hands nothing over.
        if (!converter.removeSmallMeshes(mesh, float(m_smallMeshThreshold.value()))) {
            report.status().addError(L"Failed to remove small meshes.");
            Za::BrevantErrorInterface::addError(report.status(), ErrorCode::FailedToRemoveSmallMeshes);
        }
        // The count is taken again because a threshold above the size of every shell removes them
        // all. This case has its own code, so that the user is told to lower the threshold.
        if (converter.getMeshTriangleCount(mesh) == 0) {
            report.fail(L"Remove small mesh feature created an empty mesh, try reducing the threshold size. \n ORU "
                        L"mesh generation failed.",
                        ErrorCode::SmallMeshRemovalMadeEmptyMesh);
            return nullptr;
        }
    }
    // Stored after the removal step, because a commit that takes the cached mesh returns before
    // that step.
    if (isPreview)
        m_cachedLastPreviewMesh = converter.indexedMeshFromHbkMesh(mesh);
    return mesh;
}

void VolFieldModelToMeshWorker::insertMesh(VolFieldModel& model, HBQ::MESH* mesh, bool isPreview,
                                           const FailureReport& report) {
    const Zo::StrongRef<VolFieldModelsRoot> root = model.getParentModelsRoot();
    auto context = std::make_shared<Zo::InsertMeshRequestContext>(model.asset(),
                                                                  root ? root->getParentComponent() : nullptr, mesh);
    // A model named Bracket gives a body named Bracket Mesh where the localized text is Mesh.
    context->bodyName =
        model.userName() + L" " + localizedString(stringTableName(), "VolFieldModelToMeshPostfix", "Mesh");
    // A preview's body is taken back with the preview: no feature holds it.
    context->createBaseFeature(!isPreview);
    Zo::RequestLists requests;
    Zo::RequestProviderUtil::fetchActionRequestsForAction(Zo::InsertMeshRequestContext::getActionStr(), model.asset(),
                                                          context, requests, report.status());
    // The feature and the body are read inside the callback because processAll destroys each
    // request right after it. Requests that insert no entities are passed over.
    processAll(requests, report, [&](Zo::Request& request) {
        const auto* provider = dynamic_cast<const Zo::InsertEntityProvider*>(&request);
        if (!provider)
            return;
        m_createdMeshBaseFeature = provider->createdFeature();
        const std::vector<Zo::StrongRef<Zo::Entity>> inserted = provider->insertedEntities();
        // Only the first inserted entity counts, and it must be both a mesh body and a managed
        // entity; otherwise the worker holds no body and no material is copied.
        m_createdMeshBody = !inserted.empty() && dynamic_cast<ZaMesh::MREP::IMeshBody*>(inserted.front().get())
                                ? dynamic_cast<Zo::Managed::ManagedEntity*>(inserted.front().get())
                                : nullptr;
        if (m_createdMeshBody)
            copyMaterial(model, *m_createdMeshBody);
    });
}

void VolFieldModelToMeshWorker::replaceMesh(VolFieldModel& model, HBQ::MESH* mesh, const FailureReport& report) {
    const Zo::StrongRef<VolFieldModelsRoot> root = model.getParentModelsRoot();
    // The component is two levels above the body, with a group between them. A body that was moved
    // to another component than the model's is refused, not changed there.
    const auto* group = dynamic_cast<const Zo::Managed::ManagedEntity*>(m_createdMeshBody->parent());
    auto* bodyComponent = group ? dynamic_cast<Za::BrevantComponent*>(group->parent()) : nullptr;
    if (!root || bodyComponent != root->getParentComponent())
        return report.fail(L"Mesh body parent mismatch.", ErrorCode::MeshBodyParentMismatch);
    replaceTriangles(m_createdMeshBody, *mesh, report);
}

void VolFieldModelToMeshWorker::emptyMeshBody(const Zo::StrongRef<Zo::Managed::ManagedEntity>& body,
                                              const FailureReport& report) {
    // The temporary empty mesh lives until this call returns, which covers the processing of the
    // requests that were given its address.
    replaceTriangles(body, HBQ::MESH{}, report);
}

Zo::StrongRef<Za::DesignCapture::DcFeature> VolFieldModelToMeshWorker::makeDcFeature() {
    return DesignCapture::DcVolFieldModelToMesh::makeFromWorker(*this);
}

} // namespace ZaVF
