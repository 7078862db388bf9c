#include "puzzle/model/CultureCase.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

std::string CultureUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            out.append(text.substr(start, i - start));
            continue;
        }
        // Plain ASCII needs no locale lookup except for 'i', which some cultures map to a dotted capital.
        if (c < 0x80 && c != 'i') {
            out.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
            continue;
        }
        if (!u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_UPPERCASED)) {
            out.append(text.substr(start, i - start));
            continue;
        }
        icu::UnicodeString one(c);
        one.toUpper(icu::Locale::getDefault());
        if (one.countChar32() != 1) {
            out.append(text.substr(start, i - start));
            continue;
        }
        one.toUTF8String(out);
    }
    return out;
}
