/*
 * Cuts UTF-8 text into characters with one shared ICU walk, ForEachChar, and builds each check,
 * count and split on it through a callback.
 */
#include "puzzle/model/LetterText.h"

#include <unicode/utf8.h>

namespace LetterText {
namespace {

template <typename Fn> void ForEachChar(std::string_view text, Fn&& fn) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves i past what it read and sets c negative for ill-formed bytes, so each turn
        // advances and the loop ends.
        U8_NEXT(bytes, i, length, c);
        fn(c, text.substr(start, i - start));
    }
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    bool ok = true;
    ForEachChar(text, [&](UChar32 c, std::string_view) { ok = ok && c >= 0; });
    return ok;
}

bool IsBmpOnly(std::string_view text) {
    bool ok = true;
    ForEachChar(text, [&](UChar32 c, std::string_view) { ok = ok && c >= 0 && c <= 0xFFFF; });
    return ok;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t n = 0;
    // An ill-formed piece has a negative c and so counts one.
    ForEachChar(text, [&](UChar32 c, std::string_view) { n += c > 0xFFFF ? 2 : 1; });
    return n;
}

std::vector<std::string> SplitLetters(std::string_view text) {
    std::vector<std::string> letters;
    letters.reserve(text.size());
    ForEachChar(text, [&](UChar32, std::string_view piece) { letters.emplace_back(piece); });
    return letters;
}

// The views point into the caller's bytes and must not outlive them.
std::vector<std::string_view> SplitLetterViews(std::string_view text) {
    std::vector<std::string_view> letters;
    letters.reserve(text.size());
    ForEachChar(text, [&](UChar32, std::string_view piece) { letters.push_back(piece); });
    return letters;
}

} // namespace LetterText
