/// Sets one property of one node of a model's field graph, the last of the graph-editing requests. Made for ten value
/// types: int, double, bool, std::string, a uuid, a point or vector (`oru::Vec3d`), a colour (`oru::Vec4d`), a 4x4
/// matrix (`oru::Mat4d`), and control-point maps of numbers and of colours. The client then calls
/// `VolFieldModel::onGraphChanged`.
#pragma once

#include "Platform/Host/DataModel/Request.h"
#include "Platform/Kernel/Values/ControlPointMap.h"
#include "Platform/Kernel/Values/OruUuid.h"
#include "Platform/Kernel/Values/Tensor.h"

#include <memory>
#include <string>

namespace orusdk {
class FieldGraph;
}

namespace ZaVF {

template <class T>
class VolFieldNodePropertyUpdateRequest final : public Zo::Request {
public:
    /// The value is copied: changing the caller's afterwards changes nothing that the request sets.
    static VolFieldNodePropertyUpdateRequest* make(Zo::Asset* asset, std::shared_ptr<orusdk::FieldGraph> graph,
                                                   const orusdk::OruUuid& node, const std::string& property,
                                                   const T& value);

protected:
    /// A key or value that the node refuses ("Failed to set node property") leaves the node as it was.
    void onExecute(Zo::Status& status) override;

private:
    VolFieldNodePropertyUpdateRequest(Zo::Asset* asset, std::shared_ptr<orusdk::FieldGraph> graph,
                                      const orusdk::OruUuid& node, const std::string& property, const T& value);
    ~VolFieldNodePropertyUpdateRequest() override;

    std::shared_ptr<orusdk::FieldGraph> m_graph;
    orusdk::OruUuid m_node;
    std::string m_property;
    T m_value;
};

// The instances that the add-in makes; the definitions are in its library.
extern template class VolFieldNodePropertyUpdateRequest<int>;
extern template class VolFieldNodePropertyUpdateRequest<double>;
extern template class VolFieldNodePropertyUpdateRequest<bool>;
extern template class VolFieldNodePropertyUpdateRequest<std::string>;
extern template class VolFieldNodePropertyUpdateRequest<orusdk::OruUuid>;
extern template class VolFieldNodePropertyUpdateRequest<oru::Vec3d>;
extern template class VolFieldNodePropertyUpdateRequest<oru::Vec4d>;
extern template class VolFieldNodePropertyUpdateRequest<oru::Mat4d>;
extern template class VolFieldNodePropertyUpdateRequest<orusdk::ControlPointMap<double>>;
extern template class VolFieldNodePropertyUpdateRequest<orusdk::ControlPointMap<oru::Vec4d>>;

} // namespace ZaVF
