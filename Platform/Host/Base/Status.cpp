/*
 * Joins statuses and sums them up: a single error among warnings makes the whole an error.
 */
#include "Platform/Host/Base/Status.h"

#include <algorithm>

namespace Zo {

void Status::append(const Status& other) {
    m_entries.insert(m_entries.end(), other.m_entries.begin(), other.m_entries.end());
}

bool Status::isError() const {
    return std::ranges::any_of(m_entries, &Entry::isError);
}

// Entries "a" and "b" give two lines, with no line break after the last.
std::wstring Status::toString() const {
    std::wstring text;
    for (const Entry& entry : m_entries)
        text += (text.empty() ? L"" : L"\n") + entry.text;
    return text;
}

} // namespace Zo
