#pragma once

#include <string>
#include <vector>

namespace Zo {

/// Collects the errors and warnings of an operation, in the order in which they arose.
class Status {
public:
    struct Entry {
        bool isError = true;
        std::wstring text;
        /// Set on entries that are meant for the user, whose text is then the code's localized message.
        std::string code;

        bool operator==(const Entry&) const = default;
    };

    void add(Entry entry) { m_entries.push_back(std::move(entry)); }
    void addError(std::wstring text) { add({.isError = true, .text = std::move(text)}); }
    void addWarning(std::wstring text) { add({.isError = false, .text = std::move(text)}); }
    void append(const Status& other);
    void clear() { m_entries.clear(); }

    /// Warnings leave a status ok.
    bool isOk() const { return !isError(); }
    bool isError() const;
    bool isWarning() const { return !m_entries.empty() && !isError(); }

    const std::vector<Entry>& entries() const { return m_entries; }
    /// The texts, a line each.
    std::wstring toString() const;

    bool operator==(const Status&) const = default;

private:
    std::vector<Entry> m_entries;
};

} // namespace Zo
