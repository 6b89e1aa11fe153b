/*
 * Meshes or removes the volumetric model of a body, as two command-line steps. Both find their
 * body through modelledBody and then work in one of two ways: with a timeline the work leaves a
 * feature whose status tells how it went, and in direct modelling there is no feature, so the
 * outcome is read from a status or from the worker itself. Meshing also times the worker and
 * compares the mesh's volume with that of the body.
 */
#include "Cli/Steps/ModelSteps.h"

#include "Cli/Steps/Modelling.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/IDeletable.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/MeshKit/MESH.h"
#include "Platform/MeshKit/QUERY.h"
#include "Platform/Modeller/BODY.h"
#include "Platform/Modeller/ENTITY.h"
#include "VolField/DesignCapture/DcVolFieldModelToMesh.h"
#include "VolField/DesignCapture/DcVolFieldRemoveModel.h"
#include "VolField/Mesh/IndexedMeshBuilder.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <sstream>

namespace Cli {
namespace {

using namespace ZaVF;

/// The enclosed volume of a body, solid or mesh; 0 for one that bounds none.
double volumeOf(const DesignBody& body) {
    // A body that can tell its own volume is asked for it. A solid is turned into triangles first
    // and those are measured, so curved faces make its volume an approximation.
    if (const auto* mesh = dynamic_cast<const Zo::IGeometryTypeSource*>(body.body))
        return mesh->volume();
    const auto* solid = dynamic_cast<const Zo::BREP::Body*>(body.body);
    const auto faceted =
        solid ? IndexedMeshBuilder::indexedMeshFromJVNBody(solid->getEntityPtr(), 0, nullptr) : nullptr;
    if (!faceted)
        return 0;
    HBQ::MESH mesh;
    mesh.positions = faceted->verticesData();
    mesh.triangles = faceted->trianglesData();
    return HBQ::QUERY::signed_volume(mesh);
}

// The defaults of 0 in m_elementSize and m_removeSmall mean that the option was not given. check
// refuses a typed 0 for either, so run can tell the two apart by the value alone.
class MeshStep final : public Step {
public:
    void configure(CLI::App& app) override {
        app.add_option("--body", m_body, "the body whose model to mesh, by name; the first with a model by default");
        app.add_option("--side", m_side, "the cells of the meshing grid along a side, from 32 to 1024")
            ->capture_default_str();
        app.add_option("--element-size", m_elementSize, "the edge of a grid cell in mm, in place of --side");
        app.add_flag("--basic", m_basic, "the model's own surface, not cut exactly by the body");
        app.add_option("--remove-small", m_removeSmall,
                       "removes the pieces that hold less than this share of the volume, such as 0.01");
    }

    std::string check(const CLI::App& parsed) const override {
        // Asks what was typed, because m_side holds 128 even when --side is absent and its value
        // would not show a conflict.
        if (parsed.count("--side") && parsed.count("--element-size"))
            return "give --side or --element-size, not both.";
        // The limits come from the worker, but the message here and the help in configure spell
        // them out as numbers, so all of them have to change together.
        if (m_side < VolFieldModelToMeshWorker::minimumSide || m_side > VolFieldModelToMeshWorker::maximumSide)
            return "give --side from 32 to 1024 cells, not " + std::to_string(m_side) + ".";
        if (parsed.count("--element-size") && !(m_elementSize > 0))
            return "give --element-size as a length in mm above 0, such as 0.2.";
        if (parsed.count("--remove-small") && !(m_removeSmall > 0 && m_removeSmall < 1))
            return "give --remove-small as a share of the volume between 0 and 1, such as 0.01.";
        return {};
    }

    bool run(Session& session) override {
        const std::optional<DesignBody> body = modelledBody(session, m_body, "mesh");
        if (!body)
            return false;
        if (!modelIsValid(session, *body))
            return false;
        const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(body->body);
        // A given element size is used as it is; otherwise the model and the cells along a side
        // decide it.
        const double size = m_elementSize > 0 ? m_elementSize
                                              : VolFieldModelToMeshConverter::elementSizeForSideResolution(
                                                    *model, m_side, VolFieldModelToMeshConverter::GeometricMean);
        std::unique_ptr<VolFieldModelToMeshWorker> worker(VolFieldModelToMeshWorker::make());
        // Without --remove-small the worker's own threshold is passed back to it, and the flag
        // before it in the call, m_removeSmall > 0, is false.
        const double threshold = m_removeSmall > 0 ? m_removeSmall : worker->getSmallMeshThreshold().value();
        worker->set(model->getModelObjectPath(), size, !m_basic, false, false, m_removeSmall > 0, threshold, {});

        const auto start = std::chrono::steady_clock::now();
        session.beginProgress("meshing '" + body->name + "'");
        // Receives the mesh body in direct modelling, where runWorker returns no feature to ask.
        // The callback fills it while the worker still exists, and the reference is kept for use
        // after that.
        Zo::StrongRef<Zo::Managed::ManagedEntity> madeDirectly;
        const Ran ran =
            runWorker(session, worker.release(), "mesh of '" + body->name + "'", [&](const VolFieldWorkerBase& done) {
                if (const auto* mesher = dynamic_cast<const VolFieldModelToMeshWorker*>(&done))
                    madeDirectly = mesher->getCreatedMeshBody();
            });
        // Comes before the test of ran.ok so that the progress display is closed after a failure
        // too.
        session.endProgress();
        // The clock stops before the volumes are measured, so the reported seconds cover the
        // worker's run alone.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ran.ok)
            return false;
        Zo::Status status;
        const auto* feature = dynamic_cast<const DesignCapture::DcVolFieldModelToMesh*>(ran.feature);
        // With a timeline the body is reached through the feature, in direct modelling through the
        // reference that the callback kept. dynamic_cast gives null for a null pointer and for
        // another kind of body, so one test below covers both ways.
        const auto* mesh = dynamic_cast<const ZaMesh::MREP::MeshBody*>(
            feature ? feature->getCreatedMeshBodyPath(status).leaf() : madeDirectly.get());
        if (!mesh) {
            session.message("the mesh of '" + body->name + "' made no body. " + Session::textOf(status));
            return false;
        }
        if (Session::interrupted())
            return false; // the run ends as interrupted; weighing a mesh of millions of triangles would hold it up
        const double volume = mesh->volume();
        const double bodyVolume = volumeOf(*body);
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(1);
        line << "mesh: '" << Zo::toUtf8(mesh->userName()) << "', " << mesh->facets().triangleCount()
             << " triangles, volume " << volume << " mm3";
        // Leaves the share out when the body bounds no volume, which also avoids a division by 0.
        // A mesh of 250 mm3 in a body of 1000 mm3 prints 25.0%.
        if (bodyVolume > 0)
            line << ", " << 100 * volume / bodyVolume << "% of '" << body->name << "'";
        line.precision(2);
        line << ", " << seconds << " s";
        session.result(line.str());
        return true;
    }

private:
    std::string m_body;
    int m_side = 128;
    double m_elementSize = 0;
    bool m_basic = false;
    double m_removeSmall = 0;
};

class RemoveStep final : public Step {
public:
    void configure(CLI::App& app) override {
        app.add_option("--body", m_body, "the body whose model to remove, by name; the first with a model by default");
    }

    bool run(Session& session) override {
        const std::optional<DesignBody> body = modelledBody(session, m_body, "remove");
        if (!body)
            return false;
        // Keeps a reference to the model, which both ways of removal below need.
        const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(body->body);
        // Out of its root, the model no longer numbers its name.
        const std::string name = Zo::toUtf8(model->userName());
        if (modelledDirectly(session)) {
            // Without a timeline to record its removal, the model is deleted as the user deletes it.
            Zo::Status status;
            if (!Zo::DataModel::deleteEntity(model->getModelObjectPath(), status)) {
                session.message("the model of '" + body->name + "' was not removed. " + Session::textOf(status));
                return false;
            }
            session.result("remove: " + name + " of '" + body->name + "'");
            return true;
        }
        Zo::StrongRef<DesignCapture::DcVolFieldRemoveModel> feature;
        // The feature is made inside a request and handed out through the captured variable, which
        // stays null if none was made.
        session.runRequest([&](Zo::Status&) {
            feature = DesignCapture::DcVolFieldRemoveModel::make(session.rootComponent().fragment(), model);
        });
        // A feature can exist and still have failed to compute, so both are tested. Only an
        // existing feature has a status message to add.
        if (!feature || feature->computeStatus() == Za::DcServer::eDcComputeFailed) {
            session.message("the model of '" + body->name + "' was not removed. " +
                            (feature ? Session::textOf(feature->statusMessage()) : std::string()));
            return false;
        }
        session.result("remove: " + name + " of '" + body->name + "'" + featureNumber(session));
        return true;
    }

private:
    std::string m_body;
};

} // namespace

std::unique_ptr<Step> makeMeshStep() {
    return std::make_unique<MeshStep>();
}
std::unique_ptr<Step> makeRemoveStep() {
    return std::make_unique<RemoveStep>();
}

} // namespace Cli
