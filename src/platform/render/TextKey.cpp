/*
 * Flattens a text and its style into one lookup string; the family form first neutralises the
 * pixel size and what scales with it, then takes the same path.
 */
#include "platform/render/TextKey.h"

#include <cstdio>

std::string TextKey(const std::string& utf8, const TextStyle& st) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "|%d|%08x|%d|%d|%d|%.2f|%d|%.4f|", st.pixelSize,
                  (st.color.R8() << 24) | (st.color.G8() << 16) | (st.color.B8() << 8) | st.color.A8(),
                  int(st.alignment), st.wrap, st.richText, st.lineSpacing, st.boxWidth, st.pixelsPerUnit);
    return st.font + buf + st.language + "|" + utf8;
}

std::string TextFamilyKey(const std::string& utf8, const TextStyle& st) {
    TextStyle unsized = st;
    unsized.pixelSize = 0;
    // Boxed and unboxed texts stay in separate families: 300 becomes 1, 0 stays 0.
    unsized.boxWidth = unsized.boxWidth > 0 ? 1 : 0;
    unsized.pixelsPerUnit = 0;
    return TextKey(utf8, unsized);
}
