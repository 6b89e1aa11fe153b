/*
 * Computes the numbers that identify geometry and placements. Keys of entities and occurrences
 * start from the asset and segment and fold in further ids one at a time; transforms and callback
 * ids are hashed alone, so equal ones get the same key in whatever document they occur.
 */
#include "VolField/OruInterop/ReferenceKeys.h"

#include "Platform/Host/Base/Utility.h"
#include "Platform/Host/Timeline/DcHashUtil.h"

namespace ZaVF::ReferenceKeys {
namespace {

using Zo::Utility::HashUtil::combine;

/// The asset and segment that every key starts from.
std::uint64_t documentPart(const Guid& asset, std::uint32_t segment) {
    return combine(combine(0, guidHash(asset)), segment);
}

} // namespace

std::uint64_t guidHash(const Guid& guid) {
    std::uint64_t result = 0;
    for (int word = 0; word < 4; ++word) {
        // Four bytes are read lowest first: 01 02 03 04 become 0x04030201. The casts come before
        // the shifts so that a high byte is not shifted into the sign of an int.
        const std::uint64_t value = std::uint64_t(guid[4 * word]) | std::uint64_t(guid[4 * word + 1]) << 8 |
                                    std::uint64_t(guid[4 * word + 2]) << 16 | std::uint64_t(guid[4 * word + 3]) << 24;
        result = (result + value) * 0xd96aaa55;
        result ^= result >> 16;
    }
    result *= 0x7df954ab;
    return result ^ (result >> 16);
}

std::uint64_t ofEntity(const Guid& asset, std::uint32_t segment, std::uint64_t entity, std::uint32_t clientType,
                       std::uint64_t qualifier) {
    return combine(combine(combine(documentPart(asset, segment), entity), clientType), qualifier);
}

std::uint64_t ofOccurrence(const Guid& asset, std::uint32_t segment, std::span<const std::uint64_t> idsAlongPath) {
    std::uint64_t key = documentPart(asset, segment);
    // Without ids the key is the document part alone.
    for (const std::uint64_t id : idsAlongPath)
        key = combine(key, id);
    return key;
}

std::uint64_t ofTransform(const RkGeMatrix3d& matrix) {
    return Za::DesignCapture::DcHashUtil::hash(matrix, 6);
}

std::uint64_t ofCustomCallback(const std::string& id) {
    return Zo::Utility::HashUtil::hash(id);
}

} // namespace ZaVF::ReferenceKeys
