/*
 * Pairs a modeller solid with its saved bytes and carries the pair to JSON and back. The bytes are
 * made once, when a solid is wrapped, and saving writes those bytes without asking the modeller
 * again. Loading opens the solid from them and compares its content hash with the stored one.
 */
#include "Platform/Host/Body/StoredSolid.h"

namespace Zo::BREP {

StoredSolid StoredSolid::of(std::unique_ptr<BODY> solid) {
    if (!solid)
        return {};
    // Has to come before the move below, which empties `solid`.
    std::vector<std::uint8_t> bytes = solid->save();
    return {std::move(bytes), std::shared_ptr<BODY>(std::move(solid))};
}

} // namespace Zo::BREP

namespace Zo {

JSONNode MemberCodec<BREP::StoredSolid>::save(const BREP::StoredSolid& value, SaveContext& context) {
    if (!value.solid)
        return JSONNode();
    return JSONNode::Members{{"bytes", context.bytes(value.bytes)},
                             {"contentHash", JSONNode(std::uint64_t(value.solid->contentHash()))}};
}

void MemberCodec<BREP::StoredSolid>::load(BREP::StoredSolid& value, const JSONNode& stored, LoadContext& context) {
    // Cleared first, so that a stored null leaves neither bytes nor solid behind.
    value = {};
    if (stored.isNull())
        return;
    // The code after each `fail` relies on its not returning, as it goes on to use `hash` and
    // `solid` unchecked.
    const auto hash = stored["contentHash"].asUnsigned();
    if (!stored.asObject() || !hash)
        context.fail("expected a solid's bytes and content hash");
    context.bytes(stored["bytes"], value.bytes);
    std::string error;
    std::unique_ptr<BODY> solid = BODY::open(value.bytes, error);
    if (!solid)
        context.fail(error);
    if (solid->contentHash() != *hash)
        context.fail("a solid whose content hash is not the one it was saved with");
    value.solid = std::move(solid);
}

} // namespace Zo
