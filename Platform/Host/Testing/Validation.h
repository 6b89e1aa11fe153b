/// The host's validations: checks of a design that write what they find to a file and compare it with a reference
/// recorded before. An add-in registers a validation under a definition with named parameters; the host runs it with
/// the words of a text command.
#pragma once

#include "Platform/Host/Base/Status.h"
#include "Platform/Host/Commands/TextCommand.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Zo::Test {

/// Writes a validation's result and judges it against the reference of the same name. Where there is none yet, the
/// result becomes the reference.
class TestValidator {
public:
    /// The files are `baseName.extension` in the validations' folder.
    TestValidator(std::wstring name, std::wstring baseName, std::wstring extension);
    virtual ~TestValidator() = default;

    /// The folder of references and results: the current one until set.
    static void setDirectory(const std::filesystem::path& directory);
    static std::filesystem::path directory();

    /// Writes the result, and compares it with the reference when there is one; records it as the reference
    /// otherwise, with a warning that says so, unless the reference must exist.
    void validate(Status& status);

    virtual void onSortNodes() {}
    virtual bool compareAttriValue(const std::string& /*key*/, const std::string& a, const std::string& b) const {
        return a == b;
    }
    virtual bool isIgnoredAttribute(const std::string& /*key*/) const { return false; }
    virtual bool baselineFileMustExist() const { return false; }
    /// The first argument is the host's, for validators that need it.
    virtual void writeFile(void* host, const std::wstring& fileName, Status& status) = 0;
    /// Compares the reference `first` with the result `second`, reporting into `status`.
    virtual void compareFiles(void* host, const std::wstring& first, const std::wstring& second, Status& status) = 0;

    const std::wstring& name() const { return m_name; }

private:
    std::wstring m_name;
    std::wstring m_baseName;
    std::wstring m_extension;
};

} // namespace Zo::Test

namespace Zo::Test::Validation {

struct ParamDef {
    std::wstring displayName;
    std::wstring hint;
    std::string defaultValue;
    bool flag = false;
};

struct FlagDef {
    std::wstring name;
};

class ValidationDef;
using Action = void (*)(const TextCommandParameters& parameters, Status& status);
using Precondition = std::pair<bool, std::wstring> (*)(const ValidationDef& definition,
                                                       const TextCommandParameters& parameters);

/// Registered for as long as it lives.
class ValidationDef {
public:
    ValidationDef(std::string identifier, std::string name, std::wstring description, Action action,
                  std::vector<FlagDef> flags, std::vector<ParamDef> parameters, Precondition precondition);
    ValidationDef(const ValidationDef&) = delete;
    ~ValidationDef();

    const std::string& identifier() const { return m_identifier; }
    const std::string& name() const { return m_name; }
    const std::wstring& description() const { return m_description; }
    const std::vector<ParamDef>& parameters() const { return m_parameters; }

    /// Runs the action once the precondition allows it; a refusal is an error in `status`.
    void run(const TextCommandParameters& parameters, Status& status) const;

    /// The validation of that identifier or name; null when none is registered.
    static const ValidationDef* find(const std::string& identifierOrName);
    static std::vector<const ValidationDef*> registered();

private:
    std::string m_identifier;
    std::string m_name;
    std::wstring m_description;
    Action m_action;
    std::vector<FlagDef> m_flags;
    std::vector<ParamDef> m_parameters;
    Precondition m_precondition;
};

} // namespace Zo::Test::Validation
