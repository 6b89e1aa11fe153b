/*
 * Makes random UUIDs and converts them to and from text.
 */
#include "Platform/Host/Base/Uuid.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace Zo {

Uuid UuidGenerator::generateRandomUuid() {
    return boost::uuids::random_generator()();
}

std::string HStringfromUuid(const Uuid& uuid) {
    return boost::uuids::to_string(uuid);
}

std::optional<Uuid> uuidFromString(const std::string& text) {
    try {
        // The parser also takes braces or missing hyphens, so HStringfromUuid may not give the
        // same text back.
        return boost::uuids::string_generator()(text);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

} // namespace Zo
