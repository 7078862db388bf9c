/*
 * Computes SHA-256 digests and HMACs through Nettle and returns them as hex text. A digest takes
 * its input over as many Add calls as needed and ends with FinishHex. Hex does both for a single
 * text.
 */
#include "platform/storage/Sha256.h"

#include <nettle/hmac.h>
#include <nettle/memops.h>

#include "platform/storage/Hex.h"

namespace {
const uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }
} // namespace

Sha256::Sha256() { sha256_init(&ctx_); }

void Sha256::Add(std::string_view bytes) { sha256_update(&ctx_, bytes.size(), Bytes(bytes)); }

std::string Sha256::FinishHex() {
    uint8_t md[SHA256_DIGEST_SIZE];
    // Nettle also resets the context here, so a later Add starts a new digest.
    sha256_digest(&ctx_, sizeof md, md);
    return ToHex(md, sizeof md);
}

std::string Sha256::Hex(std::string_view text) {
    Sha256 digest;
    digest.Add(text);
    return digest.FinishHex();
}

std::string Sha256::HmacHex(std::string_view key, std::string_view message) {
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, key.size(), Bytes(key));
    hmac_sha256_update(&ctx, message.size(), Bytes(message));
    uint8_t md[SHA256_DIGEST_SIZE];
    hmac_sha256_digest(&ctx, sizeof md, md);
    return ToHex(md, sizeof md);
}

bool Sha256::SameCheck(std::string_view a, std::string_view b) {
    // Sizes are compared first because memeql_sec takes one length for both; its running time does
    // not show where the texts differ.
    return a.size() == b.size() && memeql_sec(a.data(), b.data(), a.size()) != 0;
}
