/*
 * Copies a model's kernel state by writing the context to JSON and rebuilding it, with references
 * resolved through the shared store.
 */
#include "VolField/FieldGraph/OruModelContext.h"

namespace ZaVF {

OruModelContext OruModelContext::clone() const {
    if (!isValid())
        return {};
    auto [outcome, copy] =
        orusdk::Context::create_from_json(context->serialize_to_json(), refStore->getLookupCallback());
    if (!outcome.ok())
        return {};
    const auto volumes = copy->get_volumes();
    if (volumes.size() != 1)
        return {};
    // The single volume must also be a textured lattice volume with a graph, or the clone is
    // empty.
    auto volume = std::dynamic_pointer_cast<orusdk::TexturedLatticeVolume>(volumes.front());
    if (!volume || !volume->get_graph())
        return {};
    return {.context = std::move(copy), .volume = std::move(volume), .refStore = refStore, .parentComponentPath = {}};
}

} // namespace ZaVF
