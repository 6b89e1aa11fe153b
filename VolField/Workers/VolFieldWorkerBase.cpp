#include "VolField/Workers/VolFieldWorkerBase.h"

#include "Platform/Host/Base/BrevantErrorInterface.h"

namespace ZaVF {

void VolFieldWorkerBase::executeWithRangeCheck(bool isPreview, Zo::Status& status) {
    if (!checkParameterRange())
        return Za::BrevantErrorInterface::addError(status, m_rangeCheckErrorCode);
    execute(isPreview, status);
}

} // namespace ZaVF
