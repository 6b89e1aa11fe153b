/*
 * Moves designs and geometry between files and the session, and steps through the undo history.
 * The file's ending chooses the path: a .vfd file is the whole design, other files opened add
 * bodies to the current one, and other files saved hold either a picture of the scene or one mesh
 * joined from what is visible. Endings and options are checked before the first step runs, so a
 * misspelt name late in the line stops the run before any work is done.
 */
#include "Cli/Steps/DesignSteps.h"

#include "Cli/Session.h"
#include "Platform/Geometry/RkGePlane.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Host/Producer/BrevantProducer.h"
#include "Platform/Host/Scene/INodeSource.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Platform/Translation/MeshFiles.h"
#include "Platform/Translation/PolygonMesh.h"
#include "Platform/Viewport/SceneView.h"
#include "VolField/Mesh/IndexedMeshBuilder.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldSceneState.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <set>

namespace Cli {
namespace {

namespace fs = std::filesystem;

// Only the last ending counts, in lower case: "Part.STEP" gives ".step", and a name without one
// gives an empty text, which no list here contains. The parameter is an unsigned char because
// `tolower` is undefined for negative values.
std::string endingOf(const fs::path& path) {
    std::string ending = path.extension().string();
    std::ranges::transform(ending, ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ending;
}

bool isOneOf(const std::string& ending, std::initializer_list<const char*> endings) {
    return std::ranges::any_of(endings, [&](const char* known) { return ending == known; });
}

// A .vfd file replaces the design in the session; any other file adds to it.
class OpenStep final : public Step {
public:
    void configure(CLI::App& app) override {
        app.add_option("FILE", m_file, "a design (.vfd), or a STEP, STL, OBJ, PLY or OFF file whose bodies to add")
            ->required();
        app.add_flag("--hidden", m_hidden, "add the bodies hidden");
    }

    std::string check(const CLI::App&) const override {
        if (!isOneOf(endingOf(m_file), {".vfd", ".step", ".stp", ".stl", ".obj", ".ply", ".off"}))
            return "cannot open " + m_file.string() + ": give a .vfd, .step, .stl, .obj, .ply or .off file.";
        return {};
    }

    bool run(Session& session) override {
        const std::string ending = endingOf(m_file);
        // Returns before the transaction is made. The transaction works on the history of the
        // current design, which `replaceDesign` destroys.
        if (ending == ".vfd")
            return openDesign(session);
        // One undo step for all the bodies of the file.
        Zo::Transaction transaction(session.design().history());
        const bool added = ending == ".step" || ending == ".stp" ? addSolids(session) : addMeshBody(session);
        // A file that could not be read, or that made no mesh, leaves the transaction uncommitted.
        if (added)
            transaction.commit();
        return added;
    }

private:
    bool openDesign(Session& session) {
        Zo::Status status;
        // The file is read into a design of its own first, so if that fails the current design
        // stays as it was.
        std::unique_ptr<Zo::Asset> design = Zo::DesignFile::open(m_file, status);
        if (!design) {
            session.message(Zo::toUtf8(status.toString()));
            return false;
        }
        // A design that opens may still tell of what it could not read, such as a damaged model.
        if (!status.entries().empty())
            session.message(Session::textOf(status));
        session.replaceDesign(std::move(design));
        session.result("opened " + m_file.string());
        return true;
    }

    bool addSolids(Session& session) {
        std::string error;
        // An empty list is the sign of failure, with the reason in `error`.
        std::vector<std::unique_ptr<BODY>> solids = Zo::JVNInterface::readStep(m_file.string(), error);
        if (solids.empty()) {
            session.message(error);
            return false;
        }
        const std::size_t count = solids.size();
        for (std::size_t index = 0; index < count; ++index) {
            // A number is added only when there are several: bracket.step with one solid gives
            // "bracket", with three "bracket 1" to "bracket 3".
            const std::string name = m_file.stem().string() + (count > 1 ? " " + std::to_string(index + 1) : "");
            // The new body takes the solid over, so that entry of the list is empty afterwards.
            Zo::BREP::Body* body =
                Zo::BREP::Body::make(*session.rootComponent().bodies(), std::move(solids[index]), Zo::ToIString(name));
            if (m_hidden)
                body->visible(false);
        }
        session.result("opened " + m_file.string() + ": " + std::to_string(count) + " solid bod" +
                       (count == 1 ? "y" : "ies"));
        return true;
    }

    bool addMeshBody(Session& session) {
        std::string error;
        std::optional<KLV::MeshData> mesh = KLV::readMeshFile(m_file, error);
        if (!mesh) {
            session.message(error);
            return false;
        }
        // Read before the triangles are moved out below, since the closing message still needs the
        // count.
        const std::size_t triangles = mesh->triangleCount();
        ZaMesh::MREP::DataModel::MeshFacetDataContainer facets;
        facets.positions = std::move(mesh->positions);
        // One entry for each triangle, all in group 0. This line must stay above the next, which
        // empties the list that the count comes from.
        facets.faceGroups.assign(mesh->triangleCount(), 0);
        facets.triangles = std::move(mesh->triangles);
        // Scales to 0 to 255 and rounds to the nearest: 0.5 becomes 128, 1 becomes 255. The clamp
        // comes first because converting a float outside the range of the byte is undefined.
        for (const float channel : mesh->colors)
            facets.colors.push_back(std::uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f));
        ZaMesh::MREP::MeshBody* body = ZaMesh::MREP::MeshBody::make(
            *session.rootComponent().meshBodies(), std::move(facets), Zo::ToIString(m_file.stem().string()));
        // The facets have been moved by now, so the message names only the file.
        if (!body) {
            session.message("cannot open " + m_file.string() + ": its triangles do not make a mesh.");
            return false;
        }
        if (m_hidden)
            body->visible(false);
        session.result("opened " + m_file.string() + ": a mesh body of " + std::to_string(triangles) + " triangles");
        return true;
    }

    fs::path m_file;
    bool m_hidden = false;
};

/// Appends a mesh, with its vertices numbered after those there.
void append(KLV::MeshData& into, const KLV::MeshData& mesh) {
    // Taken before the insertion. With 8 vertices already there, index 2 of the added mesh becomes
    // 10.
    const auto first = std::uint32_t(into.vertexCount());
    into.positions.insert(into.positions.end(), mesh.positions.begin(), mesh.positions.end());
    for (const std::uint32_t index : mesh.triangles)
        into.triangles.push_back(first + index);
}

/// Appends a mesh made for the file alone: the first is moved rather than copied.
void append(KLV::MeshData& into, ZaVF::IndexedMesh& mesh) {
    // Into an empty target the buffers move over whole, and the indices need no shift as numbering
    // starts at 0. The source must not be read afterwards. The null arguments stand for data that
    // is not asked for.
    if (into.triangles.empty() && into.positions.empty()) {
        mesh.moveIndexedMeshData(&into.positions, nullptr, nullptr, nullptr, &into.triangles, nullptr);
        return;
    }
    const auto first = std::uint32_t(into.vertexCount());
    into.positions.insert(into.positions.end(), mesh.verticesData().begin(), mesh.verticesData().end());
    for (const std::uint32_t index : mesh.trianglesData())
        into.triangles.push_back(first + index);
}

// One step for three kinds of output, chosen by the ending: .png goes to `savePicture`, .vfd to
// the design file, and the rest to a single joined mesh. The section and the mesh display apply to
// pictures alone, which `check` enforces.
class SaveStep final : public Step {
public:
    /// The plane of `--section`, whose side below the value is kept; none for a text that is not AXIS=VALUE.
    std::optional<RkGePlane> sectionPlane() const {
        // "z=10" gives the axis "z" and the value 10. Without an equals sign no value is read, so
        // the text is refused; so are "Z=10", "xy=1" and "z=".
        const auto equals = m_section.find('=');
        const std::string axis = m_section.substr(0, equals);
        const auto value = equals == std::string::npos ? std::nullopt : number(m_section.substr(equals + 1));
        if (!value || axis.size() != 1 || std::string("xyz").find(axis[0]) == std::string::npos)
            return std::nullopt;
        // x, y and z become 0, 1 and 2. For "z=10" the point gets z = 10 and the normal z = -1, so
        // the normal points to the side that is kept.
        const int index = int(std::string("xyz").find(axis[0]));
        RkGePoint3d point;
        RkGeVector3d normal;
        (index == 0 ? point.x : index == 1 ? point.y : point.z) = *value;
        (index == 0 ? normal.x : index == 1 ? normal.y : normal.z) = -1;
        return RkGePlane(point, normal);
    }

    /// The design as the host's scene shows it, in a three-quarter view fitted to what is shown.
    bool savePicture(Session& session) {
        // This state is shared by all pictures of the run. Both settings are therefore made each
        // time, and a picture without a section turns off the one that an earlier picture may have
        // left.
        ZaVF::VolFieldSceneState& display = *ZaVF::VolFieldSceneState::get();
        display.setForceDisplayAsMesh(m_asMesh);
        if (const auto plane = sectionPlane())
            display.updateSectionPlane(*plane, false, {});
        else
            display.disableSectionView();
        // Comes after the display settings, so that the redraw of each model starts from them.
        // Hidden bodies are in this list too.
        for (const DesignBody& body : session.bodies()) {
            if (auto* source = dynamic_cast<Zo::Scene::INodeSource*>(body.body))
                source->connectScene();
            if (const auto model = ZaVF::VolFieldModel::getVolFieldModelForBody(body.body))
                model->induceRedraw();
        }
        Zo::Status status;
        if (!Zo::Viewport::saveScenePicture(m_file, 1200, 900, status)) {
            session.message("cannot save " + m_file.string() + ": " + Session::textOf(status));
            return false;
        }
        session.result("saved " + m_file.string());
        return true;
    }

    void configure(CLI::App& app) override {
        app.add_option("FILE", m_file,
                       "the design (.vfd), its visible geometry (.stl, .3mf, .ply) or a picture of it (.png)")
            ->required();
        app.add_option("--section", m_section, "for .png: cut the view at AXIS=VALUE, such as z=10, keeping below");
        app.add_flag("--as-mesh", m_asMesh, "for .png: show the models as their meshes, not ray-marched");
    }

    std::string check(const CLI::App&) const override {
        if (!isOneOf(endingOf(m_file), {".vfd", ".stl", ".3mf", ".ply", ".png"}))
            return "cannot save " + m_file.string() + ": give a .vfd, .stl, .3mf, .ply or .png file.";
        // An empty text means that no section was asked for. With any other ending the options
        // would have no effect, so they are refused.
        if ((!m_section.empty() || m_asMesh) && endingOf(m_file) != ".png")
            return "--section and --as-mesh are for pictures: save a .png file with them.";
        if (!m_section.empty() && !sectionPlane())
            return "cannot cut at '" + m_section + "': give an axis and a value, such as z=10.";
        return {};
    }

    bool run(Session& session) override {
        if (endingOf(m_file) == ".png")
            return savePicture(session);
        if (endingOf(m_file) == ".vfd") {
            // Saves the design itself, hidden bodies included, and not the joined mesh below.
            const Zo::Status saved = Zo::DesignFile::save(session.design(), m_file);
            if (!saved.isOk()) {
                session.message(Zo::toUtf8(saved.toString()));
                return false;
            }
            session.result("saved " + m_file.string());
            return true;
        }
        // A body that shows a volumetric model is written as the mesh that the add-in exports for it.
        KLV::MeshData mesh;
        const Za::BrevantProducerOptions options;
        // Bodies whose place a provided mesh takes. Without this set such a body would be written
        // twice, once as its model's mesh and once as its own surface. The pointers serve only for
        // comparison.
        std::set<const Zo::Entity*> replaced;
        for (const Za::ProvidedMesh& provided :
             Za::IBrevantProducer::polygonMeshesOfDesign(session.design(), options)) {
            append(mesh, KLV::meshDataOf(*provided.mesh));
            // A provided mesh may stand for no body; it is then simply added.
            if (const Zo::Entity* body = provided.replaces.get())
                replaced.insert(body);
        }
        Za::BrevantComponent& root = session.rootComponent();
        // Bodies that are hidden, replaced or give no facets are passed over without a message, so
        // a save can succeed with part of the design.
        for (Zo::BREP::Body* body : root.bodies()->allBodies())
            if (body->isVisible(nullptr) && !replaced.contains(body))
                if (const auto faceted =
                        ZaVF::IndexedMeshBuilder::indexedMeshFromJVNBody(body->getEntityPtr(), 0, nullptr))
                    append(mesh, *faceted);
        // The group's children are not all taken to be mesh bodies: the cast passes over any other
        // kind.
        for (const auto& child : root.meshBodies()->children())
            if (const auto* body = dynamic_cast<const ZaMesh::MREP::MeshBody*>(child.get());
                body && body->isVisible(nullptr) && !replaced.contains(body))
                if (const auto placed = ZaVF::IndexedMeshBuilder::indexedMeshFromMeshBody(body, false))
                    append(mesh, *placed);
        // Tested before the writer is called, so that nothing visible is a failure and not an
        // empty file.
        if (mesh.triangleCount() == 0) {
            session.message("cannot save " + m_file.string() + ": nothing visible has a surface. Open a body first.");
            return false;
        }
        std::string error;
        if (!KLV::writeMeshFile(m_file, mesh, error)) {
            session.message(error);
            return false;
        }
        session.result("saved " + m_file.string() + ": " + std::to_string(mesh.triangleCount()) + " triangles");
        return true;
    }

private:
    fs::path m_file;
    std::string m_section;
    bool m_asMesh = false;
};

/// Undo or redo, one step of this run.
class HistoryStep final : public Step {
public:
    explicit HistoryStep(bool forward) : m_forward(forward) {}
    void configure(CLI::App&) override {}
    bool run(Session& session) override {
        // The history belongs to the current design. After a step such as "open other.vfd", the
        // steps made on the earlier design can no longer be undone.
        Zo::UndoHistory& history = session.design().history();
        // With nothing left in the chosen direction the step fails, which ends the run with status
        // 1.
        if (!(m_forward ? history.redo() : history.undo())) {
            session.message(m_forward ? "nothing to redo." : "nothing to undo.");
            return false;
        }
        session.result(m_forward ? "redone" : "undone");
        return true;
    }

private:
    bool m_forward;
};

} // namespace

std::unique_ptr<Step> makeOpenStep() {
    return std::make_unique<OpenStep>();
}
std::unique_ptr<Step> makeSaveStep() {
    return std::make_unique<SaveStep>();
}
// One class serves both directions: false steps back, true steps forward.
std::unique_ptr<Step> makeUndoStep() {
    return std::make_unique<HistoryStep>(false);
}
std::unique_ptr<Step> makeRedoStep() {
    return std::make_unique<HistoryStep>(true);
}

} // namespace Cli
