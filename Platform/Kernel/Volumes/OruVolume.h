/// A solid that two graphs describe: one over the model's space, one over the unit cell.
#pragma once

#include "Platform/Kernel/Evaluation/Evaluator.h"
#include "Platform/Kernel/Graph/FieldGraph.h"
#include "Platform/Kernel/Values/OruBBox.h"

namespace orusdk {

/// Each field is compiled when asked for, with its references resolved; later edits do not reach it.
class OruVolume : public OruSdkObject {
public:
    struct Graphs {
        std::shared_ptr<FieldGraph> volume;
        std::shared_ptr<FieldGraph> cell;
    };

    OruVolume(Context* context, Graphs graphs, const OruUuid& uuid)
        : OruSdkObject(context, uuid), m_graphs(std::move(graphs)) {}

    std::shared_ptr<FieldGraph> get_graph() const { return m_graphs.volume; }
    std::shared_ptr<FieldGraph> get_cellgraph() const { return m_graphs.cell; }

    const OruBBox<double>& get_bounds() const { return m_bounds; }
    void set_bounds(const OruBBox<double>& bounds) { m_bounds = bounds.isValid() ? bounds : OruBBox<double>(); }

    /// The display's shader, the same text for every volume.
    std::shared_ptr<const std::string> get_shader_text() const;

    /// The colour the display paints the solid with; a colour of alpha 0 leaves it to the colour channel. Not
    /// stored: the display sets it each time it draws.
    const oru::Vec4f& get_base_color() const { return m_baseColor; }
    void set_base_color(const oru::Vec4f& color) { m_baseColor = color; }

    virtual bool lattice_enabled() const = 0;
    virtual bool voltex_enabled() const = 0;

    /// The field that is negative inside the solid; docs/nodes.md gives its formula.
    Result<FieldRef> get_field() const;
    /// Fails while the colour channel is unfed.
    Result<FieldRef> get_color_field() const { return get_evaluator(ChannelDescriptor::color()); }
    /// A channel of either graph, over that graph's own space. Fails while it is unfed.
    Result<FieldRef> get_evaluator(const ChannelDescriptor& channel) const;

private:
    Graphs m_graphs;
    OruBBox<double> m_bounds;
    oru::Vec4f m_baseColor{1, 1, 1, 1};
};

/// The two graphs of a new volume, with every channel and nothing feeding them.
OruVolume::Graphs standardVolumeGraphs(Context* context);

} // namespace orusdk
