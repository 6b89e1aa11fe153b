/*
 * Converts between UTF-8 and wide text one code point at a time, with one template for both
 * directions.
 */
#include "Platform/Host/Base/Text.h"

#include <boost/locale/utf.hpp>

#include <iterator>

namespace Zo {
namespace {

template <class To, class From>
std::basic_string<To> recode(std::basic_string_view<From> text) {
    namespace utf = boost::locale::utf;
    constexpr utf::code_point kReplacement = 0xFFFD;

    std::basic_string<To> result;
    for (auto next = text.begin(); next != text.end();) {
        // Moves next past what it read, even when that is malformed, so the loop ends. Its error
        // results are not valid code points and so become the replacement.
        const utf::code_point code = utf::utf_traits<From>::decode(next, text.end());
        utf::utf_traits<To>::encode(utf::is_valid_codepoint(code) ? code : kReplacement, std::back_inserter(result));
    }
    return result;
}

} // namespace

std::wstring ToIString(std::string_view utf8) {
    return recode<wchar_t>(utf8);
}

std::string toUtf8(std::wstring_view text) {
    return recode<char>(text);
}

} // namespace Zo
