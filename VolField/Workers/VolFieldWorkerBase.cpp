/*
 * Puts the range check ahead of the operation: when a worker's checkParameterRange fails, its
 * m_rangeCheckErrorCode goes into the status and execute is not called.
 */
#include "VolField/Workers/VolFieldWorkerBase.h"

#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "VolField/Model/VolFieldModel.h"

namespace ZaVF {

void VolFieldWorkerBase::executeWithRangeCheck(bool isPreview, Zo::Status& status) {
    if (!checkParameterRange())
        return Za::BrevantErrorInterface::addError(status, m_rangeCheckErrorCode);
    execute(isPreview, status);
}

VolFieldModel* VolFieldWorkerBase::modelAt(const Zo::ObjectPath& path) {
    return dynamic_cast<VolFieldModel*>(path.leaf());
}

} // namespace ZaVF
