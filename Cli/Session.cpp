/*
 * Ties the command line to the add-in and the host's data model. Construction installs the Ctrl-C
 * handler, loads the add-in and makes an empty design active; steps then look up bodies, run
 * changes as requests and report through the session. The active document is shared state outside
 * the session, so it is cleared before the design behind it changes or goes away. Results go to
 * standard output and messages to standard error, which keeps the output fit for a pipe.
 */
#include "Cli/Session.h"

#include "Cli/ProgressBar.h"
#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Base/OperationInterrupter.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/Document.h"
#include "Platform/Host/DataModel/Request.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Host/Session/ActiveAssetUtils.h"
#include "VolField/Model/VolFieldModel.h"

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace Cli {
namespace {

// A signal handler may portably write only a lock-free atomic or this type. It is never set back,
// so one Ctrl-C marks the rest of the run as interrupted.
volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void onInterrupt(int) {
    interruptRequested = 1;
    Zo::OperationInterrupter::setCanceled(true);
    // A mesh's extraction stops part way; the exact cut and other work end their step first. A second Ctrl-C ends the
    // program at once, and a file being written is then left as it was, since it is replaced only once complete.
    static constexpr char notice[] = "\nvolfield: stopping; press Ctrl-C again to stop at once.\n";
    // Plain `write` may be called from a signal handler, where the streams may not. The last byte
    // of the array is the terminating zero and is not sent.
    [[maybe_unused]] const auto written = write(STDERR_FILENO, notice, sizeof notice - 1);
    // With the default action back in place, the next Ctrl-C ends the process without coming here.
    std::signal(SIGINT, SIG_DFL);
}

// Works from any current folder, because the link names the running program itself:
// /x/build/bin/volfield leads to /x/build/lib/libVolField.so. If the link cannot be read, this
// throws.
std::filesystem::path addInLibrary() {
    // The program lies in build/bin, the add-in in build/lib.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    return program.parent_path().parent_path() / "lib" / "libVolField.so";
}

/// "bracket", "bracket 2": the names as the user reads them.
std::string namesOf(const std::vector<DesignBody>& bodies) {
    std::string names;
    for (const DesignBody& body : bodies)
        names += (names.empty() ? "'" : ", '") + body.name + "'";
    return names;
}

} // namespace

// A failed load throws with the host's text. The destructor does not run then, which is fine for
// the active document, as none has been set yet.
Session::Session() {
    std::signal(SIGINT, onInterrupt);
    const Zo::Status loaded = Zo::AddInMgr::get()->load("VolField", addInLibrary());
    if (!loaded.isOk())
        throw std::runtime_error(Zo::toUtf8(loaded.toString()));
    replaceDesign(newDesign());
}

// Runs before the members are destroyed, so the host stops pointing at the document while it still
// exists.
Session::~Session() {
    Zu::ActiveAssetUtils::setActiveDocument(nullptr);
}

std::unique_ptr<Zo::Asset> Session::newDesign() {
    auto design = std::make_unique<Zo::Asset>(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
    Zo::Comp::ComponentAssetAdapter::makeRoot(*design, L"Root");
    design->history().reset();
    return design;
}

Za::BrevantComponent& Session::rootComponent() {
    return *Zo::Comp::ComponentAssetAdapter(*m_design).rootComponent();
}

// Takes ownership and destroys the design held before. Body pointers, paths and component
// references taken from that design must not be used after this call.
void Session::replaceDesign(std::unique_ptr<Zo::Asset> design) {
    // The design is the user's active one, which validations and text commands work on.
    Zu::ActiveAssetUtils::setActiveDocument(nullptr);
    m_design = std::move(design);
    m_document = std::make_unique<Zo::Document>(std::vector<Zo::Asset*>{m_design.get()});
    Zu::ActiveAssetUtils::setActiveDocument(m_document.get());
}

// Builds a new list at each call. The entries own nothing: their pointers hold only as long as the
// bodies stay in the current design, so ask again after a change. Each path runs from the root's
// instance and component through the group of bodies to the body.
std::vector<DesignBody> Session::bodies() {
    Zo::Comp::ComponentAssetAdapter adapter(*m_design);
    Za::BrevantComponent& root = rootComponent();
    const Zo::ObjectPath component{adapter.rootComponentInstance(), &root};
    std::vector<DesignBody> bodies;
    for (Zo::BREP::Body* body : root.bodies()->allBodies()) {
        Zo::ObjectPath path = component;
        path.push(root.bodies());
        path.push(body);
        bodies.push_back({body, Zo::toUtf8(body->userName()), path});
    }
    for (const auto& child : root.meshBodies()->children())
        if (auto* body = dynamic_cast<ZaMesh::MREP::MeshBody*>(child.get())) {
            Zo::ObjectPath path = component;
            path.push(root.meshBodies());
            path.push(body);
            // Only mesh bodies have a client type set on the leaf of their path; solids go
            // without.
            path.setLeafClientType(ZaVF::meshBodyClientType);
            bodies.push_back({body, Zo::toUtf8(body->userName()), path});
        }
    return bodies;
}

// A given name decides alone, and `accept` is not asked. With an empty name and no `accept`, the
// first body is taken. Solids come first in the list, so a solid wins over a mesh body of the same
// name.
std::optional<DesignBody> Session::findBody(const std::string& name,
                                            const std::function<bool(const DesignBody&)>& accept,
                                            const std::string& wanted) {
    const std::vector<DesignBody> all = bodies();
    if (all.empty()) {
        message("the design has no body. Open a STEP or mesh file first: 'volfield open part.step ...'.");
        return std::nullopt;
    }
    for (const DesignBody& body : all)
        if (name.empty() ? !accept || accept(body) : body.name == name)
            return body;
    // `wanted` finishes the sentence after the list of names, so callers write it as a clause that
    // fits there.
    if (name.empty())
        message("no body of the design, " + namesOf(all) + ", " + wanted);
    else
        message("the design has no body named '" + name + "'. Give one of " + namesOf(all) + ".");
    return std::nullopt;
}

// `change` reports failure through the status it is handed. Nothing is printed here, so the caller
// must look at the returned status.
Zo::Status Session::runRequest(const std::function<void(Zo::Status&)>& change) {
    Zo::Status status;
    Zo::RequestProcessor::processChange(*m_design, change, status);
    return status;
}

void Session::result(const std::string& line) const {
    std::cout << line << std::endl;
}

void Session::message(const std::string& line) const {
    std::cerr << "volfield: " << line << std::endl;
}

// Turns the lines of a status into one line of text. Empty lines and lines that start with a
// bracket are dropped, and the others are looked up as message codes. A text already contained in
// what was gathered is skipped, so two features that fail for the same reason are told of once.
std::string Session::textOf(const std::wstring& statusMessage) {
    std::wistringstream lines(statusMessage);
    std::string text;
    for (std::wstring line; std::getline(lines, line);) {
        // "[Create Compute]" and its kind say where in the add-in a failure arose; they tell the user nothing.
        if (line.empty() || line.front() == L'[')
            continue;
        std::string shown = Zo::toUtf8(Za::BrevantErrorInterface::getErrorMessage(Zo::toUtf8(line)));
        if (text.find(shown) == std::string::npos)
            text += (text.empty() ? "" : " ") + shown;
    }
    return text;
}

std::string Session::textOf(const Zo::Status& status) {
    return textOf(status.toString());
}

// Call `endProgress` before beginning another bar. A new bar is built before the old one is
// destroyed, and a bar's destructor clears the host's idle handler.
void Session::beginProgress(const std::string& label) {
    m_progress = std::make_unique<ProgressBar>(label);
}

void Session::endProgress() {
    m_progress.reset();
}

bool Session::interrupted() {
    return interruptRequested != 0;
}

} // namespace Cli
