#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Zo {

/// A JSON value. Reading never fails: what is absent reads as null, and what has another type as nothing.
class JSONNode {
public:
    using Array = std::vector<JSONNode>;
    using Members = std::vector<std::pair<std::string, JSONNode>>;

    JSONNode() = default;
    JSONNode(bool value) : m_value(value) {}
    JSONNode(std::int64_t value) : m_value(value) {}
    JSONNode(std::uint64_t value) : m_value(value) {}
    JSONNode(double value) : m_value(value) {}
    JSONNode(std::string value) : m_value(std::move(value)) {}
    JSONNode(const char* value) : m_value(std::string(value)) {}
    JSONNode(Array elements) : m_value(std::move(elements)) {}
    JSONNode(Members members) : m_value(std::move(members)) {}

    /// Nothing for a text that is malformed, or nested deeper than any honest document.
    static std::optional<JSONNode> parse(std::string_view text);
    /// Indented, with exact numbers. Throws for a string that is not UTF-8.
    std::string toText() const;

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    std::optional<bool> asBool() const { return copyOf<bool>(); }
    std::optional<std::string> asString() const { return copyOf<std::string>(); }
    std::optional<double> asDouble() const;
    std::optional<std::int64_t> asInt() const;
    std::optional<std::uint64_t> asUnsigned() const;
    const Array* asArray() const { return std::get_if<Array>(&m_value); }
    const Members* asObject() const { return std::get_if<Members>(&m_value); }

    /// The member of that name, or null when there is none.
    const JSONNode* find(std::string_view key) const;
    const JSONNode& operator[](std::string_view key) const;
    const JSONNode& operator[](std::size_t index) const;

private:
    template <class T>
    std::optional<T> copyOf() const {
        const T* value = std::get_if<T>(&m_value);
        return value ? std::optional(*value) : std::nullopt;
    }

    friend struct JSONConversion;
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array, Members> m_value;
};

} // namespace Zo
