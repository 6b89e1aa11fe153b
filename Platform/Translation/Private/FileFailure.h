/// The failures of mesh files, each naming the file and the cause.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace KLV {

/// Thrown inside a reader or writer; the public functions turn it into their error text.
struct FileFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail(const std::string& cause) {
    throw FileFailure(cause);
}

} // namespace KLV
