/// Connects an output port of one node to an input port of another in a model's field graph, replacing the
/// connection that led into that input port. The client then calls `VolFieldModel::onGraphChanged`.
#pragma once

#include "Platform/Host/DataModel/Request.h"
#include "Platform/Kernel/Values/OruUuid.h"
#include "VolField/Requests/GraphConnection.h"

#include <cstddef>
#include <memory>

namespace orusdk {
class FieldGraph;
}

namespace ZaVF {

class VolFieldGraphConnectRequest final : public Zo::Request {
public:
    static VolFieldGraphConnectRequest* make(Zo::Asset* asset, std::shared_ptr<orusdk::FieldGraph> graph,
                                             const orusdk::OruUuid& outNode, std::size_t outPort,
                                             const orusdk::OruUuid& inNode, std::size_t inPort);

protected:
    /// A connection that cannot be made leaves the graph as it was, with the connection it would have replaced.
    void onExecute(Zo::Status& status) override;

private:
    explicit VolFieldGraphConnectRequest(Zo::Asset* asset) : Request(asset) {}
    ~VolFieldGraphConnectRequest() override;

    GraphConnection m_connection;
};

} // namespace ZaVF
