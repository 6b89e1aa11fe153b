/*
 * Makes a connection in three steps: check the ends and ports, remove the connector already
 * leading into the input port, then add the new one. An input port takes one connector, whereas an
 * output port may feed several, so only the input side is searched. If adding fails, the removed
 * connector is put back.
 */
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
    request->m_connection = {std::move(graph), outNode, outPort, inNode, inPort};
    return request;
}

VolFieldGraphConnectRequest::~VolFieldGraphConnectRequest() = default;

void VolFieldGraphConnectRequest::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    guardKernelCall(status, L"VolFieldGraphConnectRequest", [&] {
        // `endsFound` has already reported what is missing.
        if (!m_connection.endsFound(status))
            return;
        const GraphConnection& wanted = m_connection;
        // The kernel numbers ports in 32 bits: a port beyond them would become another port.
        constexpr std::size_t largestPort = std::numeric_limits<int>::max();
        // Tested before the casts: on a 64-bit platform, port 4294967296 would otherwise typically
        // become port 0.
        if (wanted.outPort > largestPort || wanted.inPort > largestPort)
            return status.addError(L"Port number is out of range");
        const int outPort = static_cast<int>(wanted.outPort);
        const int inPort = static_cast<int>(wanted.inPort);

        // Held as a copy, so that it is still there to restore after its removal from the graph.
        std::optional<orusdk::Connector> replaced;
        for (const orusdk::Connector& connector : wanted.graph->get_connectors())
            if (connector.to_node == wanted.inNode && connector.to_input == inPort) {
                replaced = connector;
                break;
            }
        // The old connector must go before the new one is added; if it cannot, nothing has changed
        // yet.
        if (replaced && !wanted.graph->remove_connector(*replaced).ok())
            return status.addError(L"Disconnection of existing connection failed");
        if (!wanted.graph->add_connector({wanted.outNode, outPort, wanted.inNode, inPort}).ok()) {
            // The replaced connection was made before, so the graph takes it again.
            if (replaced)
                wanted.graph->add_connector(*replaced);
            return status.addError(L"Error adding connector to graph");
        }
    });
}

} // namespace ZaVF
