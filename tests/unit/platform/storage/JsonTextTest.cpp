/*
 * Tests the size and depth limits of JsonText parsing and the reason a failure reports. A table
 * runs Parse with small limits on both sides of each boundary; a second test feeds ParseOrdered a
 * very deep text under the default limits.
 */
#include <gtest/gtest.h>

#include "platform/storage/JsonText.h"

namespace {
// Nested(2) gives [[1]]: depth counts the arrays, and the default inner value adds no level of its
// own.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}
} // namespace

TEST(JsonText, LimitsHoldWhileParsing) {
    const JsonText::Limits small{64, 4};
    struct Case {
        const char* name;
        std::string text;
        std::string why; // empty: a document
    };
    // The quotes count toward the size: 62 letters make 64 bytes and pass, 63 make 65 and fail.
    // Sixty open brackets fit in 64 bytes, so it is the depth limit that has to stop them.
    const Case cases[] = {
        {"at the depth limit", Nested(4), ""},
        {"one level too deep", Nested(5), "nested deeper than 4 levels"},
        {"objects count as levels", R"({"a":{"b":{"c":{"d":{}}}}})", "nested deeper than 4 levels"},
        {"brackets inside a string are text", R"(["]]]]]]]]",[[1]]])", ""},
        {"a bomb never closed", std::string(60, '['), "nested deeper than 4 levels"},
        {"at the size limit", "\"" + std::string(62, 'x') + "\"", ""},
        {"past the size limit", "\"" + std::string(63, 'x') + "\"", "larger than 64 bytes"},
        {"cut short", "[[1,", "cut short after 4 bytes"},
        {"not JSON", "[1,]", "not JSON (syntax error at byte 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonText::Failure failure;
        auto doc = JsonText::Parse(c.text, &failure, small);
        EXPECT_EQ(doc.has_value(), c.why.empty());
        if (!c.why.empty()) {
            EXPECT_EQ(failure.why, c.why);
        }
    }
}

TEST(JsonText, AMillionLevelsStopAtTheDefaultLimit) {
    // Deep enough to overflow the stack when a tree like it is copied or printed.
    const std::string bomb =
        R"({"UserInfo":")" + std::string(5000, ']') + R"(","x":)" + Nested(1'000'000) + "}";
    JsonText::Failure failure;
    EXPECT_FALSE(JsonText::ParseOrdered(bomb, &failure));
    EXPECT_EQ(failure.why, "nested deeper than 32 levels");
    auto ok = JsonText::ParseOrdered(R"({"b":1,"a":[2]})");
    ASSERT_TRUE(ok);
    // Key b stays ahead of a, so the ordered parse keeps the order of the text.
    EXPECT_EQ(ok->dump(), R"({"b":1,"a":[2]})");
}
