/*
 * Holds the table through which the command line knows its steps, and the conversions between
 * numbers and text. The parser and the help both read this table, so a new kind of step needs its
 * entry here and nothing else in the parser.
 */
#include "Cli/Step.h"

#include "Cli/Steps/CheckSteps.h"
#include "Cli/Steps/DesignSteps.h"
#include "Cli/Steps/LatticeSteps.h"
#include "Cli/Steps/ModelSteps.h"
#include "Cli/Steps/TextureStep.h"
#include "Cli/Steps/TimelineSteps.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Cli {

const std::vector<StepKind>& stepKinds() {
    // Built at the first call and never changed after, so pointers to its entries stay valid.
    static const std::vector<StepKind> kinds{
        {"open", "opens a design, or adds the bodies of a file", makeOpenStep},
        {"lattice", "fills a body with a lattice: Create Volumetric Lattice", makeLatticeStep},
        {"offset", "raises or lowers a model's density near faces: Modify Volumetric Lattice", makeOffsetStep},
        {"texture", "carves a pattern into faces of a body: Volumetric Texture", makeTextureStep},
        {"mesh", "turns a body's model into a mesh body: Volumetric Model To Mesh", makeMeshStep},
        {"remove", "takes a body's model out of the design: Remove Volumetric Model", makeRemoveStep},
        {"set", "changes a parameter of a volumetric feature, and recomputes", makeSetStep},
        {"undo", "takes back the last step of this run", makeUndoStep},
        {"redo", "brings back the last step undone", makeRedoStep},
        {"tree", "prints the timeline with parameters and statuses, and the bodies", makeTreeStep},
        {"command", "runs one of the add-in's text commands and prints its answer", makeCommandStep},
        {"selfcheck", "runs the add-in's self-checks, a line each", makeSelfCheckStep},
        {"validate", "samples every model against the reference NAME.xml, or records it", makeValidateStep},
        {"save", "saves the design, or its visible geometry as a mesh", makeSaveStep},
    };
    return kinds;
}

std::optional<double> number(const std::string& text) {
    double value = 0;
    // `from_chars` ignores the locale and skips no leading space or plus sign, so "", " 5" and
    // "+5" give none. "5mm" fails because the parse stops before the end, and "inf" and "nan"
    // because they are not finite.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string shortNumber(double value) {
    std::ostringstream text;
    // The stream's default of six significant digits applies: 0.1234567 becomes 0.123457. Use it
    // for display, not to store a value.
    text << value;
    return text.str();
}

} // namespace Cli
