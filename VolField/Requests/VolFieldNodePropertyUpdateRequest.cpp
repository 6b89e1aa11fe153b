/*
 * Looks a node up by its id in a field graph and writes one typed value into that node's property
 * set, reporting failures as errors on the request's status. The request keeps its own copies of
 * the id, key and value and a share in the graph, so it can run after the caller's variables are
 * gone. The template bodies live here, out of the header, so other files can use only the value
 * types instantiated at the end.
 */
#include "VolField/Requests/VolFieldNodePropertyUpdateRequest.h"

#include "Platform/Kernel/Graph/FieldGraph.h"
#include "VolField/Requests/KernelGuard.h"

namespace ZaVF {

template <class T>
VolFieldNodePropertyUpdateRequest<T>*
VolFieldNodePropertyUpdateRequest<T>::make(Zo::Asset* asset, std::shared_ptr<orusdk::FieldGraph> graph,
                                           const orusdk::OruUuid& node, const std::string& property, const T& value) {
    return new VolFieldNodePropertyUpdateRequest(asset, std::move(graph), node, property, value);
}

template <class T>
VolFieldNodePropertyUpdateRequest<T>::VolFieldNodePropertyUpdateRequest(Zo::Asset* asset,
                                                                        std::shared_ptr<orusdk::FieldGraph> graph,
                                                                        const orusdk::OruUuid& node,
                                                                        const std::string& property, const T& value)
    : Request(asset), m_graph(std::move(graph)), m_node(node), m_property(property), m_value(value) {}

template <class T>
VolFieldNodePropertyUpdateRequest<T>::~VolFieldNodePropertyUpdateRequest() = default;

template <class T>
void VolFieldNodePropertyUpdateRequest<T>::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    guardKernelCall(status, L"VolFieldNodePropertyUpdateRequest", [&] {
        if (!m_graph)
            return status.addError(L"Graph is invalid");
        // The id is resolved only now, so no node pointer has to stay valid between making the
        // request and running it.
        orusdk::Node* node = m_graph->get_node(m_node);
        if (!node)
            return status.addError(L"Failed to find node with ID");
        bool set = false;
        // A string goes to `set` as it is. Other types name the alternative to hold outright, so
        // an int 1 is stored as an int and not converted to a bool or double.
        if constexpr (std::is_same_v<T, std::string>)
            set = node->node_properties().set(m_property, m_value);
        else
            set = node->node_properties().set(m_property, orusdk::PropertyValue(std::in_place_type<T>, m_value));
        if (!set)
            status.addError(L"Failed to set node property");
    });
}

// Keep this list in step with the `extern template` list in the header: a type declared only there
// compiles for its users but fails to link.
template class VolFieldNodePropertyUpdateRequest<int>;
template class VolFieldNodePropertyUpdateRequest<double>;
template class VolFieldNodePropertyUpdateRequest<bool>;
template class VolFieldNodePropertyUpdateRequest<std::string>;
template class VolFieldNodePropertyUpdateRequest<orusdk::OruUuid>;
template class VolFieldNodePropertyUpdateRequest<oru::Vec3d>;
template class VolFieldNodePropertyUpdateRequest<oru::Vec4d>;
template class VolFieldNodePropertyUpdateRequest<oru::Mat4d>;
template class VolFieldNodePropertyUpdateRequest<orusdk::ControlPointMap<double>>;
template class VolFieldNodePropertyUpdateRequest<orusdk::ControlPointMap<oru::Vec4d>>;

} // namespace ZaVF
