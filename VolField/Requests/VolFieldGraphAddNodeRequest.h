/// Adds one named node of a kind of the kernel's catalogue to a model's field graph. Like the other graph-editing
/// requests it changes the kernel graph only: the client then calls `VolFieldModel::onGraphChanged`, which stores
/// the graph with the model.
#pragma once

#include "Platform/Host/DataModel/Request.h"

#include <memory>
#include <string>

namespace orusdk {
class FieldGraph;
class TexturedLatticeVolume;
} // namespace orusdk

namespace ZaVF {

class VolFieldGraphAddNodeRequest final : public Zo::Request {
public:
    /// `nodeType` is a kind of the kernel's catalogue, such as "SphereSDF"; no two nodes of the graph share a name.
    static VolFieldGraphAddNodeRequest* make(Zo::Asset* asset, std::shared_ptr<orusdk::FieldGraph> graph,
                                             std::shared_ptr<orusdk::TexturedLatticeVolume> volume,
                                             const std::string& nodeName, const std::string& nodeType);

protected:
    void onExecute(Zo::Status& status) override;

private:
    explicit VolFieldGraphAddNodeRequest(Zo::Asset* asset) : Request(asset) {}
    ~VolFieldGraphAddNodeRequest() override;

    std::shared_ptr<orusdk::FieldGraph> m_graph;
    std::shared_ptr<orusdk::TexturedLatticeVolume> m_volume;
    std::string m_nodeName;
    std::string m_nodeType;
};

} // namespace ZaVF
