/*
 * Turns the stored graph and channel into a compiled field at each call, and returns a failure
 * before compiling when either is missing.
 */
#include "Platform/Kernel/Evaluation/IndirectFieldRef.h"

#include "Platform/Kernel/Evaluation/TapeCompiler.h"

namespace orusdk {

Result<FieldRef> IndirectFieldRef::resolve() const {
    if (!m_graph)
        return {Outcome::failure("The field names no graph.")};
    if (!m_graph->get_channel(m_channel))
        return {Outcome::failure("The graph has no channel " + std::string(m_channel.name) + ".")};
    return compileChannel(*m_graph, m_channel);
}

} // namespace orusdk
