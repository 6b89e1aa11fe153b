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
    request->m_graph = std::move(graph);
    request->m_outNode = outNode;
    request->m_outPort = outPort;
    request->m_inNode = inNode;
    request->m_inPort = inPort;
    return request;
}

VolFieldGraphDisconnectRequest::~VolFieldGraphDisconnectRequest() = default;

void VolFieldGraphDisconnectRequest::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    guardKernelCall(status, L"VolFieldGraphDisconnectRequest", [&] {
        if (!m_graph)
            return status.addError(L"Graph is invalid");
        if (!m_graph->get_node(m_outNode))
            return status.addError(L"Failed to find output node");
        if (!m_graph->get_node(m_inNode))
            return status.addError(L"Failed to find input node");
        const auto [outcome, connectors] = m_graph->get_connectors_for_node(m_outNode);
        if (!outcome.ok())
            return status.addError(L"Failed to get connectors for output node");
        // A port compares widened, so that a port beyond 32 bits matches none.
        const auto found = std::ranges::find_if(connectors, [&](const orusdk::Connector& connector) {
            return connector.from_node == m_outNode && std::size_t(std::int64_t(connector.from_output)) == m_outPort &&
                   connector.to_node == m_inNode && std::size_t(std::int64_t(connector.to_input)) == m_inPort;
        });
        if (found == connectors.end())
            return status.addError(L"Connector not found");
        if (!m_graph->remove_connector(*found).ok())
            return status.addError(L"Disconnection failed");
    });
}

} // namespace ZaVF
