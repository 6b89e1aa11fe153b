#include "VolField/Requests/VolFieldGraphConnectRequest.h"

#include "Platform/Kernel/Graph/FieldGraph.h"
#include "VolField/Requests/KernelGuard.h"

#include <limits>
#include <optional>

namespace ZaVF {

VolFieldGraphConnectRequest* VolFieldGraphConnectRequest::make(Zo::Asset* asset,
                                                               std::shared_ptr<orusdk::FieldGraph> graph,
                                                               const orusdk::OruUuid& outNode, std::size_t outPort,
                                                               const orusdk::OruUuid& inNode, std::size_t inPort) {
    auto* request = new VolFieldGraphConnectRequest(asset);
    request->m_graph = std::move(graph);
    request->m_outNode = outNode;
    request->m_outPort = outPort;
    request->m_inNode = inNode;
    request->m_inPort = inPort;
    return request;
}

VolFieldGraphConnectRequest::~VolFieldGraphConnectRequest() = default;

void VolFieldGraphConnectRequest::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    guardKernelCall(status, L"VolFieldGraphConnectRequest", [&] {
        if (!m_graph)
            return status.addError(L"Graph is invalid");
        if (!m_graph->get_node(m_outNode))
            return status.addError(L"Failed to find output node");
        if (!m_graph->get_node(m_inNode))
            return status.addError(L"Failed to find input node");
        // The kernel numbers ports in 32 bits: a port beyond them would become another port.
        constexpr std::size_t largestPort = std::numeric_limits<int>::max();
        if (m_outPort > largestPort || m_inPort > largestPort)
            return status.addError(L"Port number is out of range");
        const int outPort = static_cast<int>(m_outPort);
        const int inPort = static_cast<int>(m_inPort);

        std::optional<orusdk::Connector> replaced;
        for (const orusdk::Connector& connector : m_graph->get_connectors())
            if (connector.to_node == m_inNode && connector.to_input == inPort) {
                replaced = connector;
                break;
            }
        if (replaced && !m_graph->remove_connector(*replaced).ok())
            return status.addError(L"Disconnection of existing connection failed");
        if (!m_graph->add_connector({m_outNode, outPort, m_inNode, inPort}).ok()) {
            // The replaced connection was made before, so the graph takes it again.
            if (replaced)
                m_graph->add_connector(*replaced);
            return status.addError(L"Error adding connector to graph");
        }
    });
}

} // namespace ZaVF
