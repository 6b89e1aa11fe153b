/*
 * Finds the one connector that matches both nodes and both ports, and removes it. The search
 * starts from the connectors of the output node instead of the whole graph. Missing ends, a failed
 * query, no match and a refused removal each end the request with an error, before the graph has
 * changed.
 */
#include "VolField/Requests/VolFieldGraphDisconnectRequest.h"

#include "Platform/Kernel/Graph/FieldGraph.h"
#include "VolField/Requests/KernelGuard.h"

#include <algorithm>
#include <cstdint>

namespace ZaVF {

VolFieldGraphDisconnectRequest* VolFieldGraphDisconnectRequest::make(Zo::Asset* asset,
                                                                     std::shared_ptr<orusdk::FieldGraph> graph,
                                                                     const orusdk::OruUuid& outNode,
                                                                     std::size_t outPort, const orusdk::OruUuid& inNode,
                                                                     std::size_t inPort) {
    auto* request = new VolFieldGraphDisconnectRequest(asset);
    request->m_connection = {std::move(graph), outNode, outPort, inNode, inPort};
    return request;
}

VolFieldGraphDisconnectRequest::~VolFieldGraphDisconnectRequest() = default;

void VolFieldGraphDisconnectRequest::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    guardKernelCall(status, L"VolFieldGraphDisconnectRequest", [&] {
        if (!m_connection.endsFound(status))
            return;
        const GraphConnection& wanted = m_connection;
        const auto [outcome, connectors] = wanted.graph->get_connectors_for_node(wanted.outNode);
        if (!outcome.ok())
            return status.addError(L"Failed to get connectors for output node");
        // A port compares widened, so that a port beyond 32 bits matches none.
        const auto found = std::ranges::find_if(connectors, [&](const orusdk::Connector& connector) {
            // The two nodes alone do not identify a connector, since several may join them through
            // different ports, so all four values are compared. With a 64-bit `size_t`, a wanted
            // port of 4294967296 stays distinct from port 0.
            return connector.from_node == wanted.outNode &&
                   std::size_t(std::int64_t(connector.from_output)) == wanted.outPort &&
                   connector.to_node == wanted.inNode && std::size_t(std::int64_t(connector.to_input)) == wanted.inPort;
        });
        // An absent connection is an error, so running the same request twice in a row reports it
        // the second time.
        if (found == connectors.end())
            return status.addError(L"Connector not found");
        if (!wanted.graph->remove_connector(*found).ok())
            return status.addError(L"Disconnection failed");
    });
}

} // namespace ZaVF
