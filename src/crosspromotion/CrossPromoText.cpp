/*
 * Turns raw catalogue text into values the promotion code can use and refuses text that does not
 * fit. App names are checked before they join the promotion lists, and one helper encodes a name
 * for use in an address; links, colours and shown texts each have a reader of their own. The
 * functions keep no state: results go back by value, and only the list reader also writes into a
 * map its caller prepared.
 */
#include "crosspromotion/CrossPromoText.h"

#include "platform/device/Device.h"

namespace NewCrossPromotion {

namespace {

std::string_view TrimSpace(std::string_view s) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A store link the platform would open: https or a store scheme, nothing a shell or a mail
// client would take, no spaces or control characters hiding in it.
bool IsStoreLink(const std::string& link) {
    if (!Device::IsOpenableURL(link) || link.rfind("mailto:", 0) == 0) return false;
    for (unsigned char c : link)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace

bool IsSafeAppName(std::string_view name) {
    if (name.find('/') != name.npos || name.find('\\') != name.npos || name.find("..") != name.npos)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::string PercentEncode(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are read as unsigned so that those above 0x7F still give a table index of 0 to 15:
    // "é", stored as C3 A9, becomes %C3%A9.
    for (unsigned char c : segment) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

PromoListResult ParsePromoList(std::string_view text, const std::string& myAppName, CrossAppDic& dic) {
    PromoListResult result;
    CrossPromoType current = CrossPromoType::none;
    size_t lineNo = 0, start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == text.npos ? text.npos : end - start);
        ++lineNo;
        if (line.find('-') != line.npos) {
            auto kind = CrossPromoTypeFromName(TrimSpace(line.substr(1)));
            if (!kind) return {false, lineNo, std::move(result.skippedUnsafe)};
            // A header's kind takes effect only if the caller put it in the map; otherwise the
            // current kind stays as it was. So "-none" passes the name lookup yet changes nothing.
            if (dic.count(*kind)) current = *kind;
        } else if (current == CrossPromoType::none) {
            return {false, lineNo, std::move(result.skippedUnsafe)};
        } else if (line != myAppName) {
            if (IsSafeAppName(line))
                dic[current].emplace_back(line);
            else
                result.skippedUnsafe.emplace_back(line);
        }
        // Tested after the line has been handled, so a last line without a newline is still read.
        if (end == text.npos) break;
        start = end + 1;
    }
    return result;
}

std::optional<std::pair<std::string, std::string>> ReadAppLink(std::string_view text) {
    size_t lf = text.find('\n');
    // Exactly one newline is accepted, so a further one after the second link also gives nothing.
    if (lf == text.npos || text.find('\n', lf + 1) != text.npos) return std::nullopt;
    std::string android(text.substr(0, lf)), ios(text.substr(lf + 1));
    if (!IsStoreLink(android) || !IsStoreLink(ios)) return std::nullopt;
    return std::make_pair(std::move(android), std::move(ios));
}

std::string CapText(std::string_view text, size_t maxCodePoints) {
    static constexpr std::string_view kEllipsis = "\u2026";
    // A code point starts at every byte that is not a continuation byte (10xxxxxx).
    auto starts = [](unsigned char c) { return (c & 0xC0) != 0x80; };
    size_t count = 0, keep = 0; // `keep`: where the code point that would still fit with an ellipsis ends
    for (size_t i = 0; i < text.size(); ++i) {
        if (!starts(static_cast<unsigned char>(text[i]))) continue;
        // With a limit of 3, "abcd" sets `keep` to 2 when c starts; d is the fourth code point, so
        // the result is "ab" plus the ellipsis, three in all. A text of exactly 3 comes back
        // whole.
        if (count + 1 == maxCodePoints) keep = i;
        if (++count > maxCodePoints) {
            // Even a lone ellipsis would exceed a limit of 0.
            if (maxCodePoints == 0) return "";
            return std::string(text.substr(0, keep)) + std::string(kEllipsis);
        }
    }
    return std::string(text);
}

std::optional<Color> ReadPlayColor(std::string_view code) {
    size_t n = code.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    int digits[8];
    for (size_t i = 0; i < n; ++i)
        if ((digits[i] = HexDigit(code[i])) < 0) return std::nullopt;
    auto channel = [&](size_t i) -> uint8_t {
        // One digit stands for two equal ones: F is 15 * 17 = 255 and 8 is 136, so F80 reads the
        // same as FF8800.
        if (n <= 4) return static_cast<uint8_t>(digits[i] * 17);
        return static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    };
    bool alpha = n == 4 || n == 8;
    return Color::RGBA8(channel(0), channel(1), channel(2), alpha ? channel(3) : 255);
}

} // namespace NewCrossPromotion
