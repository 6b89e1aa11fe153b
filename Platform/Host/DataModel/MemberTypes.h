/*
 * Converts C++ values to stored JSON and back, and puts that conversion behind the run-time
 * `MemberMetaType` interface. The codec for a type is chosen at compile time, and containers call
 * the codec of their element, so nested types resolve recursively. `addMember` registers a field's
 * address together with the shared meta type for its C++ type; from then on the field is reached
 * through untyped pointers that are cast back to that type. Bad input is reported through
 * `LoadContext::fail`, which throws, so a container may be left partly filled.
 */
#pragma once

#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/DataModel/MemberMetaType.h"
#include "Platform/Host/DataModel/MemberSet.h"
#include "Platform/Host/DataModel/PassiveRef.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

/// The member types, and `addMember`, which registers a member of any of them:
/// bool, integers, floating point, enumerations, std::string, std::wstring, strong and passive references,
/// byte vectors (stored in bulk), and std::vector, std::array, std::map and std::unordered_map of these.
namespace Zo {

/// How one C++ type is stored. Each container kind is one template over its element's codec.
template <class T>
struct MemberCodec;

// Only the signatures are checked. A vector of an unsupported type still satisfies the concept and
// fails to compile later, when the body that calls its element's codec is instantiated.
template <class T>
concept Persistable = requires(const T& value, T& target, SaveContext& save, LoadContext& load,
                               const JSONNode& stored) {
    { MemberCodec<T>::save(value, save) } -> std::same_as<JSONNode>;
    MemberCodec<T>::load(target, stored, load);
};

template <class T>
requires std::is_arithmetic_v<T> || std::is_enum_v<T>
struct MemberCodec<T> {
    // The order of the branches matters: `bool` counts as an unsigned arithmetic type, so it must
    // be tested before the integers or it would be stored as a number.
    static JSONNode save(T value, SaveContext& context) {
        // Enumerations are stored by number, so renumbering the enumerators changes what existing
        // files mean.
        if constexpr (std::is_enum_v<T>)
            return MemberCodec<std::underlying_type_t<T>>::save(static_cast<std::underlying_type_t<T>>(value), context);
        else if constexpr (std::is_same_v<T, bool>)
            return JSONNode(value);
        else if constexpr (std::is_floating_point_v<T>)
            // JSON has no infinities: they are stored as text.
            return std::isfinite(value) ? JSONNode(static_cast<double>(value))
                                        : JSONNode(std::isnan(value) ? "nan"
                                                   : value > 0       ? "inf"
                                                                     : "-inf");
        else if constexpr (std::is_signed_v<T>)
            return JSONNode(static_cast<std::int64_t>(value));
        else
            return JSONNode(static_cast<std::uint64_t>(value));
    }

    static void load(T& value, const JSONNode& stored, LoadContext& context) {
        if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            MemberCodec<std::underlying_type_t<T>>::load(raw, stored, context);
            // Each number that fits the underlying type is accepted, whether or not an enumerator
            // has that value.
            value = static_cast<T>(raw);
        } else if constexpr (std::is_same_v<T, bool>) {
            const auto read = stored.asBool();
            // `fail` throws; the `false` after the comma only gives the expression its type.
            value = read ? *read : (context.fail("expected true or false"), false);
        } else if constexpr (std::is_floating_point_v<T>) {
            value = static_cast<T>(readFloat(stored, context));
        } else if constexpr (std::is_signed_v<T>) {
            const auto read = stored.asInt();
            // The range check comes before the cast: for a `std::int8_t`, 100 passes and 300 is
            // refused, where the cast alone would turn it into 44.
            if (!read || !std::in_range<T>(*read))
                context.fail("expected an integer that fits");
            value = static_cast<T>(*read);
        } else {
            const auto read = stored.asUnsigned();
            // A `std::uint8_t` takes 255 and refuses 256, which the cast alone would turn into 0.
            if (!read || !std::in_range<T>(*read))
                context.fail("expected an unsigned integer that fits");
            value = static_cast<T>(*read);
        }
    }

private:
    // Tries a plain number first, then the three texts that `save` writes for values that are not
    // finite.
    static double readFloat(const JSONNode& stored, LoadContext& context) {
        if (const auto number = stored.asDouble())
            return *number;
        const auto text = stored.asString();
        // An empty result equals none of the texts, so a node that is neither number nor string
        // falls through to the failure.
        if (text == "nan")
            return NAN;
        if (text == "inf" || text == "-inf")
            return *text == "inf" ? INFINITY : -INFINITY;
        context.fail("expected a number");
        return NAN; // not reached: failing throws
    }
};

template <>
struct MemberCodec<std::string> {
    static JSONNode save(const std::string& value, SaveContext&) { return JSONNode(value); }
    static void load(std::string& value, const JSONNode& stored, LoadContext& context) {
        auto read = stored.asString();
        value = read ? std::move(*read) : (context.fail("expected a string"), std::string());
    }
};

template <>
struct MemberCodec<std::wstring> {
    // Goes through UTF-8, so that a wide string is a JSON string just as a narrow one is.
    static JSONNode save(const std::wstring& value, SaveContext&) { return JSONNode(toUtf8(value)); }
    static void load(std::wstring& value, const JSONNode& stored, LoadContext& context) {
        const auto read = stored.asString();
        value = read ? ToIString(*read) : (context.fail("expected a string"), std::wstring());
    }
};

/// Reference members store the target's entity id. The target of a strong one is saved with its owner.
template <class Reference, bool kStrong>
struct ReferenceCodec {
    using Target = std::remove_pointer_t<decltype(std::declval<Reference>().get())>;

    // The strength of the reference matters only when saving; `load` treats both kinds alike.
    static JSONNode save(const Reference& value, SaveContext& context) {
        return context.reference(value.get(), kStrong);
    }
    static void load(Reference& value, const JSONNode& stored, LoadContext& context) {
        Entity* target = context.reference(stored);
        auto* typed = dynamic_cast<Target*>(target);
        // The cast gives null both for a null reference and for a target of the wrong class. Only
        // the second is an error; a null reference loads as an empty one.
        if (target && !typed)
            context.fail("a reference to an entity of another type");
        value = Reference(typed);
    }
};

template <class T>
struct MemberCodec<StrongRef<T>> : ReferenceCodec<StrongRef<T>, true> {};
template <class T>
struct MemberCodec<PassiveRef<T>> : ReferenceCodec<PassiveRef<T>, false> {};

/// Bytes are written and read in bulk, as an entry of their own.
template <>
struct MemberCodec<std::vector<std::uint8_t>> {
    // The constant reference selects the overload for an existing byte member, not the one that
    // takes over bytes made while saving.
    static JSONNode save(const std::vector<std::uint8_t>& value, SaveContext& context) { return context.bytes(value); }
    static void load(std::vector<std::uint8_t>& value, const JSONNode& stored, LoadContext& context) {
        context.bytes(stored, value);
    }
};

/// Sequences are JSON arrays; a fixed array must have its exact size.
template <class Container, class Element>
struct SequenceCodec {
    // Elements keep their order, and each is stored in its own codec's form, so a vector of
    // vectors becomes an array of arrays.
    static JSONNode save(const Container& value, SaveContext& context) {
        JSONNode::Array elements;
        elements.reserve(value.size());
        for (const Element& element : value)
            elements.push_back(MemberCodec<Element>::save(element, context));
        return elements;
    }

    static void load(Container& value, const JSONNode& stored, LoadContext& context) {
        const JSONNode::Array* elements = stored.asArray();
        if (!elements)
            context.fail("expected an array");
        // A container that can grow is rebuilt from the file, while a fixed array is overwritten
        // in place. Loading [7, 8] into a vector of five elements leaves two.
        if constexpr (requires { value.push_back(std::declval<Element>()); }) {
            value.clear();
            // Each element is made by default and then loaded where it lies, so the element type
            // must be default constructible.
            for (const JSONNode& element : *elements)
                MemberCodec<Element>::load(value.emplace_back(), element, context);
        } else {
            // The size is checked before an element is written, so a mismatch leaves the array as
            // it was. A `std::array<int, 3>` takes [1, 2, 3] and refuses [1, 2].
            if (elements->size() != value.size())
                context.fail("expected an array of " + std::to_string(value.size()) + " elements");
            for (std::size_t i = 0; i < value.size(); ++i)
                MemberCodec<Element>::load(value[i], (*elements)[i], context);
        }
    }
};

// The constraint leaves byte vectors to the bulk codec above.
template <class T>
requires(!std::is_same_v<T, std::uint8_t>) struct MemberCodec<std::vector<T>> : SequenceCodec<std::vector<T>, T> {
};
template <class T, std::size_t N>
struct MemberCodec<std::array<T, N>> : SequenceCodec<std::array<T, N>, T> {};

/// Maps are arrays of [key, value] pairs, in the map's order. Of pairs with equal keys, the first is kept.
template <class Map>
struct MapCodec {
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;

    static JSONNode save(const Map& value, SaveContext& context) {
        // In key order, so that a hash map saves the same bytes on every run.
        std::vector<const typename Map::value_type*> ordered;
        // Sorting pointers avoids copying keys and values. They stay valid because the map does
        // not change during the save.
        ordered.reserve(value.size());
        for (const auto& pair : value)
            ordered.push_back(&pair);
        // The keys must be ordered by `<`, even those of a hash map. A hash map that iterates as
        // 3, 1, 2 is written with its keys as 1, 2, 3.
        std::ranges::sort(ordered, {}, [](const auto* pair) -> const Key& { return pair->first; });
        JSONNode::Array pairs;
        pairs.reserve(value.size());
        for (const auto* pair : ordered)
            pairs.push_back(JSONNode::Array{MemberCodec<Key>::save(pair->first, context),
                                            MemberCodec<Value>::save(pair->second, context)});
        return pairs;
    }

    static void load(Map& value, const JSONNode& stored, LoadContext& context) {
        const JSONNode::Array* pairs = stored.asArray();
        if (!pairs)
            context.fail("expected an array of pairs");
        value.clear();
        for (const JSONNode& pair : *pairs) {
            // The shape is checked before `pair[0]` and `pair[1]` are read; both an empty array
            // and one of three elements are refused.
            if (!pair.asArray() || pair.asArray()->size() != 2)
                context.fail("expected a pair of key and value");
            // Fresh objects for each pair let nothing carry over from the last one, and require
            // key and value types that are default constructible.
            Key key{};
            Value element{};
            MemberCodec<Key>::load(key, pair[0], context);
            MemberCodec<Value>::load(element, pair[1], context);
            // `emplace` leaves an existing key alone: [[1, 5], [1, 9]] loads as 1 with 5, where
            // assigning through `operator[]` would end with 9.
            value.emplace(std::move(key), std::move(element));
        }
    }
};

template <class K, class V>
struct MemberCodec<std::map<K, V>> : MapCodec<std::map<K, V>> {};
template <class K, class V>
struct MemberCodec<std::unordered_map<K, V>> : MapCodec<std::unordered_map<K, V>> {};

/// The member type of any persistable C++ type: undo keeps a copy of the value.
template <Persistable T>
class CodecMemberMetaType final : public MemberMetaType {
public:
    // The cast is unchecked here and in the methods below: `field` must be the address of a `T`,
    // and `captured` must come from `capture` of this same type.
    JSONNode save(const void* field, SaveContext& context) const override {
        return MemberCodec<T>::save(*static_cast<const T*>(field), context);
    }
    void load(void* field, const JSONNode& stored, LoadContext& context) const override {
        MemberCodec<T>::load(*static_cast<T*>(field), stored, context);
    }
    // The copy is independent of the field, so later edits do not reach it. For a list of strong
    // references it also holds the targets, which keeps a removed child alive for undo.
    CapturedValue capture(const void* field) const override {
        return std::make_shared<const T>(*static_cast<const T*>(field));
    }
    // Compares by value with the type's own `==`. A floating-point member holding NaN is therefore
    // never equal to its captured value, even when nothing wrote to it.
    bool equals(const void* field, const void* captured) const override {
        return *static_cast<const T*>(field) == *static_cast<const T*>(captured);
    }
    // Copies rather than moves, so that one captured value can be restored more than once.
    void restore(void* field, const void* captured) const override {
        *static_cast<T*>(field) = *static_cast<const T*>(captured);
    }
};

template <Persistable T>
const MemberMetaType* memberMetaTypeOf() {
    // One object per type, made on first use in a way that is safe across threads. It has no state
    // and outlives the call, so a `Member` can keep a bare pointer to it without owning it.
    static const CodecMemberMetaType<T> type;
    return &type;
}

/// Registers `field`, a member of the entity whose member set is being built, under its persisted `name`.
template <Persistable T>
void addMember(MemberSet* set, std::string name, T& field) {
    // `T` is deduced from the field, so the meta type fits the address. Changing the field's C++
    // type therefore also changes its stored form and what `load` accepts.
    set->addNewMember(std::move(name), &field, memberMetaTypeOf<T>());
}

} // namespace Zo
