/// The connection that the connect and disconnect requests make or take away: the graph, and the output port of one
/// node and the input port of another.
#pragma once

#include "Platform/Kernel/Values/OruUuid.h"

#include <cstddef>
#include <memory>

namespace orusdk {
class FieldGraph;
}
namespace Zo {
class Status;
}

namespace ZaVF {

struct GraphConnection {
    std::shared_ptr<orusdk::FieldGraph> graph;
    orusdk::OruUuid outNode;
    std::size_t outPort = 0;
    orusdk::OruUuid inNode;
    std::size_t inPort = 0;

    /// False, with the message of the first that is missing: the graph, the output node, the input node.
    bool endsFound(Zo::Status& status) const;
};

} // namespace ZaVF
