/*
 * Turns the options of two command-line steps into work on a body's volumetric lattice: one step
 * fills a body with cells, the other changes the density near chosen geometry. Each step binds its
 * options to members in configure, tests them in check, and in run copies them into descriptors
 * for a worker that runWorker carries out. The methods share nothing but those members, and run
 * relies on check having accepted them. A failure in run returns false, and a success ends with
 * one result line.
 */
#include "Cli/Steps/LatticeSteps.h"

#include "Cli/Steps/Modelling.h"
#include "Cli/Steps/References.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"
#include "VolField/Workers/VolFieldModifyModelWorker.h"

#include <CLI/CLI.hpp>

#include <numbers>

namespace Cli {
namespace {

using namespace ZaVF;

/// The cells by the names that the command line gives them, and the add-in's catalogue names.
struct Cell {
    const char* name;
    const char* catalogueId;
};
// These names are what --cell accepts and, in this order, what the help and the error text list.
// The default of m_cell has to stay among them, because check looks it up even when --formula or
// --cell-body is given.
constexpr Cell cells[] = {
    {"gyroid", "UnitCellShapeGyroid"},       {"schwarz-d", "UnitCellShapeSchwarzD"},
    {"schwarz-p", "UnitCellShapeSchwarzP"},  {"octet", "UnitCellShapeBNOctetTruss"},
    {"x-cell", "UnitCellShapeBNXCell"},      {"cross", "UnitCellShapeBNCross"},
    {"x-cell-2d", "UnitCellShapeBN2DXCell"}, {"honeycomb", "UnitCellShapeBN2DHoneycomb"},
};

std::string cellNames() {
    std::string names;
    // The separator goes before each name but the first, so the text reads "gyroid, schwarz-d,
    // schwarz-p" with no comma at either end.
    for (const Cell& cell : cells)
        names += std::string(names.empty() ? "" : ", ") + cell.name;
    return names;
}

// Sizes, densities and triples stay as the text that was typed. check parses them to accept or
// refuse them, run parses them again for their numbers, and the result line repeats them
// unchanged.
class LatticeStep final : public Step {
public:
    LatticeStep() {
        // The defaults come from the same descriptor that run starts from, so the help shows what
        // a lattice gets when an option is left out.
        const BaseModelDesc defaults = BaseModelDesc::defaultBaseModelDesc();
        m_density = shortNumber(defaults.getDensity().value());
        // The x scale alone stands for the default size. Given back to cellSize, the single number
        // spreads to all three axes.
        m_size = shortNumber(defaults.getScale()[0].value());
    }

    // capture_default_str records the member's value at this moment, so the constructor must have
    // filled m_size and m_density before this runs.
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
    }

    std::string check(const CLI::App& parsed) const override {
        const auto given = [&](const char* option) { return parsed.count(option) > 0; };
        // Counts what was typed and not what the members hold, since m_cell is never empty by
        // default. Giving --cell octet with --formula makes 2 and is refused; giving none makes 0
        // and leaves the default cell.
        if (int(given("--cell")) + int(given("--formula")) + int(given("--cell-body")) > 1)
            return "give one of --cell, --formula and --cell-body.";
        if (!findNamed(cells, m_cell))
            return "there is no cell '" + m_cell + "'. Give one of " + cellNames() + ".";
        // run picks the formula by whether m_formula is empty, so an empty one would quietly
        // become the catalogue cell.
        if (given("--formula") && m_formula.empty())
            return "give a formula in x, y and z to --formula, such as 'sin(x)*cos(y)+0.5'.";
        const std::optional<double> density = number(m_density);
        if (!density || *density < 0 || *density > 1)
            return "the density is the share of each cell that is solid: give a number from 0 to 1, such as 0.35, "
                   "not '" +
                   m_density + "'.";
        if (!cellSize(m_size))
            return "give the cell size in mm as one number above 0, such as 6, or three, such as 6,6,8; not '" +
                   m_size + "'.";
        if (!triple(m_rotate, false))
            return "give --rotate as three angles in degrees, such as 0,0,45; not '" + m_rotate + "'.";
        if (!triple(m_move, false))
            return "give --move as three lengths in mm, such as 0,0,1.5; not '" + m_move + "'.";
        // The three options go together or not at all. With --along alone the first comparison
        // differs; with --from alone the first agrees, as both of its sides are false, and the
        // second one catches it.
        if (given("--along") != (given("--from") && given("--to")) || given("--from") != given("--to"))
            return "give --along with --from and --to: the curve, and the density at its start and end.";
        // Without --along both texts are empty and would not count as densities, so they are
        // tested only with it. The test above has by then made sure that both were given.
        for (const std::string* end : {&m_from, &m_to})
            if (given("--along") && (!number(*end) || *number(*end) < 0 || *number(*end) > 1))
                return "give --from and --to as densities from 0 to 1, not '" + *end + "'.";
        return {};
    }

    // Dereferences the parsed numbers, the triples and the catalogue cell without testing them, so
    // it must follow a check that returned no message on the same values.
    bool run(Session& session) override {
        const std::optional<DesignBody> body = session.findBody(m_body);
        if (!body)
            return false;
        std::unique_ptr<VolFieldCreateLatticeWorker> worker(VolFieldCreateLatticeWorker::make());
        BaseModelDesc& desc = worker->getBaseModelDesc();
        desc = BaseModelDesc::defaultBaseModelDesc();
        desc.setBoundaryBodyDesc(GeomRefDesc(body->path, "", ""));
        // The order of these branches settles the cell's source: formula, then body, then
        // catalogue. The result line below repeats the same order and has to change with it.
        if (!m_formula.empty())
            desc.setCellShape(UnitCellShape(m_formula, UnitCellShape::Volume3D));
        else if (!m_cellBody.empty()) {
            const std::optional<DesignBody> cellBody = session.findBody(m_cellBody);
            if (!cellBody)
                return false;
            desc.setCellShape(UnitCellShape(std::vector{GeomRefDesc(cellBody->path, "", "")}, UnitCellShape::Volume3D));
        } else
            desc.setCellShape(UnitCellShape::objectById(findNamed(cells, m_cell)->catalogueId));
        desc.setDensity(*number(m_density));
        // Scales three numbers into the descriptor's parameters. Sizes and moves pass unchanged
        // with a factor of 1, while angles go from degrees to radians: 0,0,45 becomes about 0, 0,
        // 0.785.
        const auto parameters = [](const std::array<double, 3>& values, double factor) {
            return ParameterTriple{values[0] * factor, values[1] * factor, values[2] * factor};
        };
        desc.setScale(parameters(*cellSize(m_size), 1));
        desc.setRotation(parameters(*triple(m_rotate, false), std::numbers::pi / 180));
        desc.setTranslation(parameters(*triple(m_move, false), 1));
        if (!m_along.empty()) {
            const auto curves = referencesOf(session, *body, "--along", m_along, RefKinds::edges);
            if (!curves)
                return false;
            // Two points span the curve, position 0.0 at its start and 1.0 at its end. With --from
            // 0.2 --to 0.6 they hold 0.2 and 0.6. The uniform density set above stays in the base
            // descriptor.
            worker->getDensityAlongCurveDesc() = DensityAlongCurveDesc(
                *curves,
                {CurvePoint{
                     .interpolationMethod = 2, .curveParameterType = 1, .position = 0.0, .value = *number(m_from)},
                 CurvePoint{
                     .interpolationMethod = 2, .curveParameterType = 1, .position = 1.0, .value = *number(m_to)}});
        }

        // release hands the worker over, so neither worker nor desc, which refers into it, may be
        // used from here on. On the earlier returns the unique_ptr still deletes it.
        if (!runWorker(session, worker.release(), "lattice on '" + body->name + "'").ok)
            return false;
        // A worker that ran without error does not settle that the model is usable, so the model
        // is asked too before a result is reported.
        if (!modelIsValid(session, *body))
            return false;
        const std::string cell = !m_formula.empty() ? "formula" : !m_cellBody.empty() ? "'" + m_cellBody + "'" : m_cell;
        const std::string density =
            m_along.empty() ? "at density " + m_density : "at density " + m_from + " to " + m_to + " along " + m_along;
        session.result("lattice: " + cell + " cells of " + m_size + " mm " + density + " in '" + body->name + "'" +
                       featureNumber(session));
        return true;
    }

private:
    std::string m_body;
    std::string m_cell = "gyroid";
    std::string m_formula;
    std::string m_cellBody;
    // This and m_density are empty here and get their defaults in the constructor.
    std::string m_size;
    std::string m_density;
    std::string m_rotate = "0,0,0";
    std::string m_move = "0,0,0";
    std::string m_along;
    std::string m_from;
    std::string m_to;
};

// Works on a model that is already there: run finds the body, resolves the geometry of --near, and
// sets one density offset on the body's model. Its lengths and density are numbers from the start,
// so run has nothing to parse again but m_near.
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

    std::string check(const CLI::App&) const override {
        // The comparisons are negated so that a NaN, for which every comparison is false, is
        // refused along with negative lengths.
        if (!(m_thickness >= 0) || !(m_blend >= 0))
            return "give --thickness and --blend as lengths in mm of 0 or more, such as 1.5.";
        if (!(m_density >= 0 && m_density <= 1))
            return "give --density as a number from 0 to 1, such as 1 for a solid skin.";
        // Looks only at the shape of the list: no text at all, a comma at the end or two in a row.
        // Whether the names refer to anything is found out in run, by referencesOf.
        if (m_near.empty() || m_near.back() == ',' || m_near.find(",,") != std::string::npos)
            return "give --near as faces separated by commas, such as face:3,face:7.";
        return {};
    }

    bool run(Session& session) override {
        const std::optional<DesignBody> body = modelledBody(session, m_body, "offset");
        if (!body)
            return false;
        // Takes any kind of geometry, where --along of the lattice step takes edges only.
        const auto near = referencesOf(session, *body, "--near", m_near, RefKinds::anyGeometry);
        if (!near)
            return false;
        const DensityOffsetDesc desc(m_thickness, m_blend, DensityOffsetDesc::Cosine, m_density,
                                     m_lower ? DensityOffsetDesc::Minimum : DensityOffsetDesc::Maximum, false, true,
                                     *near);
        std::unique_ptr<VolFieldModifyModelWorker> worker(VolFieldModifyModelWorker::make());
        // The model is dereferenced without a test because modelledBody returns only a body that
        // has one.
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

} // namespace

std::unique_ptr<Step> makeLatticeStep() {
    return std::make_unique<LatticeStep>();
}
std::unique_ptr<Step> makeOffsetStep() {
    return std::make_unique<OffsetStep>();
}

} // namespace Cli
