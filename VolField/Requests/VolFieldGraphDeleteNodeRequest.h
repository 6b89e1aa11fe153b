/// Deletes a node, and the connections to and from it, from a model's field graph. The client then calls
/// `VolFieldModel::onGraphChanged`.
#pragma once

#include "Platform/Host/DataModel/Request.h"
#include "Platform/Kernel/Values/OruUuid.h"

#include <memory>

namespace orusdk {
class FieldGraph;
}

namespace ZaVF {

class VolFieldGraphDeleteNodeRequest final : public Zo::Request {
public:
    static VolFieldGraphDeleteNodeRequest* make(Zo::Asset* asset, std::shared_ptr<orusdk::FieldGraph> graph,
                                                const orusdk::OruUuid& node);

protected:
    void onExecute(Zo::Status& status) override;

private:
    explicit VolFieldGraphDeleteNodeRequest(Zo::Asset* asset) : Request(asset) {}
    ~VolFieldGraphDeleteNodeRequest() override;

    std::shared_ptr<orusdk::FieldGraph> m_graph;
    orusdk::OruUuid m_node;
};

} // namespace ZaVF
