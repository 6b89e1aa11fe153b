/*
 * Turns one failed step into one to three status errors; the tag is added even without message or
 * code.
 */
#include "VolField/Workers/FailureReport.h"

#include "Platform/Host/Base/BrevantErrorInterface.h"

namespace ZaVF {

void FailureReport::fail(const std::wstring& message, const char* code) const {
    if (!message.empty())
        m_status.addError(message);
    m_status.addError(m_tag);
    if (code)
        Za::BrevantErrorInterface::addError(m_status, code);
}

} // namespace ZaVF
