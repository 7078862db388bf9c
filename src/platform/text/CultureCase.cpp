#include "platform/text/CultureCase.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace {

// ICU spells locale ids with '_' ("tr_TR"); cultures often come with '-'.
std::string IcuLocale(std::string_view culture) {
    std::string id(culture);
    for (char& ch : id)
        if (ch == '-') ch = '_';
    return id;
}

bool IsTurkic(const std::string& locale) { return locale.rfind("tr", 0) == 0 || locale.rfind("az", 0) == 0; }

char32_t UpperWithLocale(char32_t c, const std::string& locale) {
    if (c > 0x10FFFF || U_IS_SURROGATE(c)) return c;
    if (c < 0x80) {
        // ASCII needs no table, except 'i', which the Turkic cultures capitalise as İ.
        if (c < U'a' || c > U'z') return c;
        if (c != U'i' || !IsTurkic(locale)) return c - 32;
    }
    // Letters without case (Hangul, kana, Han) skip the locale lookup.
    if (!u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CHANGES_WHEN_UPPERCASED)) return c;
    UChar src[2];
    int32_t srcLen = 0;
    U16_APPEND_UNSAFE(src, srcLen, c);
    UChar dest[8];
    UErrorCode status = U_ZERO_ERROR;
    int32_t destLen = u_strToUpper(dest, 8, src, srcLen, locale.c_str(), &status);
    if (U_FAILURE(status) || destLen <= 0 || destLen != srcLen) return c;
    UChar32 upper;
    int32_t i = 0;
    U16_NEXT(dest, i, destLen, upper);
    // More than one character in the same width (a pair of BMP letters for a supplementary one): keep.
    return i == destLen ? static_cast<char32_t>(upper) : c;
}

} // namespace

char32_t CultureCase::ToUpper(char32_t c, std::string_view culture) {
    return UpperWithLocale(c, IcuLocale(culture));
}

std::u16string CultureCase::ToUpper(std::u16string_view text, std::string_view culture) {
    const std::string locale = IcuLocale(culture);
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U16_NEXT(s, i, length, c);
        char32_t upper = UpperWithLocale(static_cast<char32_t>(c), locale);
        if (U_IS_BMP(upper)) {
            out.push_back(static_cast<char16_t>(upper));
        } else {
            out.push_back(static_cast<char16_t>(U16_LEAD(upper)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(upper)));
        }
    }
    return out;
}

std::string CultureCase::ToUpperUtf8(std::string_view text, std::string_view culture) {
    const std::string locale = IcuLocale(culture);
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        int32_t at = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) {
            out.append(text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(i - at)));
            continue;
        }
        char32_t upper = UpperWithLocale(static_cast<char32_t>(c), locale);
        uint8_t bytes[U8_MAX_LENGTH];
        int32_t n = 0;
        U8_APPEND_UNSAFE(bytes, n, upper);
        out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    }
    return out;
}

bool CultureCase::UpperInEveryCulture(std::string_view text) {
    // UpperWithLocale returns a character without this property (ASCII a-z all have it) before it looks
    // at the culture at all.
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c >= 0 && u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_UPPERCASED)) return false;
    }
    return true;
}
