#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nettle/sha2.h>

// SHA-256 (and HMAC-SHA-256) as lower-case hex, on nettle: the store's check values and the content
// check's note need nothing more, and nettle loads and starts at once where libcrypto reads its
// configuration on first use.
class Sha256 {
public:
    // A digest of nothing yet.
    Sha256();

    // Adds bytes to the digest.
    void Add(std::string_view bytes);

    // The digest of everything added, as 64 hex digits; the object starts again from nothing.
    std::string FinishHex();

    // The digest of text, as 64 hex digits.
    static std::string Hex(std::string_view text);

    // HMAC-SHA-256 of message under key, as 64 hex digits.
    static std::string HmacHex(std::string_view key, std::string_view message);

    // True when a and b are equal, in a time that does not depend on where they differ.
    static bool SameCheck(std::string_view a, std::string_view b);

private:
    sha256_ctx ctx_;
};
