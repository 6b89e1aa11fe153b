#include "Cli/Steps/ModelSteps.h"

#include "Cli/Session.h"
#include "Cli/Steps/References.h"
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Browser/PersistBrowserRoot.h"
#include "Platform/Host/Component/BrevantAssetAdapter.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/IDeletable.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcParameter.h"
#include "Platform/MeshKit/MESH.h"
#include "Platform/MeshKit/QUERY.h"
#include "Platform/Modeller/BODY.h"
#include "Platform/Modeller/ENTITY.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/DesignCapture/DcVolFieldModelToMesh.h"
#include "VolField/DesignCapture/DcVolFieldRemoveModel.h"
#include "VolField/Mesh/IndexedMeshBuilder.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Requests/VolFieldWorkerRequest.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"
#include "VolField/Workers/VolFieldModifyModelWorker.h"
#include "VolField/Workers/VolFieldTextureWorker.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>

namespace Cli {
namespace {

using namespace ZaVF;
using Za::DesignCapture::DcDoubleParameter;
using Za::DesignCapture::DcFeature;

/// What an offset or a clearance may keep its distance from.
constexpr unsigned anyGeometry = RefKinds::faces | RefKinds::edges | RefKinds::vertices | RefKinds::bodies;

/// The cells by the names that the command line gives them, and the add-in's catalogue names.
struct Cell {
    const char* name;
    const char* catalogueId;
};
constexpr Cell cells[] = {
    {"gyroid", "UnitCellShapeGyroid"},       {"schwarz-d", "UnitCellShapeSchwarzD"},
    {"schwarz-p", "UnitCellShapeSchwarzP"},  {"octet", "UnitCellShapeBNOctetTruss"},
    {"x-cell", "UnitCellShapeBNXCell"},      {"cross", "UnitCellShapeBNCross"},
    {"x-cell-2d", "UnitCellShapeBN2DXCell"}, {"honeycomb", "UnitCellShapeBN2DHoneycomb"},
};

std::string cellNames() {
    std::string names;
    for (const Cell& cell : cells)
        names += std::string(names.empty() ? "" : ", ") + cell.name;
    return names;
}

const Cell* findCell(const std::string& name) {
    const auto found = std::ranges::find_if(cells, [&](const Cell& cell) { return name == cell.name; });
    return found == std::end(cells) ? nullptr : found;
}

/// "6" or "6,6,8": one number for all three, or three.
std::optional<std::array<double, 3>> triple(const std::string& text, bool oneForAll) {
    std::vector<double> values;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');) {
        const std::optional<double> value = number(part);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    if (values.size() == 1 && oneForAll)
        return std::array{values[0], values[0], values[0]};
    if (values.size() != 3 || text.back() == ',')
        return std::nullopt;
    return std::array{values[0], values[1], values[2]};
}

/// "Element Size", "elementsize" and "ElementSize" name one parameter.
std::string comparable(std::string name) {
    std::erase(name, ' ');
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

/// The volumetric features of the design's timeline, in their order: the numbers that `set` and `tree` give them.
std::vector<DesignCapture::DcVolFieldBase*> volumetricFeatures(Session& session) {
    std::vector<DesignCapture::DcVolFieldBase*> features;
    if (Za::DesignCapture::DcDesignFragment* fragment = session.rootComponent().fragment())
        for (const auto& feature : fragment->creationOrderFeatures().getAll())
            if (auto* volumetric = dynamic_cast<DesignCapture::DcVolFieldBase*>(feature.get()))
                features.push_back(volumetric);
    return features;
}

/// The parameters that the feature owns, as its fragment holds them.
std::vector<DcDoubleParameter*> parametersOf(const DcFeature& feature) {
    std::vector<DcDoubleParameter*> parameters;
    const Za::DesignCapture::DcDesignFragment* fragment = feature.designFragment();
    if (!fragment)
        return parameters;
    const auto* nodes = dynamic_cast<const Zo::Managed::ManagedGroupEntity*>(fragment->nodes().get());
    for (const auto& node : nodes->children())
        if (auto* parameter = dynamic_cast<DcDoubleParameter*>(node.get()))
            if (std::ranges::count(parameter->parentFeatures(), &feature, &Zo::PassiveRef<DcFeature>::get))
                parameters.push_back(parameter);
    return parameters;
}

std::string parameterText(const DcDoubleParameter& parameter) {
    return Zo::toUtf8(parameter.name()) + " " + shortNumber(parameter.value()) +
           (parameter.unitType() == Za::DesignCapture::eDcUnitLength ? " mm" : "");
}

/// How a feature stands, for the user.
std::string statusOf(const DcFeature& feature) {
    if (feature.suppressed())
        return "suppressed";
    if (feature.isRolledBack())
        return "rolled back";
    switch (feature.computeStatus()) {
    case Za::DcServer::eDcComputeOk: return "ok";
    case Za::DcServer::eDcComputeWarning: return "warning: " + Session::textOf(feature.statusMessage());
    case Za::DcServer::eDcComputeFailed: return "failed: " + Session::textOf(feature.statusMessage());
    case Za::DcServer::eDcComputeNotComputed: return "not computed";
    }
    return {};
}

/// The enclosed volume of a body, solid or mesh; 0 for one that bounds none.
double volumeOf(const DesignBody& body) {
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

/// What to change when the add-in finds a body that bounds no volume.
std::string whatToChangeFor(const std::string& code, const DesignBody& body) {
    if (code == ErrorCode::ModelBadBoundaryBody)
        return " The body '" + body.name +
               "' bounds no volume to fill: it is open or inside out. Mend it (close its holes, face its triangles "
               "outward) and open it again.";
    if (code == ErrorCode::BoundaryBodyNotFound)
        return " The body '" + body.name + "' is gone from the design. Open it again.";
    return {};
}

/// Whether the design is modelled directly, without a timeline: there each modelling step changes it at once.
bool modelledDirectly(Session& session) {
    const auto adapter = Za::BrevantAssetAdapter::queryAdapter(&session.design());
    return adapter && adapter->isInDirectModelingEnvironment();
}

/// Where a step's result line says that the step went: the number of its feature, or nothing in a design modelled
/// directly.
std::string featureNumber(Session& session) {
    return modelledDirectly(session) ? "" : ", feature " + std::to_string(volumetricFeatures(session).size());
}

/// What running a worker left: whether it worked and, in a design with a timeline, the feature it recorded.
struct Ran {
    bool ok = false;
    DcFeature* feature = nullptr;
};

/// Runs the worker as a dialog's OK does. In a design with a timeline, a worker request records a feature, which the
/// timeline computes before the request ends. In a design modelled directly, the request runs the worker at once, and
/// `ranDirectly` reads its results. Not `ok` having told the user why.
Ran runWorker(Session& session, VolFieldWorkerBase* worker, const std::string& what,
              const std::function<void(const VolFieldWorkerBase&)>& ranDirectly = {}) {
    const bool direct = modelledDirectly(session);
    Zo::Status status;
    auto* request = VolFieldWorkerRequest::make(&session.design(), !direct, worker);
    Zo::RequestProcessor::processChangeRequest(request, false, status);
    DcFeature* feature = request->getCreatedFeature();
    if (direct && !status.isError() && ranDirectly)
        ranDirectly(*request->worker());
    request->destroy();
    if (direct) {
        if (status.isError()) {
            session.message("the " + what + " failed: " + Session::textOf(status));
            return {};
        }
        if (status.isWarning())
            session.message("warning: " + Session::textOf(status));
        return {.ok = true};
    }
    if (!feature) {
        session.message("the " + what + " was not made. " + Session::textOf(status));
        return {};
    }
    if (feature->computeStatus() == Za::DcServer::eDcComputeFailed) {
        // The feature keeps the messages of its codes.
        const bool taken = feature->statusMessage().find(Za::BrevantErrorInterface::getErrorMessage(
                               ErrorCode::BoundaryBodyAlreadyHasModel)) != std::wstring::npos;
        session.message("the " + what + " failed: " + Session::textOf(feature->statusMessage()) +
                        (taken ? " Change the lattice that is there with 'set N.NAME=VALUE', or give another body with "
                                 "--body."
                               : ""));
        return {};
    }
    if (feature->computeStatus() == Za::DcServer::eDcComputeWarning)
        session.message("warning: " + Session::textOf(feature->statusMessage()));
    return {.ok = true, .feature = feature};
}

/// The body whose model a step changes: the one named, or the first that has a model; null having told the user.
std::optional<DesignBody> modelledBody(Session& session, const std::string& name, const std::string& step) {
    const auto hasModel = [](const DesignBody& body) {
        return bool(VolFieldModel::getVolFieldModelForBody(body.body));
    };
    std::optional<DesignBody> body =
        session.findBody(name, hasModel, "has a volumetric model. Add a 'lattice' step before '" + step + "'.");
    if (body && !VolFieldModel::getVolFieldModelForBody(body->body)) {
        session.message("the body '" + body->name + "' has no volumetric model. Add a 'lattice' step before '" + step +
                        "'.");
        return std::nullopt;
    }
    return body;
}

class LatticeStep final : public Step {
public:
    LatticeStep() {
        const BaseModelDesc defaults = BaseModelDesc::defaultBaseModelDesc();
        m_density = shortNumber(defaults.getDensity().value());
        m_size = shortNumber(defaults.getScale()[0].value());
    }

    void configure(CLI::App& app) override {
        app.add_option("--body", m_body, "the body to fill, by name; the first body by default");
        app.add_option("--cell", m_cell, "the unit cell: " + cellNames())->capture_default_str();
        app.add_option(
            "--formula", m_formula,
            "a cell of its own: a formula in x, y and z over the unit cell, 1 at its core and 0 farthest from it");
        app.add_option("--cell-body", m_cellBody, "a cell of its own: a body of the design, by name");
        app.add_option("--size", m_size, "the cell size in mm, S or X,Y,Z")->capture_default_str();
        app.add_option("--density", m_density, "the share of each cell that is solid, from 0 to 1")
            ->capture_default_str();
        app.add_option("--rotate", m_rotate, "turns the cells about x, y and z, in degrees")->capture_default_str();
        app.add_option("--move", m_move, "moves the cells along x, y and z, in mm")->capture_default_str();
        app.add_option("--along", m_along,
                       "varies the density along a curve: edge:N or BODY/edge:N, several in order along it");
        app.add_option("--from", m_from, "the density at the curve's start, with --along");
        app.add_option("--to", m_to, "the density at the curve's end, with --along");
        m_app = &app;
    }

    std::string check() const override {
        const auto given = [&](const char* option) { return m_app->count(option) > 0; };
        if (int(given("--cell")) + int(given("--formula")) + int(given("--cell-body")) > 1)
            return "give one of --cell, --formula and --cell-body.";
        if (!findCell(m_cell))
            return "there is no cell '" + m_cell + "'. Give one of " + cellNames() + ".";
        if (given("--formula") && m_formula.empty())
            return "give a formula in x, y and z to --formula, such as 'sin(x)*cos(y)+0.5'.";
        const std::optional<double> density = number(m_density);
        if (!density || *density < 0 || *density > 1)
            return "the density is the share of each cell that is solid: give a number from 0 to 1, such as 0.35, "
                   "not '" +
                   m_density + "'.";
        const auto size = triple(m_size, true);
        if (!size || std::ranges::any_of(*size, [](double s) { return s <= 0; }))
            return "give the cell size in mm as one number above 0, such as 6, or three, such as 6,6,8; not '" +
                   m_size + "'.";
        if (!triple(m_rotate, false))
            return "give --rotate as three angles in degrees, such as 0,0,45; not '" + m_rotate + "'.";
        if (!triple(m_move, false))
            return "give --move as three lengths in mm, such as 0,0,1.5; not '" + m_move + "'.";
        if (given("--along") != (given("--from") && given("--to")) || given("--from") != given("--to"))
            return "give --along with --from and --to: the curve, and the density at its start and end.";
        for (const std::string* end : {&m_from, &m_to})
            if (given("--along") && (!number(*end) || *number(*end) < 0 || *number(*end) > 1))
                return "give --from and --to as densities from 0 to 1, not '" + *end + "'.";
        return {};
    }

    bool run(Session& session) override {
        const std::optional<DesignBody> body = session.findBody(m_body);
        if (!body)
            return false;
        std::unique_ptr<VolFieldCreateLatticeWorker> worker(VolFieldCreateLatticeWorker::make());
        BaseModelDesc& desc = worker->getBaseModelDesc();
        desc = BaseModelDesc::defaultBaseModelDesc();
        desc.setBoundaryBodyDesc(GeomRefDesc(body->path, "", ""));
        if (!m_formula.empty())
            desc.setCellShape(UnitCellShape(m_formula, UnitCellShape::Volume3D));
        else if (!m_cellBody.empty()) {
            const std::optional<DesignBody> cellBody = session.findBody(m_cellBody);
            if (!cellBody)
                return false;
            desc.setCellShape(UnitCellShape(std::vector{GeomRefDesc(cellBody->path, "", "")}, UnitCellShape::Volume3D));
        } else
            desc.setCellShape(UnitCellShape::objectById(findCell(m_cell)->catalogueId));
        desc.setDensity(*number(m_density));
        const auto parameters = [](const std::array<double, 3>& values, double factor) {
            return ParameterTriple{values[0] * factor, values[1] * factor, values[2] * factor};
        };
        desc.setScale(parameters(*triple(m_size, true), 1));
        desc.setRotation(parameters(*triple(m_rotate, false), std::numbers::pi / 180));
        desc.setTranslation(parameters(*triple(m_move, false), 1));
        if (!m_along.empty()) {
            const auto curves = referencesOf(session, *body, "--along", m_along, RefKinds::edges);
            if (!curves)
                return false;
            std::vector<GeomRefDesc> path;
            for (const Zo::ObjectPath& curve : *curves)
                path.emplace_back(curve, "", "");
            worker->getDensityAlongCurveDesc() = DensityAlongCurveDesc(
                path,
                {CurvePoint{
                     .interpolationMethod = 2, .curveParameterType = 1, .position = 0.0, .value = *number(m_from)},
                 CurvePoint{
                     .interpolationMethod = 2, .curveParameterType = 1, .position = 1.0, .value = *number(m_to)}});
        }

        if (!runWorker(session, worker.release(), "lattice on '" + body->name + "'").ok)
            return false;
        const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(body->body);
        if (const std::string code = model ? model->isValid() : std::string(ErrorCode::VolumetricModelNotFound);
            !code.empty()) {
            session.message(Zo::toUtf8(Za::BrevantErrorInterface::getErrorMessage(code)) +
                            whatToChangeFor(code, *body));
            return false;
        }
        const std::string cell = !m_formula.empty() ? "formula" : !m_cellBody.empty() ? "'" + m_cellBody + "'" : m_cell;
        const std::string density =
            m_along.empty() ? "at density " + m_density : "at density " + m_from + " to " + m_to + " along " + m_along;
        session.result("lattice: " + cell + " cells of " + m_size + " mm " + density + " in '" + body->name + "'" +
                       featureNumber(session));
        return true;
    }

private:
    /// The parser, which lives only until the line is checked.
    CLI::App* m_app = nullptr;
    std::string m_body;
    std::string m_cell = "gyroid";
    std::string m_formula;
    std::string m_cellBody;
    std::string m_size;
    std::string m_density;
    std::string m_rotate = "0,0,0";
    std::string m_move = "0,0,0";
    std::string m_along;
    std::string m_from;
    std::string m_to;
};

/// The patterns by the names that the command line gives them, and their codes.
struct Pattern {
    const char* name;
    TextureDesc::TexturePattern code;
};
constexpr Pattern patterns[] = {
    {"perlin", TextureDesc::TexturePattern(0)},
    {"voronoi", TextureDesc::TexturePattern(1)},
    {"leather", TextureDesc::Leather},
};

const Pattern* findPattern(const std::string& name) {
    const auto found = std::ranges::find_if(patterns, [&](const Pattern& pattern) { return name == pattern.name; });
    return found == std::end(patterns) ? nullptr : found;
}

class TextureStep final : public Step {
public:
    TextureStep() {
        const TextureDesc defaults = TextureDesc::defaultTextureDesc();
        m_depth = shortNumber(defaults.getDepth().value());
        m_size = shortNumber(defaults.getScale()[0].value());
        m_amplitude = shortNumber(defaults.getCellDesc().amplitudeScalar.value());
        m_seed = shortNumber(defaults.getCellDesc().seed.value());
    }

    void configure(CLI::App& app) override {
        app.add_option("--body", m_body, "the body to texture, by name; the first body by default");
        app.add_option("--on", m_on,
                       "the faces to texture: face:N (from 1) or face:all, separated by commas; a mesh body's faces "
                       "are its face groups")
            ->capture_default_str();
        app.add_option("--pattern", m_pattern, "the pattern: perlin, voronoi or leather")->capture_default_str();
        app.add_option("--depth", m_depth, "how deep the texture reaches below the faces, in mm")
            ->capture_default_str();
        app.add_option("--size", m_size, "the pattern's cell size in mm, S or X,Y,Z")->capture_default_str();
        app.add_option("--amplitude", m_amplitude, "scales the pattern's noise")->capture_default_str();
        app.add_option("--seed", m_seed, "starts the noise afresh: a whole number")->capture_default_str();
        app.add_option(
            "--clear", m_clear,
            "keeps the texture off near these: face:N, edge:N, vertex:N or a body's name, separated by commas");
        app.add_option("--clearance", m_clearance, "how far from the --clear faces the texture stays off, in mm");
        m_app = &app;
    }

    std::string check() const override {
        const auto given = [&](const char* option) { return m_app->count(option) > 0; };
        if (!findPattern(m_pattern))
            return "there is no pattern '" + m_pattern + "'. Give one of perlin, voronoi, leather.";
        if (!number(m_depth) || *number(m_depth) < 0)
            return "give the depth in mm as a number of 0 or more, such as 0.3, not '" + m_depth + "'.";
        const auto size = triple(m_size, true);
        if (!size || std::ranges::any_of(*size, [](double s) { return s <= 0; }))
            return "give the cell size in mm as one number above 0, such as 2, or three, such as 2,2,4; not '" +
                   m_size + "'.";
        if (!number(m_amplitude))
            return "give the amplitude as a number, such as 1.5, not '" + m_amplitude + "'.";
        if (!number(m_seed) || *number(m_seed) != std::floor(*number(m_seed)))
            return "give the seed as a whole number, such as 7, not '" + m_seed + "'.";
        if (given("--clear") != given("--clearance"))
            return "give --clear with --clearance: the faces, and how far from them the texture stays off.";
        if (given("--clearance") && (!number(m_clearance) || *number(m_clearance) < 0))
            return "give the clearance in mm as a number of 0 or more, not '" + m_clearance + "'.";
        return {};
    }

    bool run(Session& session) override {
        const std::optional<DesignBody> body = session.findBody(m_body);
        if (!body)
            return false;
        const auto faces = referencesOf(session, *body, "--on", m_on, RefKinds::faces);
        if (!faces)
            return false;
        std::unique_ptr<VolFieldTextureWorker> worker(VolFieldTextureWorker::make());
        TextureDesc& desc = worker->getTextureDesc();
        desc = TextureDesc::defaultTextureDesc();
        desc.setBoundaryBodyDesc(GeomRefDesc(body->path, "", ""));
        for (const Zo::ObjectPath& face : *faces)
            desc.getFaces().push_back(GeomRefDesc(face, "", ""));
        desc.setPattern(findPattern(m_pattern)->code);
        desc.setDepth(*number(m_depth));
        const std::array<double, 3> size = *triple(m_size, true);
        desc.setScale({size[0], size[1], size[2]});
        TextureDesc::CellDesc cell = desc.getCellDesc();
        cell.amplitudeScalar = *number(m_amplitude);
        cell.seed = int(*number(m_seed));
        desc.setCellDesc(cell);
        if (!m_clear.empty()) {
            const auto cleared = referencesOf(session, *body, "--clear", m_clear, anyGeometry);
            if (!cleared)
                return false;
            std::vector<GeomRefDesc> geometry;
            for (const Zo::ObjectPath& face : *cleared)
                geometry.push_back(GeomRefDesc(face, "", ""));
            worker->getDensityOffsetDescs().push_back(
                DensityOffsetDesc(*number(m_clearance), 0.1, DensityOffsetDesc::Cosine, 1.0,
                                  DensityOffsetDesc::TextureClearance, false, true, geometry));
        }

        if (!runWorker(session, worker.release(), "texture on '" + body->name + "'").ok)
            return false;
        session.result("texture: " + m_pattern + " " + m_depth + " mm deep in cells of " + m_size + " mm on " +
                       std::to_string(faces->size()) + (faces->size() == 1 ? " face" : " faces") + " of '" +
                       body->name + "'" + (m_clear.empty() ? "" : ", clear of " + m_clear + " by " + m_clearance) +
                       featureNumber(session));
        return true;
    }

private:
    CLI::App* m_app = nullptr;
    std::string m_body;
    std::string m_on = "face:all";
    std::string m_pattern = "perlin";
    std::string m_depth;
    std::string m_size;
    std::string m_amplitude;
    std::string m_seed;
    std::string m_clear;
    std::string m_clearance;
};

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
        m_app = &app;
    }

    std::string check() const override {
        if (m_app->count("--side") && m_app->count("--element-size"))
            return "give --side or --element-size, not both.";
        if (m_side < VolFieldModelToMeshWorker::minimumSide || m_side > VolFieldModelToMeshWorker::maximumSide)
            return "give --side from 32 to 1024 cells, not " + std::to_string(m_side) + ".";
        if (m_app->count("--element-size") && !(m_elementSize > 0))
            return "give --element-size as a length in mm above 0, such as 0.2.";
        if (m_app->count("--remove-small") && !(m_removeSmall > 0 && m_removeSmall < 1))
            return "give --remove-small as a share of the volume between 0 and 1, such as 0.01.";
        return {};
    }

    bool run(Session& session) override {
        const std::optional<DesignBody> body = modelledBody(session, m_body, "mesh");
        if (!body)
            return false;
        const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(body->body);
        if (const std::string code = model->isValid(); !code.empty()) {
            session.message(Zo::toUtf8(Za::BrevantErrorInterface::getErrorMessage(code)) +
                            whatToChangeFor(code, *body));
            return false;
        }
        const double size = m_elementSize > 0 ? m_elementSize
                                              : VolFieldModelToMeshConverter::elementSizeForSideResolution(
                                                    *model, m_side, VolFieldModelToMeshConverter::GeometricMean);
        std::unique_ptr<VolFieldModelToMeshWorker> worker(VolFieldModelToMeshWorker::make());
        const double threshold = m_removeSmall > 0 ? m_removeSmall : worker->getSmallMeshThreshold().value();
        worker->set(model->getModelObjectPath(), size, !m_basic, false, false, m_removeSmall > 0, threshold, {});

        const auto start = std::chrono::steady_clock::now();
        session.beginProgress("meshing '" + body->name + "'");
        Zo::StrongRef<Zo::Managed::ManagedEntity> madeDirectly;
        const Ran ran =
            runWorker(session, worker.release(), "mesh of '" + body->name + "'", [&](const VolFieldWorkerBase& done) {
                if (const auto* mesher = dynamic_cast<const VolFieldModelToMeshWorker*>(&done))
                    madeDirectly = mesher->getCreatedMeshBody();
            });
        session.endProgress();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ran.ok)
            return false;
        Zo::Status status;
        const auto* feature = dynamic_cast<const DesignCapture::DcVolFieldModelToMesh*>(ran.feature);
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
        if (bodyVolume > 0)
            line << ", " << 100 * volume / bodyVolume << "% of '" << body->name << "'";
        line.precision(2);
        line << ", " << seconds << " s";
        session.result(line.str());
        return true;
    }

private:
    /// The parser, which lives only until the line is checked.
    CLI::App* m_app = nullptr;
    std::string m_body;
    int m_side = 128;
    double m_elementSize = 0;
    bool m_basic = false;
    double m_removeSmall = 0;
};

class OffsetStep final : public Step {
public:
    OffsetStep() {
        const DensityOffsetDesc defaults;
        m_thickness = defaults.getBaseOffset().value();
        m_blend = defaults.getBlendOffset().value();
        m_density = defaults.getPeakDensity().value();
    }

    void configure(CLI::App& app) override {
        app.add_option("--body", m_body, "the body whose model to change, by name; the first with a model by default");
        app.add_option(
               "--near", m_near,
               "what to offset from, separated by commas: face:N, edge:N, vertex:N, BODY/face:N or a body's name")
            ->required();
        app.add_option("--thickness", m_thickness, "the depth in mm from the faces that takes the density")
            ->capture_default_str();
        app.add_option("--blend", m_blend, "the depth in mm beyond it over which the lattice blends back")
            ->capture_default_str();
        app.add_option("--density", m_density, "the density near the faces, from 0 to 1")->capture_default_str();
        app.add_flag("--lower", m_lower, "lowers the lattice to the density near the faces, for a void");
    }

    std::string check() const override {
        if (!(m_thickness >= 0) || !(m_blend >= 0))
            return "give --thickness and --blend as lengths in mm of 0 or more, such as 1.5.";
        if (!(m_density >= 0 && m_density <= 1))
            return "give --density as a number from 0 to 1, such as 1 for a solid skin.";
        if (m_near.empty() || m_near.back() == ',' || m_near.find(",,") != std::string::npos)
            return "give --near as faces separated by commas, such as face:3,face:7.";
        return {};
    }

    bool run(Session& session) override {
        const std::optional<DesignBody> body = modelledBody(session, m_body, "offset");
        if (!body)
            return false;
        const auto near = referencesOf(session, *body, "--near", m_near, anyGeometry);
        if (!near)
            return false;
        std::vector<GeomRefDesc> faces;
        for (const Zo::ObjectPath& path : *near)
            faces.emplace_back(path, "", "");
        const DensityOffsetDesc desc(m_thickness, m_blend, DensityOffsetDesc::Cosine, m_density,
                                     m_lower ? DensityOffsetDesc::Minimum : DensityOffsetDesc::Maximum, false, true,
                                     faces);
        std::unique_ptr<VolFieldModifyModelWorker> worker(VolFieldModifyModelWorker::make());
        worker->set(VolFieldModel::getVolFieldModelForBody(body->body)->getModelObjectPath(), desc);
        if (!runWorker(session, worker.release(), "offset of '" + body->name + "'").ok)
            return false;
        session.result("offset: density " + shortNumber(m_density) + " within " + shortNumber(m_thickness) + " mm of " +
                       m_near + (m_lower ? ", lowering" : "") + " in '" + body->name + "'" + featureNumber(session));
        return true;
    }

private:
    std::string m_body;
    std::string m_near;
    double m_thickness = 0;
    double m_blend = 0;
    double m_density = 0;
    bool m_lower = false;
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
        session.runRequest([&](Zo::Status&) {
            feature = DesignCapture::DcVolFieldRemoveModel::make(session.rootComponent().fragment(), model);
        });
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

class SetStep final : public Step {
public:
    void configure(CLI::App& app) override {
        app.add_option(
               "N.NAME=VALUE", m_assignment,
               "a parameter of the N-th volumetric feature, as 'tree' lists them, such as 1.ConstantDensity=0.3")
            ->required();
    }

    std::string check() const override {
        const std::size_t dot = m_assignment.find('.');
        const std::size_t equals = m_assignment.find('=');
        const std::optional<double> feature =
            dot == std::string::npos ? std::nullopt : number(m_assignment.substr(0, dot));
        if (!feature || *feature < 1 || *feature != std::floor(*feature) || equals == std::string::npos ||
            equals < dot + 2 || !number(m_assignment.substr(equals + 1)))
            return "give the parameter as N.NAME=VALUE, such as 1.ConstantDensity=0.3, not '" + m_assignment + "'.";
        return {};
    }

    bool run(Session& session) override {
        const std::size_t dot = m_assignment.find('.');
        const std::size_t equals = m_assignment.find('=');
        const auto index = std::size_t(*number(m_assignment.substr(0, dot)));
        const std::string name = m_assignment.substr(dot + 1, equals - dot - 1);
        const double value = *number(m_assignment.substr(equals + 1));
        if (modelledDirectly(session)) {
            session.message("the design is modelled directly: it keeps no features whose parameters 'set' could "
                            "change. Make the model again with new values.");
            return false;
        }
        const std::vector<DesignCapture::DcVolFieldBase*> features = volumetricFeatures(session);
        if (index > features.size()) {
            session.message("there is no volumetric feature " + std::to_string(index) + ": the timeline has " +
                            std::to_string(features.size()) + ". Run 'tree' to list them.");
            return false;
        }
        DcFeature& feature = *features[index - 1];
        const std::vector<DcDoubleParameter*> parameters = parametersOf(feature);
        const auto found = std::ranges::find_if(parameters, [&](const DcDoubleParameter* p) {
            return comparable(Zo::toUtf8(p->name())) == comparable(name);
        });
        if (found == parameters.end()) {
            std::string names;
            for (const DcDoubleParameter* parameter : parameters)
                names += (names.empty() ? "" : ", ") + Zo::toUtf8(parameter->name());
            session.message("feature " + std::to_string(index) + ", " + Zo::toUtf8(feature.name()) +
                            ", has no parameter '" + name + "'. Give one of: " + names + ".");
            return false;
        }
        session.runRequest([&](Zo::Status&) { (*found)->update(value); });
        bool ok = true;
        for (std::size_t at = 0; at < features.size(); ++at)
            if (features[at]->computeStatus() == Za::DcServer::eDcComputeFailed) {
                session.message("feature " + std::to_string(at + 1) + ", " + Zo::toUtf8(features[at]->name()) +
                                ", failed: " + Session::textOf(features[at]->statusMessage()) + " Give " +
                                std::to_string(index) + "." + Zo::toUtf8((*found)->name()) +
                                " a value within its range, or add 'undo' after the 'set'.");
                ok = false;
            }
        if (ok)
            session.result("set " + std::to_string(index) + "." + Zo::toUtf8((*found)->name()) + " = " +
                           shortNumber(value));
        return ok;
    }

private:
    std::string m_assignment;
};

class TreeStep final : public Step {
public:
    void configure(CLI::App& app) override {
        app.add_flag("--faces", m_faces, "lists each body's faces and edges, by the REFS that name them");
    }

    bool run(Session& session) override {
        std::ostringstream tree;
        tree << "timeline:\n";
        std::size_t number = 0;
        if (Za::DesignCapture::DcDesignFragment* fragment = session.rootComponent().fragment())
            for (const auto& entry : fragment->creationOrderFeatures().getAll()) {
                const DcFeature* feature = entry.get();
                // A feature shown as part of another is told with it.
                if (!feature || feature->timelineRepresentation())
                    continue;
                const bool volumetric = dynamic_cast<const DesignCapture::DcVolFieldBase*>(feature);
                tree << "  " << (volumetric ? std::to_string(++number) : "-") << " " << Zo::toUtf8(feature->name());
                for (const DcFeature* part : feature->getOrderedFeaturesForRepresentedMembers())
                    tree << " (with " << Zo::toUtf8(part->name()) << ")";
                tree << ": " << statusOf(*feature) << "\n";
                std::string parameters;
                for (const DcDoubleParameter* parameter : parametersOf(*feature))
                    parameters += (parameters.empty() ? "" : ", ") + parameterText(*parameter);
                if (!parameters.empty())
                    tree << "      " << parameters << "\n";
            }
        if (modelledDirectly(session))
            tree << "  (none: the design is modelled directly)\n";
        else if (number == 0)
            tree << "  (no volumetric feature)\n";
        tree << "browser:\n";
        for (const std::string& line : Zo::BrowserDM::browserTextLines(session.design()))
            tree << "  " << line << "\n";
        tree << "bodies:\n";
        for (const DesignBody& body : session.bodies()) {
            const auto* toggle = dynamic_cast<const Zo::CommonData::IVisibilityToggle*>(body.body);
            const auto* mesh = dynamic_cast<const ZaMesh::MREP::MeshBody*>(body.body);
            tree << "  " << body.name << ": "
                 << (mesh ? "mesh of " + std::to_string(mesh->facets().triangleCount()) + " triangles"
                          : std::string("solid"));
            if (toggle && !toggle->isVisible(nullptr))
                tree << ", hidden";
            if (const auto model = VolFieldModel::getVolFieldModelForBody(body.body))
                tree << ", filled by " << Zo::toUtf8(model->userName());
            tree << "\n";
            if (m_faces)
                for (const std::string& line : referenceLines(body))
                    tree << "    " << line << "\n";
        }
        std::string text = tree.str();
        text.pop_back();
        session.result(text);
        return true;
    }

private:
    bool m_faces = false;
};

} // namespace

std::unique_ptr<Step> makeLatticeStep() {
    return std::make_unique<LatticeStep>();
}
std::unique_ptr<Step> makeTextureStep() {
    return std::make_unique<TextureStep>();
}
std::unique_ptr<Step> makeMeshStep() {
    return std::make_unique<MeshStep>();
}
std::string shortNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::optional<double> number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::unique_ptr<Step> makeOffsetStep() {
    return std::make_unique<OffsetStep>();
}
std::unique_ptr<Step> makeRemoveStep() {
    return std::make_unique<RemoveStep>();
}
std::unique_ptr<Step> makeSetStep() {
    return std::make_unique<SetStep>();
}
std::unique_ptr<Step> makeTreeStep() {
    return std::make_unique<TreeStep>();
}

} // namespace Cli
