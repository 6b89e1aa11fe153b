/*
 * Deletes the target when the count before the decrement was 1.
 */
#include "Platform/Host/Base/StrongRef.h"

namespace Zo {

void StrongRefBase::release() {
    if (m_target->m_owners.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_target;
}

} // namespace Zo
