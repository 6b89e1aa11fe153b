/// What the modelling steps share: whether the design keeps a timeline, its volumetric features as the steps number
/// them, the body whose model a step works on and whether that model is valid, a worker run as a dialog's OK runs it,
/// and the reading of the sizes and names that several steps take.
#pragma once

#include "Cli/Session.h"
#include "VolField/DesignCapture/DcVolFieldBase.h"
#include "VolField/Workers/VolFieldWorkerBase.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Cli {

/// Whether the design is modelled directly, without a timeline: there each modelling step changes it at once.
bool modelledDirectly(Session& session);

/// The volumetric features of the design's timeline, in their order: the numbers that `set` and `tree` give them.
std::vector<ZaVF::DesignCapture::DcVolFieldBase*> volumetricFeatures(Session& session);

/// Where a step's result line says that the step went: the number of its feature, or nothing in a design modelled
/// directly.
std::string featureNumber(Session& session);

/// What running a worker left: whether it worked and, in a design with a timeline, the feature it recorded.
struct Ran {
    bool ok = false;
    Za::DesignCapture::DcFeature* feature = nullptr;
};

/// Runs the worker as a dialog's OK does. In a design with a timeline, a worker request records a feature, which the
/// timeline computes before the request ends. In a design modelled directly, the request runs the worker at once, and
/// `ranDirectly` reads its results. Not `ok` having told the user why.
Ran runWorker(Session& session, ZaVF::VolFieldWorkerBase* worker, const std::string& what,
              const std::function<void(const ZaVF::VolFieldWorkerBase&)>& ranDirectly = {});

/// The body whose model a step changes: the one named, or the first that has a model; null having told the user.
std::optional<DesignBody> modelledBody(Session& session, const std::string& name, const std::string& step);

/// Whether the body has a model that the add-in finds valid; false having told the user what is wrong with it and,
/// where the body is to blame, what to change.
bool modelIsValid(Session& session, const DesignBody& body);

/// "6" or "6,6,8": one number for all three, or three.
std::optional<std::array<double, 3>> triple(const std::string& text, bool oneForAll);
/// A cell size, "6" or "6,6,8", every side above 0.
std::optional<std::array<double, 3>> cellSize(const std::string& text);

/// The entry of a table of names, such as the cells or the patterns, by the name that the command line gives it;
/// null for a name that is none of them.
template <typename Entry, std::size_t count>
const Entry* findNamed(const Entry (&table)[count], const std::string& name) {
    const auto found = std::ranges::find_if(table, [&](const Entry& entry) { return name == entry.name; });
    return found == std::end(table) ? nullptr : found;
}

} // namespace Cli
