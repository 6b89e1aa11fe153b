/// The identity of a kernel object or of a reference to outside geometry.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orusdk {

class OruUuid {
public:
    /// The nil uuid.
    OruUuid() = default;

    /// Parses hexadecimal digits in groups of 8, 4, 4, 4 and 12; any other text gives the nil uuid.
    static OruUuid from_string(std::string_view text);
    static OruUuid generate();
    static std::uint64_t hash(const OruUuid& uuid);

    std::string to_string() const;
    bool is_nil() const { return *this == OruUuid(); }

    auto operator<=>(const OruUuid&) const = default;

private:
    std::array<std::uint64_t, 2> m_halves{};
};

} // namespace orusdk

template <>
struct std::hash<orusdk::OruUuid> {
    std::size_t operator()(const orusdk::OruUuid& uuid) const { return orusdk::OruUuid::hash(uuid); }
};
