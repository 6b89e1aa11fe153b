#include "Platform/Host/Base/UniqueString.h"

#include <map>
#include <mutex>

namespace Zo {

const UniqueString* UniqueString::find(std::string_view text, bool create) {
    static std::mutex mutex;
    // Never destroyed: static objects of other libraries use their ids until the very end.
    static auto& strings = *new std::map<std::string_view, const UniqueString*>;

    const std::lock_guard lock(mutex);
    if (const auto known = strings.find(text); known != strings.end())
        return known->second;
    if (!create)
        return nullptr;
    const auto* made = new UniqueString(text);
    return strings[made->str()] = made;
}

} // namespace Zo
