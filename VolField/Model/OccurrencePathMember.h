/// How a model stores the occurrence path of its body: the entities of the path as passive references, with the
/// leaf's client type and qualifier. The host persists paths nowhere else, so the add-in states the form here.
#pragma once

#include "Platform/Host/Component/OccurrencePath.h"
#include "Platform/Host/DataModel/MemberTypes.h"

#include <algorithm>

namespace Zo {

template <>
struct MemberCodec<Comp::OccurrencePath> {
    using Stack = std::vector<PassiveRef<Entity>>;

    static JSONNode save(const Comp::OccurrencePath& value, SaveContext& context) {
        const ObjectPath& path = value.objectPath();
        JSONNode::Members members{{"stack", MemberCodec<Stack>::save(path.stack(), context)},
                                  {"clientType", MemberCodec<std::uint32_t>::save(path.leafClientType(), context)}};
        if (path.isQualifiedAndPoppable())
            members.emplace_back("qualifier", MemberCodec<std::uint64_t>::save(path.leafQualifier(), context));
        return members;
    }

    static void load(Comp::OccurrencePath& value, const JSONNode& stored, LoadContext& context) {
        if (!stored.asObject())
            context.fail("expected an occurrence path");
        Stack stack;
        MemberCodec<Stack>::load(stack, stored["stack"], context);
        // A path through an entity that was deleted before saving names nothing: it is read as the empty path, and
        // the model as one whose body is gone, rather than refusing the whole design.
        if (std::ranges::any_of(stack, [](const PassiveRef<Entity>& entity) { return !entity; })) {
            value = Comp::OccurrencePath();
            return;
        }
        ObjectPath path;
        for (const PassiveRef<Entity>& entity : stack)
            path.push(entity.get());
        std::uint32_t clientType = 0;
        MemberCodec<std::uint32_t>::load(clientType, stored["clientType"], context);
        path.setLeafClientType(clientType);
        if (const JSONNode* qualifier = stored.find("qualifier")) {
            std::uint64_t read = 0;
            MemberCodec<std::uint64_t>::load(read, *qualifier, context);
            path.setLeafQualifier(read);
        }
        value = Comp::OccurrencePath(std::move(path));
    }
};

} // namespace Zo
