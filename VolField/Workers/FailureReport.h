/// How a feature or worker reports a failed step: its English message, then the operation's context tag, then, for
/// the failures that users see, an error code whose localized message the host shows.
#pragma once

#include "Platform/Host/Base/Status.h"

#include <string>

namespace ZaVF {

class FailureReport {
public:
    /// `tag` names the operation, such as "[Create Compute]".
    FailureReport(Zo::Status& status, std::wstring tag) : m_status(status), m_tag(std::move(tag)) {}

    /// Adds the message, unless it is empty, the tag, and the code, unless it is null. Returns nothing, so that a
    /// failing step reads `return report.fail(...)`.
    void fail(const std::wstring& message, const char* code = nullptr) const;

    Zo::Status& status() const { return m_status; }

private:
    Zo::Status& m_status;
    std::wstring m_tag;
};

} // namespace ZaVF
