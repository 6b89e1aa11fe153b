/// Names a channel of a graph, whatever may feed it at the time.
#pragma once

#include "Platform/Kernel/Evaluation/Evaluator.h"
#include "Platform/Kernel/Graph/FieldGraph.h"

namespace orusdk {

class IndirectFieldRef {
public:
    static IndirectFieldRef create_from_channel(std::shared_ptr<FieldGraph> graph, const ChannelDescriptor& channel) {
        return {std::move(graph), channel};
    }

    /// Compiles the channel as it is now. Fails while it is unfed.
    Result<FieldRef> resolve() const;

private:
    IndirectFieldRef(std::shared_ptr<FieldGraph> graph, const ChannelDescriptor& channel)
        : m_graph(std::move(graph)), m_channel(channel) {}

    std::shared_ptr<FieldGraph> m_graph;
    ChannelDescriptor m_channel;
};

} // namespace orusdk
