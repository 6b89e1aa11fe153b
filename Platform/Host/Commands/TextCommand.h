/// The host's text-command line. Modules group their commands by subject area; a command is typed as the area's name,
/// a point and the command's name, followed by its parameters separated by blanks: "Volumetric.Query getResolution".
/// An area or a command is known to the line for as long as it lives.
#pragma once

#include "Platform/Host/Base/Status.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zo {

/// The words of a text command after its name.
class TextCommandParameters {
public:
    TextCommandParameters() = default;
    explicit TextCommandParameters(std::vector<std::wstring> words) : m_words(std::move(words)) {}

    std::size_t parameters() const { return m_words.size(); }
    const std::wstring& operator[](std::size_t index) const { return m_words.at(index); }
    /// The number that the word begins with, after any blanks and sign; 0 for a word that begins with none, the
    /// nearest int for one beyond the range of int.
    int parameterAsInt(std::size_t index) const;

private:
    std::vector<std::wstring> m_words;
};

/// What a command answers.
struct TextCommandResult {
    enum Code : unsigned { eSuccess = 0, eFailure = 1 };

    TextCommandResult(Code code, std::wstring text) : code(code), text(std::move(text)) {}
    bool succeeded() const { return code == eSuccess; }

    Code code;
    /// What the user is shown.
    std::wstring text;
    Status status;
};

class TextCommandSubjectArea {
public:
    TextCommandSubjectArea(std::wstring name, std::wstring description);
    TextCommandSubjectArea(const TextCommandSubjectArea&) = delete;
    ~TextCommandSubjectArea();

    const std::wstring& name() const { return m_name; }
    const std::wstring& description() const { return m_description; }

private:
    std::wstring m_name;
    std::wstring m_description;
};

class TextCommand {
public:
    /// Joins the area of that name, which must be known to the line when the command runs.
    TextCommand(std::wstring area, std::wstring name, std::wstring description);
    TextCommand(const TextCommand&) = delete;
    virtual ~TextCommand();

    const std::wstring& area() const { return m_area; }
    const std::wstring& name() const { return m_name; }
    const std::wstring& description() const { return m_description; }

    virtual TextCommandResult execute(const TextCommandParameters& parameters) = 0;

private:
    std::wstring m_area;
    std::wstring m_name;
    std::wstring m_description;
};

namespace TextCommands {

/// Runs one line: "Area.Command" and its parameters. An empty line, an unknown area or an unknown command fails with
/// a text that says which.
TextCommandResult run(std::wstring_view line);

} // namespace TextCommands

} // namespace Zo
