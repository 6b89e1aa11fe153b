#include "Platform/Host/Testing/Validation.h"

#include "Platform/Host/Base/Text.h"

#include <algorithm>
#include <mutex>

namespace Zo::Test {
namespace {

std::filesystem::path& validationDirectory() {
    static std::filesystem::path directory = ".";
    return directory;
}

} // namespace

TestValidator::TestValidator(std::wstring name, std::wstring baseName, std::wstring extension)
    : m_name(std::move(name)), m_baseName(std::move(baseName)), m_extension(std::move(extension)) {}

void TestValidator::setDirectory(const std::filesystem::path& directory) {
    validationDirectory() = directory;
}

std::filesystem::path TestValidator::directory() {
    return validationDirectory();
}

void TestValidator::validate(Status& status) {
    const std::filesystem::path reference = directory() / (m_baseName + L"." + m_extension);
    std::error_code error;
    if (!std::filesystem::exists(reference, error)) {
        if (baselineFileMustExist()) {
            status.addError(L"There is no reference " + reference.wstring() + L".");
            return;
        }
        Status written;
        writeFile(nullptr, reference.wstring(), written);
        status.append(written);
        if (written.isOk())
            status.addWarning(L"Recorded the reference " + reference.wstring() + L".");
        return;
    }
    const std::filesystem::path result = directory() / (m_baseName + L".result." + m_extension);
    Status written;
    writeFile(nullptr, result.wstring(), written);
    status.append(written);
    if (!written.isOk())
        return;
    Status compared;
    compareFiles(nullptr, reference.wstring(), result.wstring(), compared);
    status.append(compared);
    // A result that agrees is not kept; one that differs stays beside its reference to be looked at.
    if (compared.isOk())
        std::filesystem::remove(result, error);
}

} // namespace Zo::Test

namespace Zo::Test::Validation {
namespace {

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<const ValidationDef*>& registry() {
    static std::vector<const ValidationDef*> definitions;
    return definitions;
}

} // namespace

ValidationDef::ValidationDef(std::string identifier, std::string name, std::wstring description, Action action,
                             std::vector<FlagDef> flags, std::vector<ParamDef> parameters, Precondition precondition)
    : m_identifier(std::move(identifier)), m_name(std::move(name)), m_description(std::move(description)),
      m_action(action), m_flags(std::move(flags)), m_parameters(std::move(parameters)), m_precondition(precondition) {
    const std::lock_guard lock(registryMutex());
    registry().push_back(this);
}

ValidationDef::~ValidationDef() {
    const std::lock_guard lock(registryMutex());
    std::erase(registry(), this);
}

void ValidationDef::run(const TextCommandParameters& parameters, Status& status) const {
    if (m_precondition) {
        const auto [ready, reason] = m_precondition(*this, parameters);
        if (!ready) {
            status.addError(reason.empty() ? L"The validation cannot run now." : reason);
            return;
        }
    }
    if (m_action)
        m_action(parameters, status);
}

const ValidationDef* ValidationDef::find(const std::string& identifierOrName) {
    const std::lock_guard lock(registryMutex());
    for (const ValidationDef* definition : registry())
        if (definition->identifier() == identifierOrName || definition->name() == identifierOrName)
            return definition;
    return nullptr;
}

std::vector<const ValidationDef*> ValidationDef::registered() {
    const std::lock_guard lock(registryMutex());
    return registry();
}

} // namespace Zo::Test::Validation
