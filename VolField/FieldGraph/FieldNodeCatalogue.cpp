#include "VolField/FieldGraph/FieldNodeCatalogue.h"

#include <stdexcept>

namespace ZaVF::FieldNodeCatalogue {

const orusdk::NodeDescription& kind(std::string_view name) {
    const orusdk::NodeDescription* description = orusdk::get_node_description_by_name(name);
    // Only a name of this file reaches here, so this is a fault of the build, found at load.
    if (!description)
        throw std::logic_error("The kernel does not know the node kind " + std::string(name) + ".");
    return *description;
}

} // namespace ZaVF::FieldNodeCatalogue
