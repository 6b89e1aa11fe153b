/// One node of a field graph: a kind, and values for that kind's properties.
#pragma once

#include "Platform/Kernel/Graph/PropertyMap.h"

namespace orusdk {

class Node final : public OruSdkObject {
public:
    /// The description must outlive the node.
    Node(Context* context, const NodeDescription& description, const OruUuid& uuid = {})
        : OruSdkObject(context, uuid), m_description(description), m_properties(description.properties) {}

    const OruSdkTypeInfo& get_type_info() const override { return m_description.type_info; }
    const NodeDescription& get_description() const { return m_description; }

    PropertyMap& node_properties() { return m_properties; }
    const PropertyMap& node_properties() const { return m_properties; }

private:
    const NodeDescription& m_description;
    PropertyMap m_properties;
};

/// A node that is in no graph yet. Null without a context, or for a kind that the kernel does not know.
std::shared_ptr<Node> create_field_node(Context* context, const NodeDescription& description);

} // namespace orusdk
