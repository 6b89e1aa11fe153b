/// The 64-bit keys under which a model's reference store finds the geometry it has registered.
///
// Stored in designs: changing any of these functions orphans the references of every saved model, which are then
// registered again under new uuids that the saved field graphs do not name.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

class RkGeMatrix3d;

namespace ZaVF::ReferenceKeys {

/// A document's guid, in the byte order of its text form.
using Guid = std::array<std::uint8_t, 16>;

std::uint64_t guidHash(const Guid& guid);

/// The key of an entity, or of the part of it that a qualifier names: a face of a body and the body itself differ,
/// and so does the same body in two documents.
std::uint64_t ofEntity(const Guid& asset, std::uint32_t segment, std::uint64_t entity, std::uint32_t clientType,
                       std::uint64_t qualifier);

/// The key of a component occurrence, by the ids along its path: each occurrence and each component on it, in order.
std::uint64_t ofOccurrence(const Guid& asset, std::uint32_t segment, std::span<const std::uint64_t> idsAlongPath);

/// The key, and the content hash, of a placement: its entries to six decimals, so that rounding in the last bits
/// of a computed transform does not make another reference.
std::uint64_t ofTransform(const RkGeMatrix3d& matrix);

/// The key of a client's callback, by the identifier the client chose.
std::uint64_t ofCustomCallback(const std::string& id);

} // namespace ZaVF::ReferenceKeys
