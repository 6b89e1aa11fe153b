/*
 * Checks the inputs, creates a node of the requested kind, names it and adds it to the graph. The
 * checks and the kernel calls run inside `guardKernelCall`, so a standard exception becomes an
 * error in the status. The graph changes only at the last step, so an earlier failure leaves it
 * untouched.
 */
#include "VolField/Requests/VolFieldGraphAddNodeRequest.h"

#include "Platform/Kernel/Graph/FieldGraph.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"
#include "VolField/Requests/KernelGuard.h"

namespace ZaVF {

VolFieldGraphAddNodeRequest* VolFieldGraphAddNodeRequest::make(Zo::Asset* asset,
                                                               std::shared_ptr<orusdk::FieldGraph> graph,
                                                               std::shared_ptr<orusdk::TexturedLatticeVolume> volume,
                                                               const std::string& nodeName,
                                                               const std::string& nodeType) {
    auto* request = new VolFieldGraphAddNodeRequest(asset);
    // The request shares the graph with the client, so the node appears in the client's graph.
    request->m_graph = std::move(graph);
    request->m_volume = std::move(volume);
    request->m_nodeName = nodeName;
    request->m_nodeType = nodeType;
    return request;
}

VolFieldGraphAddNodeRequest::~VolFieldGraphAddNodeRequest() = default;

void VolFieldGraphAddNodeRequest::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    guardKernelCall(status, L"VolFieldGraphAddNodeRequest", [&] {
        if (!m_graph)
            return status.addError(L"Graph is invalid");
        if (!m_volume)
            return status.addError(L"Volume is invalid");
        // Tested before the node is created, because later lookups by name rely on a single match.
        if (!m_graph->get_nodes_by_name(m_nodeName).empty())
            return status.addError(L"Duplicate node name");
        const orusdk::NodeDescription* description = orusdk::get_node_description_by_name(m_nodeType);
        if (!description)
            return status.addError(L"Invalid node type");
        const std::shared_ptr<orusdk::Node> node = orusdk::create_field_node(m_volume->get_context(), *description);
        if (!node)
            return status.addError(L"Failed to create new node");
        // The name is set before the node joins the graph, so the next request's duplicate test
        // can find it.
        node->node_properties().set("name", m_nodeName);
        if (!m_graph->add_node(node).ok())
            return status.addError(L"Error adding node to graph");
    });
}

} // namespace ZaVF
