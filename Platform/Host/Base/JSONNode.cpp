/*
 * Parses JSON text into a tree of nodes, writes it back and reads values out of it. The library
 * does the parsing and printing, while a converter walks the tree recursively in both directions.
 * Nesting is limited on the way in, and lookups that find nothing return a shared node rather than
 * fail.
 */
#include "Platform/Host/Base/JSONNode.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Zo {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kDeepestNesting = 200;
// Lookups return references, so a miss needs a node that outlives the call.
const JSONNode kAbsent;

struct NestedTooDeep {};

} // namespace

struct JSONConversion {
    static JSONNode from(const Json& json, int depth) {
        // The outermost value has depth 0, so depth 200 still passes and 201 throws.
        if (depth > kDeepestNesting)
            throw NestedTooDeep();
        switch (json.type()) {
        case Json::value_t::boolean: return json.get<bool>();
        case Json::value_t::number_integer: return json.get<std::int64_t>();
        // The parser stores integers without a minus sign as unsigned, which is why the integer
        // readers below look at both kinds.
        case Json::value_t::number_unsigned: return json.get<std::uint64_t>();
        case Json::value_t::number_float: return json.get<double>();
        case Json::value_t::string: return json.get<std::string>();
        case Json::value_t::array: {
            JSONNode::Array elements;
            for (const Json& element : json)
                elements.push_back(from(element, depth + 1));
            return elements;
        }
        case Json::value_t::object: {
            JSONNode::Members members;
            for (const auto& [key, value] : json.items())
                members.emplace_back(key, from(value, depth + 1));
            return members;
        }
        // JSON null ends here and becomes a default node.
        default: return {};
        }
    }

    static Json to(const JSONNode& node) { return std::visit(JSONConversion(), node.m_value); }

    Json operator()(std::monostate) const { return nullptr; }
    // The overloads for null, arrays and members are exact matches that are not templates, so they
    // win over this one and only scalars reach it.
    Json operator()(const auto& scalar) const { return scalar; }
    Json operator()(const JSONNode::Array& elements) const {
        // Created as an array explicitly, so that an empty one is written as [] and not as null.
        Json json = Json::array();
        for (const JSONNode& element : elements)
            json.push_back(to(element));
        return json;
    }
    Json operator()(const JSONNode::Members& members) const {
        Json json = Json::object();
        for (const auto& [key, value] : members)
            json[key] = to(value);
        return json;
    }
};

std::optional<JSONNode> JSONNode::parse(std::string_view text) {
    // Checked while parsing too: the library copies members recursively as an ordered object grows.
    const auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
        return depth <= kDeepestNesting ? true : throw NestedTooDeep();
    };
    try {
        // Malformed text and excessive nesting both end as nullopt; the caller cannot tell them
        // apart.
        return JSONConversion::from(Json::parse(text, limitDepth), 0);
    } catch (const Json::exception&) {
    } catch (const NestedTooDeep&) {
    }
    return std::nullopt;
}

std::string JSONNode::toText() const {
    return JSONConversion::to(*this).dump(1);
}

std::optional<double> JSONNode::asDouble() const {
    // Integers beyond 2^53 in size may be rounded by the conversion.
    if (const auto value = copyOf<std::int64_t>())
        return static_cast<double>(*value);
    if (const auto value = copyOf<std::uint64_t>())
        return static_cast<double>(*value);
    return copyOf<double>();
}

std::optional<std::int64_t> JSONNode::asInt() const {
    // A parsed 5 is held as unsigned and fits, so it is returned here. A value above the signed
    // maximum fails the range test instead of wrapping to a negative number.
    if (const auto value = copyOf<std::uint64_t>(); value && std::in_range<std::int64_t>(*value))
        return *value;
    return copyOf<std::int64_t>();
}

std::optional<std::uint64_t> JSONNode::asUnsigned() const {
    // The sign test keeps -1 from turning into a huge unsigned value.
    if (const auto value = copyOf<std::int64_t>(); value && *value >= 0)
        return *value;
    return copyOf<std::uint64_t>();
}

// Searches in order and returns the first match. The pointer leads into this node, so it lasts
// only while the members stay unchanged. Unlike operator[], a null result tells a missing member
// from one that is present.
const JSONNode* JSONNode::find(std::string_view key) const {
    if (const Members* members = asObject())
        for (const auto& [name, value] : *members)
            if (name == key)
                return &value;
    return nullptr;
}

const JSONNode& JSONNode::operator[](std::string_view key) const {
    const JSONNode* member = find(key);
    return member ? *member : kAbsent;
}

const JSONNode& JSONNode::operator[](std::size_t index) const {
    const Array* elements = asArray();
    // An index equal to the size is already absent, as is any index on a node that is not an
    // array.
    return elements && index < elements->size() ? (*elements)[index] : kAbsent;
}

} // namespace Zo
