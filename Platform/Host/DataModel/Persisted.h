#pragma once

#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/DataModel/MemberSet.h"
#include "Platform/Host/DataModel/MemberTypes.h"
#include "Platform/Host/DataModel/MetaType.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace Zo {

/// What a persisted class says of itself. Stored in designs: changing the GUID orphans every saved entity of the
/// class, and a version may only grow.
struct TypeInfo {
    /// The qualified class name; its last part names the member set and, with "MetaType", the meta type.
    std::string_view name;
    /// Upper-case, 36 characters with hyphens.
    std::string_view guid;
    /// The newest schema version; 0 for a class that never changed.
    unsigned version = 0;
    /// A class without instances of its own, even if C++ could make some.
    bool isAbstract = false;
    /// The add-in that owns the class, unless the class names it through a static `addInIdentifier()`.
    std::string_view addIn = "Zo";
};

namespace Detail {
std::string shortName(std::string_view qualifiedName);
std::string upperCase(std::string_view text);
} // namespace Detail

/// The one meta type of a persisted class.
template <class Self>
class MetaTypeOf final : public EntityMetaType {
public:
    static constexpr bool kAbstract = std::is_abstract_v<Self> || Self::kType.isAbstract;

    MetaTypeOf()
        : EntityMetaType(addInOfSelf(), Self::s_metaTypeId(), Detail::shortName(Self::kType.name) + "MetaType",
                         Self::kType.version, Self::BaseClass::s_metaTypeId(),
                         kAbstract ? EType::Abstract : EType::Concrete) {
        // The name is stored in files as the member set's, the interface id comes from the compiler: they must agree.
        if (Self::interfaceId()->str() != Self::kType.name)
            bugAlertInternal("kType.name is the qualified class name", "Zo::MetaTypeOf");
    }

    StrongRef<Entity> create(Segment* segment, EntityId id) const override {
        if constexpr (kAbstract)
            return nullptr;
        else
            return StrongRef<Entity>(new Self(segment, id));
    }

protected:
    void initializeMemberSet(const Entity& entity, unsigned version, MemberSet* set) const override {
        set->initialize(entity, Detail::shortName(Self::kType.name));
        if constexpr (kDeclaresTable)
            const_cast<Self&>(static_cast<const Self&>(entity)).initializeMemberSet(version, set);
    }

private:
    // A class that declares no table of its own adds no members: a base's table is that base's level.
    static constexpr bool declaresTable() {
        if constexpr (requires { &Self::initializeMemberSet; })
            return std::is_same_v<decltype(&Self::initializeMemberSet), void (Self::*)(unsigned, MemberSet*)>;
        else
            return false;
    }
    static constexpr bool kDeclaresTable = declaresTable();

    static std::string addInOfSelf() {
        if constexpr (requires { Self::addInIdentifier(); })
            return Self::addInIdentifier();
        else
            return std::string(Self::kType.addIn);
    }
};

/// Derives a persisted class `Self` from `Base` and `Interfaces`, answering interface queries for all of them.
///
/// The class gives `static constexpr TypeInfo kType`, inherits the constructors (`using Persisted::Persisted;`, which
/// brings the one that reading a file uses), and lists its members in a public
/// `void initializeMemberSet(unsigned version, Zo::MemberSet* set)` with one `addMember` call each, for the
/// layout of `version`. Versions it does not know add nothing, and members missing from an older file keep the
/// values that the constructor gave them.
template <class Self, std::derived_from<Entity> Base, class... Interfaces>
class Persisted : public Implements<Self, Base, Interfaces...> {
public:
    using BaseClass = Base;
    using TypeInfo = Zo::TypeInfo;
    using Implements<Self, Base, Interfaces...>::Implements;

    static const UniqueString* s_metaTypeId() {
        static const UniqueString* const id = UniqueString::find(Detail::upperCase(Self::kType.guid));
        return id;
    }
    static EntityMetaType* s_metaType() {
        static MetaTypeOf<Self> type;
        return &type;
    }
    EntityMetaType* onMetaType() const override { return s_metaType(); }

    Entity* queryMTInterface(const MetaType* metaType) override {
        return metaType == s_metaType() ? this : Base::queryMTInterface(metaType);
    }

    /// The current member set of this level.
    MemberSet* memberSet() const { return s_metaType()->memberSet(*this); }

    /// The schema version at which this level was read.
    unsigned version() const { return this->migratingVersion(s_metaType()); }
    void version(unsigned version) { this->migratingVersion(s_metaType(), version); }

    /// A class that upgrades its values overrides this, and calls it first.
    void onPostMigrate() override {
        Base::onPostMigrate();
        if (version() < s_metaType()->version())
            version(s_metaType()->version());
    }
};

} // namespace Zo
