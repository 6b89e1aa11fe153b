#include "Platform/Kernel/Graph/Node.h"

namespace orusdk {

std::shared_ptr<Node> create_field_node(Context* context, const NodeDescription& description) {
    // Only the kernel's own descriptions: a node keeps a reference to its description for as long as it lives.
    const NodeDescription* known = get_node_description_by_name(description.type_info.name);
    if (!context || known != &description)
        return nullptr;
    return std::make_shared<Node>(context, description);
}

} // namespace orusdk
