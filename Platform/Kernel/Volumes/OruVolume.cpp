/*
 * Compiles a volume's fields on request and builds the pair of graphs that a new volume starts
 * with. A request for one channel goes to the graph that holds it, while the solid's whole field
 * is compiled from the volume itself.
 */
#include "Platform/Kernel/Volumes/OruVolume.h"

#include "Platform/Kernel/Display/VolumeShaderSampler.h"
#include "Platform/Kernel/Evaluation/TapeCompiler.h"

namespace orusdk {

Result<FieldRef> OruVolume::get_field() const {
    return compileVolumeField(*this);
}

std::shared_ptr<const std::string> OruVolume::get_shader_text() const {
    return volume_shader_text();
}

Result<FieldRef> OruVolume::get_evaluator(const ChannelDescriptor& channel) const {
    // Only the two cell shapes are looked up in the cell graph; a request for any other channel,
    // known or not, goes to the volume graph.
    const bool inCell =
        channel == ChannelDescriptor::lattice_cellshape() || channel == ChannelDescriptor::voltex_cellshape();
    return compileChannel(inCell ? *m_graphs.cell : *m_graphs.volume, channel);
}

OruVolume::Graphs standardVolumeGraphs(Context* context) {
    using C = ChannelDescriptor;
    // This split must agree with the choice in get_evaluator: a channel listed in the other graph
    // would be looked for in the wrong one.
    return {std::make_shared<FieldGraph>(context,
                                         std::vector<FieldGraph::Channel>{
                                             {C::boundary_sdf(), {}},
                                             {C::color(), {}},
                                             {C::lattice_density(), {}},
                                             {C::lattice_cellmapping(), {}},
                                             {C::voltex_density(), {}},
                                             {C::voltex_cellmapping(), {}},
                                         }),
            std::make_shared<FieldGraph>(context, std::vector<FieldGraph::Channel>{
                                                      {C::lattice_cellshape(), {}},
                                                      {C::voltex_cellshape(), {}},
                                                  })};
}

} // namespace orusdk
