/*
 * Looks the node up, then removes it by uuid, reporting a missing graph, an unknown node and a
 * refused removal with separate messages. Standard exceptions from the kernel are turned into an
 * error by `guardKernelCall`.
 */
#include "VolField/Requests/VolFieldGraphDeleteNodeRequest.h"

#include "Platform/Kernel/Graph/FieldGraph.h"
#include "VolField/Requests/KernelGuard.h"

namespace ZaVF {

VolFieldGraphDeleteNodeRequest* VolFieldGraphDeleteNodeRequest::make(Zo::Asset* asset,
                                                                     std::shared_ptr<orusdk::FieldGraph> graph,
                                                                     const orusdk::OruUuid& node) {
    auto* request = new VolFieldGraphDeleteNodeRequest(asset);
    request->m_graph = std::move(graph);
    request->m_node = node;
    return request;
}

VolFieldGraphDeleteNodeRequest::~VolFieldGraphDeleteNodeRequest() = default;

void VolFieldGraphDeleteNodeRequest::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    guardKernelCall(status, L"VolFieldGraphDeleteNodeRequest", [&] {
        if (!m_graph)
            return status.addError(L"Graph is invalid");
        // Looked up first, so that an unknown uuid gets its own message instead of the general
        // removal error.
        if (!m_graph->get_node(m_node))
            return status.addError(L"Failed to find node to delete");
        if (!m_graph->remove_node(m_node).ok())
            return status.addError(L"Error removing node from graph");
    });
}

} // namespace ZaVF
