/*
 * Collects the options of a texture as text, checks them, and fills the description of a texture
 * worker that is then run on one body. The values stay strings so that the defaults can be shown
 * in the help and the result line can repeat what the user typed. The check needs no design and
 * must have passed before the run, which parses the same strings again and dereferences the
 * results untested. Bodies and faces can be looked up only in the run, where a session is at hand.
 */
#include "Cli/Steps/TextureStep.h"

#include "Cli/Steps/Modelling.h"
#include "Cli/Steps/References.h"
#include "VolField/Workers/VolFieldTextureWorker.h"

#include <CLI/CLI.hpp>

#include <cmath>

namespace Cli {
namespace {

using namespace ZaVF;

/// The patterns by the names that the command line gives them, and their codes.
struct Pattern {
    const char* name;
    TextureDesc::TexturePattern code;
};
// Names are compared exactly, so "Perlin" is not found. The help text and the message of the check
// spell the names out, so a new entry has to be added there too.
constexpr Pattern patterns[] = {
    {"perlin", TextureDesc::TexturePattern(0)},
    {"voronoi", TextureDesc::TexturePattern(1)},
    {"leather", TextureDesc::Leather},
};

class TextureStep final : public Step {
public:
    // Fills the texts before configure binds them, because capture_default_str copies the text
    // that a member holds at that moment. Only the first of the default's scale values is taken,
    // as a single number stands for all three sides.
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
    }

    // Returns the first complaint, or an empty text when there is none. In each test the parse
    // comes before the dereference, which the short circuit relies on.
    std::string check(const CLI::App& parsed) const override {
        const auto given = [&](const char* option) { return parsed.count(option) > 0; };
        if (!findNamed(patterns, m_pattern))
            return "there is no pattern '" + m_pattern + "'. Give one of perlin, voronoi, leather.";
        if (!number(m_depth) || *number(m_depth) < 0)
            return "give the depth in mm as a number of 0 or more, such as 0.3, not '" + m_depth + "'.";
        if (!cellSize(m_size))
            return "give the cell size in mm as one number above 0, such as 2, or three, such as 2,2,4; not '" +
                   m_size + "'.";
        if (!number(m_amplitude))
            return "give the amplitude as a number, such as 1.5, not '" + m_amplitude + "'.";
        // 7.5 is refused because its floor is 7; a negative whole number such as -3 passes.
        if (!number(m_seed) || *number(m_seed) != std::floor(*number(m_seed)))
            return "give the seed as a whole number, such as 7, not '" + m_seed + "'.";
        // Both or neither: the run looks only at the --clear text and then dereferences the
        // clearance.
        if (given("--clear") != given("--clearance"))
            return "give --clear with --clearance: the faces, and how far from them the texture stays off.";
        // Tested only when given, since without the option the text is empty and would be refused.
        if (given("--clearance") && (!number(m_clearance) || *number(m_clearance) < 0))
            return "give the clearance in mm as a number of 0 or more, not '" + m_clearance + "'.";
        return {};
    }

    bool run(Session& session) override {
        const std::optional<DesignBody> body = session.findBody(m_body);
        if (!body)
            return false;
        // Resolved before the worker is made, so a wrong REF ends the step before anything is set
        // up.
        const auto faces = referencesOf(session, *body, "--on", m_on, RefKinds::faces);
        if (!faces)
            return false;
        // Owned here until it is released to runWorker, so the early return for a wrong --clear
        // frees it.
        std::unique_ptr<VolFieldTextureWorker> worker(VolFieldTextureWorker::make());
        // A reference into the worker: what is set on it below is what the worker runs with.
        TextureDesc& desc = worker->getTextureDesc();
        // Starts from the same defaults that the constructor showed, so settings without an option
        // keep their default values.
        desc = TextureDesc::defaultTextureDesc();
        desc.setBoundaryBodyDesc(GeomRefDesc(body->path, "", ""));
        desc.getFaces().insert(desc.getFaces().end(), faces->begin(), faces->end());
        desc.setPattern(findNamed(patterns, m_pattern)->code);
        desc.setDepth(*number(m_depth));
        const std::array<double, 3> size = *cellSize(m_size);
        desc.setScale({size[0], size[1], size[2]});
        // A copy is changed and set back whole, which leaves the cell settings that have no option
        // as they were.
        TextureDesc::CellDesc cell = desc.getCellDesc();
        cell.amplitudeScalar = *number(m_amplitude);
        cell.seed = int(*number(m_seed));
        desc.setCellDesc(cell);
        if (!m_clear.empty()) {
            // Takes edges, vertices and whole bodies as well as faces, unlike --on; a REF without
            // a body's name still means the textured body.
            const auto cleared = referencesOf(session, *body, "--clear", m_clear, RefKinds::anyGeometry);
            if (!cleared)
                return false;
            worker->getDensityOffsetDescs().push_back(
                DensityOffsetDesc(*number(m_clearance), 0.1, DensityOffsetDesc::Cosine, 1.0,
                                  DensityOffsetDesc::TextureClearance, false, true, *cleared));
        }

        // Ownership leaves this method here, so neither the worker nor the description that refers
        // into it may be used afterwards.
        if (!runWorker(session, worker.release(), "texture on '" + body->name + "'").ok)
            return false;
        // Repeats the texts as typed but counts the resolved faces: face:all on a box says "6
        // faces".
        session.result("texture: " + m_pattern + " " + m_depth + " mm deep in cells of " + m_size + " mm on " +
                       std::to_string(faces->size()) + (faces->size() == 1 ? " face" : " faces") + " of '" +
                       body->name + "'" + (m_clear.empty() ? "" : ", clear of " + m_clear + " by " + m_clearance) +
                       featureNumber(session));
        return true;
    }

private:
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

} // namespace

std::unique_ptr<Step> makeTextureStep() {
    return std::make_unique<TextureStep>();
}

} // namespace Cli
