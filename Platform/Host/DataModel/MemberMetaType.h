#pragma once

#include "Platform/Host/Base/JSONNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zo {

class Entity;

/// What writing a member may ask of the file being written.
class SaveContext {
public:
    virtual ~SaveContext() = default;
    /// The stored form of a reference; the target of a strong one is saved too.
    virtual JSONNode reference(const Entity* target, bool strong) = 0;
    /// The stored form of a byte member, which is written as an entry of its own.
    virtual JSONNode bytes(const std::vector<std::uint8_t>& bytes) = 0;
    /// The same for bytes made while saving, such as a member's packed form, which the file keeps until it is written.
    virtual JSONNode bytes(std::vector<std::uint8_t>&& made) = 0;
};

/// What reading a member may ask of the file being read. Failures throw through `fail`.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The entity that a stored reference names; null for a null reference.
    virtual Entity* reference(const JSONNode& stored) = 0;
    virtual void bytes(const JSONNode& stored, std::vector<std::uint8_t>& bytes) = 0;
    /// Refuses the file, naming the member being read and the cause.
    [[noreturn]] virtual void fail(const std::string& cause) = 0;
};

/// A value that undo keeps of a member.
using CapturedValue = std::shared_ptr<const void>;

/// The type of a member: how it is stored in a file and how undo keeps and restores it.
/// One object serves every member of its C++ type (see `memberMetaTypeOf`).
class MemberMetaType {
public:
    virtual ~MemberMetaType() = default;

    virtual JSONNode save(const void* field, SaveContext& context) const = 0;
    virtual void load(void* field, const JSONNode& stored, LoadContext& context) const = 0;

    virtual CapturedValue capture(const void* field) const = 0;
    virtual bool equals(const void* field, const void* captured) const = 0;
    virtual void restore(void* field, const void* captured) const = 0;
};

} // namespace Zo
