/*
 * Keeps a flat list of objects that all work by uuid. Objects enter through the factory, which
 * admits each uuid once, so findObject has at most one match and a delete removes one object.
 * References are looked up in the list first and only then through the external lookup.
 */
#include "Platform/Kernel/Graph/Context.h"

#include "Platform/Kernel/Volumes/OruVolume.h"

#include <algorithm>

namespace orusdk {

std::vector<std::shared_ptr<OruVolume>> Context::get_volumes() const {
    std::vector<std::shared_ptr<OruVolume>> volumes;
    for (const auto& object : m_objects)
        if (auto volume = std::dynamic_pointer_cast<OruVolume>(object))
            volumes.push_back(std::move(volume));
    return volumes;
}

Outcome Context::delete_object(const OruUuid& uuid) {
    if (std::erase_if(m_objects, [&](const auto& object) { return object->get_uuid() == uuid; }) == 0)
        return Outcome::failure("The context holds no object " + uuid.to_string() + ".");
    return {};
}

std::shared_ptr<ObservableReference> Context::find_reference(const OruUuid& uuid) const {
    if (uuid.is_nil())
        return nullptr;
    // An own object that is no ObservableReference does not end the search: the lookup is still
    // asked for the same uuid.
    if (auto own = std::dynamic_pointer_cast<ObservableReference>(findObject(uuid)))
        return own;
    return m_lookup ? m_lookup(uuid) : nullptr;
}

std::shared_ptr<OruSdkObject> Context::findObject(const OruUuid& uuid) const {
    const auto found = std::ranges::find(m_objects, uuid, [](const auto& object) { return object->get_uuid(); });
    return found == m_objects.end() ? nullptr : *found;
}

Outcome OruSdkObjectFactory::register_instance(Context* context, std::shared_ptr<OruSdkObject> object) {
    if (!context || !object)
        return Outcome::failure("There is no context or no object to register.");
    // An object belongs to the context it was made with and cannot be moved into another by
    // registering it there.
    if (object->get_context() != context)
        return Outcome::failure("The object was made for another context.");
    if (context->findObject(object->get_uuid()))
        return Outcome::failure("The context already holds an object " + object->get_uuid().to_string() + ".");
    context->m_objects.push_back(std::move(object));
    return {};
}

} // namespace orusdk
