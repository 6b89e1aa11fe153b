/// A modeller solid as a member: stored as the modeller's bytes and the content hash it was made with.
#pragma once

#include "Platform/Host/DataModel/MemberTypes.h"
#include "Platform/Modeller/BODY.h"

#include <memory>
#include <vector>

namespace Zo::BREP {

/// The opened solid travels with its bytes, so that undo brings back the very solid it took away. The solid is
/// never changed in place: a new one replaces it.
struct StoredSolid {
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<BODY> solid;

    static StoredSolid of(std::unique_ptr<BODY> solid);
    bool operator==(const StoredSolid& other) const { return solid == other.solid; }
};

} // namespace Zo::BREP

namespace Zo {

/// Opening a design opens every solid: bytes that the modeller refuses, or a hash that is not the solid's, refuse
/// the file rather than leave a body without its solid.
template <>
struct MemberCodec<BREP::StoredSolid> {
    static JSONNode save(const BREP::StoredSolid& value, SaveContext& context);
    static void load(BREP::StoredSolid& value, const JSONNode& stored, LoadContext& context);
};

} // namespace Zo
