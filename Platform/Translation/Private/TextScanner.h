/// Reads the words and numbers of a text file, one line at a time.
#pragma once

#include "Platform/Translation/Private/FileFailure.h"

#include <charconv>
#include <string_view>

namespace KLV {

class TextScanner {
public:
    explicit TextScanner(std::string_view text) : m_rest(text) {}

    bool atEnd() const { return m_rest.empty(); }
    /// The next line, without its end; counts lines for messages.
    std::string_view nextLine() {
        const auto end = m_rest.find('\n');
        std::string_view line = m_rest.substr(0, end);
        m_rest = end == std::string_view::npos ? std::string_view() : m_rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++m_line;
        return line;
    }
    int line() const { return m_line; }

    /// Splits off the next word of a line; empty at its end.
    static std::string_view word(std::string_view& line) {
        const auto begin = line.find_first_not_of(" \t");
        if (begin == std::string_view::npos)
            return line = {}, std::string_view();
        const auto end = line.find_first_of(" \t", begin);
        const std::string_view found = line.substr(begin, end - begin);
        line = end == std::string_view::npos ? std::string_view() : line.substr(end);
        return found;
    }

    template <class Number>
    Number number(std::string_view& line) const {
        const std::string_view text = word(line);
        Number value{};
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || failure != std::errc() || end != text.data() + text.size())
            fail("line " + std::to_string(m_line) + " has '" + std::string(text) + "' where a number should be");
        return value;
    }

private:
    std::string_view m_rest;
    int m_line = 0;
};

} // namespace KLV
