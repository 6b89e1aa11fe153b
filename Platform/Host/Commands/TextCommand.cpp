/*
 * Keeps a process-wide list of command areas and commands, and runs a typed line against it.
 * Constructors add the object's address to the list and destructors take it out, both under one
 * mutex. A line is split into words, the first word is split into area and command, both are
 * looked up under the same mutex, and the command then runs with the remaining words.
 */
#include "Platform/Host/Commands/TextCommand.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <mutex>

namespace Zo {
namespace {

// Areas and commands come and go with the static objects of modules, on whatever thread loads or unloads one.
struct Registry {
    std::mutex mutex;
    std::vector<const TextCommandSubjectArea*> areas;
    std::vector<TextCommand*> commands;
};

Registry& registry() {
    // Built on first use, so static areas and commands can register whatever order their
    // initializers run in.
    static Registry known;
    return known;
}

std::vector<std::wstring> wordsOf(std::wstring_view line) {
    std::vector<std::wstring> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && std::iswspace(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !std::iswspace(line[at]))
            ++at;
        // Trailing blanks leave an empty stretch at the end, which must not become a word.
        if (at > start)
            words.emplace_back(line.substr(start, at - start));
    }
    return words;
}

} // namespace

int TextCommandParameters::parameterAsInt(std::size_t index) const {
    const std::wstring& word = (*this)[index];
    // Parsed wider than int and then clamped: "12mm" gives 12, "mm" gives 0, and "3000000000"
    // gives 2147483647. An index past the last word throws from the bounds-checked access.
    const long long value = std::wcstoll(word.c_str(), nullptr, 10);
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

TextCommandSubjectArea::TextCommandSubjectArea(std::wstring name, std::wstring description)
    : m_name(std::move(name)), m_description(std::move(description)) {
    const std::lock_guard lock(registry().mutex);
    registry().areas.push_back(this);
}

TextCommandSubjectArea::~TextCommandSubjectArea() {
    const std::lock_guard lock(registry().mutex);
    // Erased by address, so another area of the same name stays known.
    std::erase(registry().areas, this);
}

TextCommand::TextCommand(std::wstring area, std::wstring name, std::wstring description)
    : m_area(std::move(area)), m_name(std::move(name)), m_description(std::move(description)) {
    const std::lock_guard lock(registry().mutex);
    registry().commands.push_back(this);
}

TextCommand::~TextCommand() {
    const std::lock_guard lock(registry().mutex);
    std::erase(registry().commands, this);
}

namespace TextCommands {

TextCommandResult run(std::wstring_view line) {
    std::vector<std::wstring> words = wordsOf(line);
    if (words.empty())
        return {TextCommandResult::eFailure, L"No command given."};
    const std::wstring qualified = words.front();
    // Split at the first point: "A.B.C" means area "A" and command "B.C".
    const std::size_t point = qualified.find(L'.');
    if (point == std::wstring::npos)
        return {TextCommandResult::eFailure, L"A command is written Area.Command: " + qualified};
    const std::wstring area = qualified.substr(0, point);
    const std::wstring name = qualified.substr(point + 1);

    TextCommand* command = nullptr;
    {
        // The lock covers the lookup alone. The mutex is not recursive, so a command that runs
        // another line, or creates or destroys a command, would block if it were still held during
        // execute.
        const std::lock_guard lock(registry().mutex);
        if (std::ranges::none_of(registry().areas, [&](const auto* known) { return known->name() == area; }))
            return {TextCommandResult::eFailure, L"Unknown command area: " + area};
        const auto found = std::ranges::find_if(registry().commands, [&](const TextCommand* known) {
            return known->area() == area && known->name() == name;
        });
        if (found == registry().commands.end())
            return {TextCommandResult::eFailure, L"Unknown command: " + qualified};
        command = *found;
    }
    // Without the command word, parameter 0 is the first word typed after it.
    words.erase(words.begin());
    return command->execute(TextCommandParameters(std::move(words)));
}

} // namespace TextCommands

} // namespace Zo
