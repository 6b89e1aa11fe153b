/*
 * Tests the graph before looking up either node through it, and reports only the first failure;
 * the port numbers are left to the caller.
 */
#include "VolField/Requests/GraphConnection.h"

#include "Platform/Host/Base/Status.h"
#include "Platform/Kernel/Graph/FieldGraph.h"

namespace ZaVF {

bool GraphConnection::endsFound(Zo::Status& status) const {
    if (!graph)
        status.addError(L"Graph is invalid");
    else if (!graph->get_node(outNode))
        status.addError(L"Failed to find output node");
    else if (!graph->get_node(inNode))
        status.addError(L"Failed to find input node");
    else
        return true;
    return false;
}

} // namespace ZaVF
