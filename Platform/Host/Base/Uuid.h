#pragma once

#include <boost/uuid/uuid.hpp>

#include <optional>
#include <string>

/// Random identifiers and their text form.
namespace Zo {

using Uuid = boost::uuids::uuid;

namespace UuidGenerator {
Uuid generateRandomUuid();
}

std::string HStringfromUuid(const Uuid& uuid);
std::optional<Uuid> uuidFromString(const std::string& text);

} // namespace Zo
