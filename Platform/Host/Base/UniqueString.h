#pragma once

#include <string>
#include <string_view>

namespace Zo {

/// An interned text: equal texts are the same object, which lives as long as the process.
class UniqueString {
public:
    UniqueString(const UniqueString&) = delete;

    /// Interns the text on first use, or with `create` false answers null for a text never interned.
    /// Safe on any thread.
    static const UniqueString* find(std::string_view text, bool create = true);

    const std::string& str() const { return m_text; }

private:
    explicit UniqueString(std::string_view text) : m_text(text) {}

    std::string m_text;
};

} // namespace Zo
