/// Removes the connection from an output port of one node to an input port of another from a model's field graph.
/// The client then calls `VolFieldModel::onGraphChanged`.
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

class VolFieldGraphDisconnectRequest final : public Zo::Request {
public:
    static VolFieldGraphDisconnectRequest* make(Zo::Asset* asset, std::shared_ptr<orusdk::FieldGraph> graph,
                                                const orusdk::OruUuid& outNode, std::size_t outPort,
                                                const orusdk::OruUuid& inNode, std::size_t inPort);

protected:
    void onExecute(Zo::Status& status) override;

private:
    explicit VolFieldGraphDisconnectRequest(Zo::Asset* asset) : Request(asset) {}
    ~VolFieldGraphDisconnectRequest() override;

    GraphConnection m_connection;
};

} // namespace ZaVF
