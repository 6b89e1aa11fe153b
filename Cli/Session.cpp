#include "Cli/Session.h"

#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Base/OperationInterrupter.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/Design/DesignAssetType.h"

#include <csignal>
#include <iostream>
#include <stdexcept>

namespace Cli {
namespace {

volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void onInterrupt(int) {
    interruptRequested = 1;
    Zo::OperationInterrupter::setCanceled(true);
}

std::filesystem::path addInLibrary() {
    // The program lies in build/bin, the add-in in build/lib.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    return program.parent_path().parent_path() / "lib" / "libVolField.so";
}

} // namespace

Session::Session() {
    std::signal(SIGINT, onInterrupt);
    const Zo::Status loaded = Zo::AddInMgr::get()->load("VolField", addInLibrary());
    if (!loaded.isOk())
        throw std::runtime_error(Zo::toUtf8(loaded.toString()));
    m_design = newDesign();
}

Session::~Session() = default;

std::unique_ptr<Zo::Asset> Session::newDesign() {
    auto design = std::make_unique<Zo::Asset>(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
    Zo::Comp::ComponentAssetAdapter::makeRoot(*design, L"Root");
    design->history().reset();
    return design;
}

Za::BrevantComponent& Session::rootComponent() {
    return *Zo::Comp::ComponentAssetAdapter(*m_design).rootComponent();
}

void Session::replaceDesign(std::unique_ptr<Zo::Asset> design) {
    m_design = std::move(design);
}

void Session::result(const std::string& line) const {
    std::cout << line << std::endl;
}

void Session::message(const std::string& line) const {
    std::cerr << "volfield: " << line << std::endl;
}

bool Session::interrupted() {
    return interruptRequested != 0;
}

} // namespace Cli
