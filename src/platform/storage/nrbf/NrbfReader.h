#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/nrbf/NrbfDocument.h"

// Reads MS-NRBF streams as the .NET BinaryFormatter writes plain record types: classes with member type
// information (system and user, first use and reuse by id), strings, references, nulls, the single and
// binary array kinds and typed primitives. Anything else, and any stream that is truncated, inconsistent,
// too deep or too large, is rejected with a message; reading never trusts a length it cannot back with
// bytes or a budget.
class NrbfReader {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxValues = 1u << 20;

    // The document of `bytes`; nothing, with `error` filled, when the stream is not acceptable.
    static std::optional<NrbfDocument> Parse(std::string_view bytes, std::string* error = nullptr);
};
