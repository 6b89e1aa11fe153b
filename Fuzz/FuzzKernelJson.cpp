// A stored kernel state: refused with an outcome, or read into a context that writes itself back to a text it reads
// again as the same.
#include "Platform/Kernel/Graph/Context.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lookup = [](const orusdk::OruUuid&) { return std::shared_ptr<orusdk::ObservableReference>(); };
    const auto [outcome, context] = orusdk::Context::create_from_json(text, lookup);
    if (!outcome.ok())
        return 0;
    const std::string written = context->serialize_to_json();
    const auto [again, reread] = orusdk::Context::create_from_json(written, lookup);
    if (!again.ok() || reread->serialize_to_json() != written)
        std::abort();
    return 0;
}
