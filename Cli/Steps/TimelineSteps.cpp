/*
 * Prints the design's timeline, browser and bodies, and changes one parameter of a timeline
 * feature. The two steps are tied by numbering: the printing step counts volumetric features as it
 * walks the timeline, while the setting step uses the number as an index into volumetricFeatures,
 * so both must keep the same order and the same selection. Both find a feature's parameters by the
 * same search, so a name that is printed can be given back. Setting runs as one request, after
 * which the compute status of the volumetric features decides whether the step worked; printing
 * changes nothing in the design.
 */
#include "Cli/Steps/TimelineSteps.h"

#include "Cli/Steps/Modelling.h"
#include "Cli/Steps/References.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Browser/PersistBrowserRoot.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcParameter.h"
#include "VolField/Model/VolFieldModel.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Cli {
namespace {

using namespace ZaVF;
using Za::DesignCapture::DcDoubleParameter;
using Za::DesignCapture::DcFeature;

/// "Element Size", "elementsize" and "ElementSize" name one parameter.
std::string comparable(std::string name) {
    // Only spaces and case are ignored; any other difference, such as an underscore, still makes
    // another name.
    std::erase(name, ' ');
    // Goes through unsigned char because tolower is undefined for negative values, which the bytes
    // of a non-ASCII UTF-8 name can be as plain char.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

/// The parameters that the feature owns, as its fragment holds them.
std::vector<DcDoubleParameter*> parametersOf(const DcFeature& feature) {
    std::vector<DcDoubleParameter*> parameters;
    const Za::DesignCapture::DcDesignFragment* fragment = feature.designFragment();
    if (!fragment)
        return parameters;
    const auto* nodes = dynamic_cast<const Zo::Managed::ManagedGroupEntity*>(fragment->nodes().get());
    // The fragment's nodes are of many kinds and can belong to other features, so a node counts
    // only if it is a double parameter and has this very feature, compared by address, among its
    // parents.
    for (const auto& node : nodes->children())
        if (auto* parameter = dynamic_cast<DcDoubleParameter*>(node.get()))
            if (std::ranges::count(parameter->parentFeatures(), &feature, &Zo::PassiveRef<DcFeature>::get))
                parameters.push_back(parameter);
    return parameters;
}

// Only lengths get a unit; any other parameter is printed as a bare number.
std::string parameterText(const DcDoubleParameter& parameter) {
    return Zo::toUtf8(parameter.name()) + " " + shortNumber(parameter.value()) +
           (parameter.unitType() == Za::DesignCapture::eDcUnitLength ? " mm" : "");
}

/// How a feature stands, for the user.
std::string statusOf(const DcFeature& feature) {
    // Suppression and roll-back are told first and hide whatever compute status the feature still
    // holds.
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
    // Reached only for a status outside the four above, which then prints as nothing.
    return {};
}

/// A parameter's new value, as `set` takes it: N.NAME=VALUE.
struct Assignment {
    std::size_t feature = 0;
    std::string name;
    double value = 0;
};

/// None for a text that is not N.NAME=VALUE, with N a whole number from 1 and VALUE a number.
std::optional<Assignment> assignmentOf(const std::string& text) {
    // Splits at the first dot and the first equals sign, so a dot in the value does no harm. In
    // "1.ConstantDensity=0.3" they are at 1 and 17: the feature is "1", the name the 15 characters
    // from 2, the value "0.3".
    const std::size_t dot = text.find('.');
    const std::size_t equals = text.find('=');
    const std::optional<double> feature = dot == std::string::npos ? std::nullopt : number(text.substr(0, dot));
    // The last test refuses an empty name, as in "1.=3" with the dot at 1 and the equals sign at
    // 2, and an equals sign before the dot. A missing equals sign needs its own test, as npos is
    // larger than any position. N of at least 1 keeps the later index N - 1 from wrapping around.
    if (!feature || *feature < 1 || *feature != std::floor(*feature) || equals == std::string::npos || equals < dot + 2)
        return std::nullopt;
    const std::optional<double> value = number(text.substr(equals + 1));
    if (!value)
        return std::nullopt;
    return Assignment{
        .feature = std::size_t(*feature), .name = text.substr(dot + 1, equals - dot - 1), .value = *value};
}

class SetStep final : public Step {
public:
    void configure(CLI::App& app) override {
        app.add_option(
               "N.NAME=VALUE", m_assignment,
               "a parameter of the N-th volumetric feature, as 'tree' lists them, such as 1.ConstantDensity=0.3")
            ->required();
    }

    std::string check(const CLI::App&) const override {
        if (!assignmentOf(m_assignment))
            return "give the parameter as N.NAME=VALUE, such as 1.ConstantDensity=0.3, not '" + m_assignment + "'.";
        return {};
    }

    bool run(Session& session) override {
        // Parses the text again and dereferences it untested, so check must have accepted it
        // first.
        const auto [index, name, value] = *assignmentOf(m_assignment);
        if (modelledDirectly(session)) {
            session.message("the design is modelled directly: it keeps no features whose parameters 'set' could "
                            "change. Make the model again with new values.");
            return false;
        }
        const std::vector<DesignCapture::DcVolFieldBase*> features = volumetricFeatures(session);
        // Only the upper end is tested, as the parsing has already refused numbers below 1.
        if (index > features.size()) {
            session.message("there is no volumetric feature " + std::to_string(index) + ": the timeline has " +
                            std::to_string(features.size()) + ". Run 'tree' to list them.");
            return false;
        }
        DcFeature& feature = *features[index - 1];
        const std::vector<DcDoubleParameter*> parameters = parametersOf(feature);
        // Both names are folded before they are compared; if two parameters fold to the same text,
        // the first is taken.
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
        // The request's own outcome is not read here. The statuses below are, which relies on the
        // timeline having been computed again by the time this returns.
        session.runRequest([&](Zo::Status&) { (*found)->update(value); });
        bool ok = true;
        // Goes through all the volumetric features, not just the changed one, because a later
        // feature may fail on the new value. Each failure gets its message, while a warning
        // doesn't count. The new value stays in the design even then, which is why the message
        // offers 'undo'.
        for (std::size_t at = 0; at < features.size(); ++at)
            if (features[at]->computeStatus() == Za::DcServer::eDcComputeFailed) {
                session.message("feature " + std::to_string(at + 1) + ", " + Zo::toUtf8(features[at]->name()) +
                                ", failed: " + Session::textOf(features[at]->statusMessage()) + " Give " +
                                std::to_string(index) + "." + Zo::toUtf8((*found)->name()) +
                                " a value within its range, or add 'undo' after the 'set'.");
                ok = false;
            }
        // Names the parameter as the design spells it: "1.elementsize=2" is answered with "set
        // 1.Element Size = 2" if that is its name.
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
        // Hides the function number() within this method. It counts volumetric features only.
        std::size_t number = 0;
        if (Za::DesignCapture::DcDesignFragment* fragment = session.rootComponent().fragment())
            for (const auto& entry : fragment->creationOrderFeatures().getAll()) {
                const DcFeature* feature = entry.get();
                // A feature shown as part of another is told with it.
                if (!feature || feature->timelineRepresentation())
                    continue;
                // Other features get a dash and use up no number: with a plain, a volumetric, a
                // plain and a volumetric feature, the marks are -, 1, -, 2, and 'set' takes 1 and
                // 2.
                const bool volumetric = dynamic_cast<const DesignCapture::DcVolFieldBase*>(feature);
                tree << "  " << (volumetric ? std::to_string(++number) : "-") << " " << Zo::toUtf8(feature->name());
                // The parts that were skipped above are named here, without their own status or
                // parameters.
                for (const DcFeature* part : feature->getOrderedFeaturesForRepresentedMembers())
                    tree << " (with " << Zo::toUtf8(part->name()) << ")";
                tree << ": " << statusOf(*feature) << "\n";
                std::string parameters;
                for (const DcDoubleParameter* parameter : parametersOf(*feature))
                    parameters += (parameters.empty() ? "" : ", ") + parameterText(*parameter);
                if (!parameters.empty())
                    tree << "      " << parameters << "\n";
            }
        // Asked first, because a design modelled directly can also have a count of 0 and would get
        // the other line.
        if (modelledDirectly(session))
            tree << "  (none: the design is modelled directly)\n";
        else if (number == 0)
            tree << "  (no volumetric feature)\n";
        tree << "browser:\n";
        for (const std::string& line : Zo::BrowserDM::browserTextLines(session.design()))
            tree << "  " << line << "\n";
        tree << "bodies:\n";
        for (const DesignBody& body : session.bodies()) {
            // Visibility is a separate interface of the body, reached by a cast; a body that lacks
            // it is never called hidden.
            const auto* toggle = dynamic_cast<const Zo::CommonData::IVisibilityToggle*>(body.body);
            // Whatever is not a mesh body is printed as a solid.
            const auto* mesh = dynamic_cast<const ZaMesh::MREP::MeshBody*>(body.body);
            tree << "  " << body.name << ": "
                 << (mesh ? "mesh of " + std::to_string(mesh->facets().triangleCount()) + " triangles"
                          : std::string("solid"));
            if (toggle && !toggle->isVisible(nullptr))
                tree << ", hidden";
            if (const auto model = VolFieldModel::getVolFieldModelForBody(body.body))
                tree << ", filled by " << Zo::toUtf8(model->userName());
            tree << "\n";
            // Indented below the body's line; the REFS printed here count from 1 within this body,
            // so for any body but the option's owner they need BODY/ in front.
            if (m_faces)
                for (const std::string& line : referenceLines(body))
                    tree << "    " << line << "\n";
        }
        std::string text = tree.str();
        // Drops the final line break. The text can't be empty here, as the headings are written in
        // every case.
        text.pop_back();
        session.result(text);
        return true;
    }

private:
    bool m_faces = false;
};

} // namespace

std::unique_ptr<Step> makeSetStep() {
    return std::make_unique<SetStep>();
}
std::unique_ptr<Step> makeTreeStep() {
    return std::make_unique<TreeStep>();
}

} // namespace Cli
