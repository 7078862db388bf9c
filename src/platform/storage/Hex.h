#pragma once
#include <cstddef>
#include <string>

// Lower-case hexadecimal text of a byte string (digests and check values).
inline std::string ToHex(const unsigned char* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}
