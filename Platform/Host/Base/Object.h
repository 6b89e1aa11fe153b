#pragma once

#include "Platform/Host/Base/UniqueString.h"

#include <algorithm>
#include <concepts>
#include <typeinfo>
#include <vector>

namespace Zo {

using InterfaceIds = std::vector<const UniqueString*>;

/// The qualified name of a type, less any unnamed namespace.
const UniqueString* qualifiedName(const std::type_info& type);

/// The id of a class or interface is its qualified name.
template <class T>
const UniqueString* interfaceIdOf() {
    static const UniqueString* const id = qualifiedName(typeid(T));
    return id;
}

/// The root of everything that answers interface queries.
///
/// Queries by id serve modules that know a class only by name. Code that sees the class uses `query<T>`.
class Object {
public:
    virtual ~Object() = default;

    static const UniqueString* interfaceId() { return interfaceIdOf<Object>(); }
    static const InterfaceIds& staticInterfaceIds();

    virtual const UniqueString* getInterfaceId() const { return interfaceId(); }
    /// The part of this object that implements the interface, or null.
    virtual void* queryInterface(const UniqueString* id) { return id == interfaceId() ? this : nullptr; }
    virtual const Object* isSameOrDerivedFrom(const UniqueString* id) const {
        return id == interfaceId() ? this : nullptr;
    }
    /// Appends the ids of the direct bases, or of `all` bases; never the class's own.
    virtual void getInterfaces(InterfaceIds* /*out*/, bool /*all*/) const {}
};

/// The object as a `T`, or null. Takes a pointer or any kind of reference, which may be null.
template <class T, class Pointer>
auto* query(const Pointer& pointer) {
    if constexpr (!std::is_pointer_v<Pointer>)
        return query<T>(pointer.get());
    else if constexpr (std::is_const_v<std::remove_pointer_t<Pointer>>)
        return dynamic_cast<const T*>(pointer);
    else
        return dynamic_cast<T*>(pointer);
}

/// Derives `Self` from `Base` and from `Interfaces`, and answers the queries for all of them.
///
/// An interface is a plain abstract class. One that extends another names it: `using Extends = IOther;`.
template <class Self, std::derived_from<Object> Base, class... Interfaces>
class Implements : public Base, public Interfaces... {
public:
    using Base::Base;

    static const UniqueString* interfaceId() { return interfaceIdOf<Self>(); }
    static const UniqueString* classType() { return interfaceId(); }

    /// The class's own id, then those of all its bases in the order of their declaration.
    static const InterfaceIds& staticInterfaceIds() {
        static const InterfaceIds ids = [] {
            InterfaceIds list = Base::staticInterfaceIds();
            list.insert(list.begin(), interfaceId());
            (appendIds<Interfaces>(list), ...);
            return list;
        }();
        return ids;
    }

    /// `queryInterface` with an id, `getInterfaces` without: the one function that a class registers.
    static void* queryInterfaceOrGetInterfaces(Object* object, const UniqueString* id, InterfaceIds* out, bool all) {
        if (!id) {
            appendBaseIds(out, all);
            return nullptr;
        }
        auto* self = dynamic_cast<Implements*>(object);
        return self ? self->Implements::queryInterface(id) : nullptr;
    }

    const UniqueString* getInterfaceId() const override { return interfaceId(); }

    void* queryInterface(const UniqueString* id) override {
        if (id == interfaceId())
            return static_cast<Self*>(this);
        void* part = Base::queryInterface(id);
        ((part = part ? part : partOf<Interfaces>(this, id)), ...);
        return part;
    }

    const Object* isSameOrDerivedFrom(const UniqueString* id) const override {
        const InterfaceIds& ids = staticInterfaceIds();
        return std::ranges::find(ids, id) != ids.end() ? this : nullptr;
    }

    void getInterfaces(InterfaceIds* out, bool all) const override { appendBaseIds(out, all); }

private:
    static void appendBaseIds(InterfaceIds* out, bool all) {
        if (out && all)
            out->insert(out->end(), staticInterfaceIds().begin() + 1, staticInterfaceIds().end());
        else if (out)
            out->insert(out->end(), {Base::interfaceId(), interfaceIdOf<Interfaces>()...});
    }

    template <class Interface>
    static void appendIds(InterfaceIds& list) {
        list.push_back(interfaceIdOf<Interface>());
        if constexpr (requires { typename Interface::Extends; })
            appendIds<typename Interface::Extends>(list);
    }

    template <class Interface>
    static void* partOf(Interface* part, const UniqueString* id) {
        if (id == interfaceIdOf<Interface>())
            return part;
        if constexpr (requires { typename Interface::Extends; })
            return partOf<typename Interface::Extends>(part, id);
        return nullptr;
    }
};

/// Makes a class known by name for as long as this object lives. Classes use `Zo::Register`.
class InterfaceRegister {
public:
    using Function = void* (*)(Object*, const UniqueString*, InterfaceIds*, bool);

    InterfaceRegister(const std::string& className, Function function);
    InterfaceRegister(const InterfaceRegister&) = delete;
    ~InterfaceRegister();

    /// The query function of the class, or null.
    static Function find(const std::string& className);

private:
    std::string m_className;
};

} // namespace Zo
