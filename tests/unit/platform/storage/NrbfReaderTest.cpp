/*
 * Tests NrbfReader::Parse on stored legacy files and on streams built by hand. The good files are
 * parsed and their object graph is followed from Root through Member and Deref, down to single
 * values; the damaged files and every shortened copy of a good one must be refused. The Bytes
 * builder chains record pieces into small malformed streams, which run as one parameterised test,
 * and DeepNesting uses it to probe both sides of the depth limit.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "Fixture.h"
#include "platform/storage/nrbf/NrbfReader.h"

namespace {
std::string ReadLegacy(const std::string& rel) { return ReadFixture("legacy/" + rel); }

// Builds small streams by hand for the shapes a damaged or hostile file can take.
struct Bytes {
    // Each builder call appends here and returns the object itself, so a stream reads left to
    // right in the order of its bytes.
    std::string b;
    Bytes& U8(uint8_t v) {
        b += static_cast<char>(v);
        return *this;
    }
    // Writes the lowest byte first, as the format requires, whatever the byte order of the host.
    // Shifting the unsigned value keeps negative numbers well defined: -1 becomes four 0xFF bytes.
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    // The length goes into a single byte, which suits names of up to 127 bytes. In this format a
    // set high bit means that another length byte follows, so longer text would need a different
    // prefix.
    Bytes& Str(const std::string& s) {
        U8(static_cast<uint8_t>(s.size()));
        b += s;
        return *this;
    }
    // Record type 0, then the root id, the header id and the format version 1.0. The root id
    // defaults to 1, which is why the cases below give their first object that id.
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // A system class with one Object member whose value follows.
    Bytes& OneMemberClass(int32_t id) { return U8(4).I32(id).Str("Node").I32(1).Str("next").U8(2); }
    Bytes& End() { return U8(11); }
};

// A null value or an unresolved reference records a test failure and yields an empty object, so
// the caller still gets a valid reference. The static object outlives the call; a local one would
// leave that reference dangling.
const NrbfObject& Deref(const NrbfDocument& d, const NrbfValue* v) {
    const NrbfObject* o = v ? d.Deref(*v) : nullptr;
    EXPECT_NE(o, nullptr);
    static NrbfObject empty;
    return o ? *o : empty;
}
} // namespace

TEST(NrbfReaderTest, ReadsTheFullRecordsFileWithItsObjectGraph) {
    std::string err;
    auto doc = NrbfReader::Parse(ReadLegacy("full/userInfo.bin"), &err);
    ASSERT_TRUE(doc) << err;
    const NrbfObject* root = doc->Root();
    ASSERT_NE(root, nullptr);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the long generic type name open.
    EXPECT_EQ(root->className.rfind("System.Collections.Generic.Dictionary`2[[CountryType,", 0), 0u);
    EXPECT_EQ(root->Member("HashSize")->i, 7);
    const NrbfObject& pairs = Deref(*doc, root->Member("KeyValuePairs"));
    ASSERT_EQ(pairs.values.size(), 5u);
    const NrbfObject& first = Deref(*doc, &pairs.values[0]);
    EXPECT_EQ(Deref(*doc, first.Member("key")).Member("value__")->i, 1);
    const NrbfObject& english = Deref(*doc, first.Member("value"));
    EXPECT_EQ(english.className, "UserInfo");
    EXPECT_EQ(english.id, 7);
    EXPECT_EQ(english.Member("coin")->i, 345);
    const NrbfObject& hints = Deref(*doc, english.Member("hintInfo"));
    ASSERT_EQ(hints.values.size(), 3u);
    EXPECT_EQ(hints.values[2].i, 2);
    EXPECT_EQ(doc->Libraries().at(5),
              "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
}

TEST(NrbfReaderTest, KeepsObjectIdentityOfSharedRecordsAndStrings) {
    auto shared = NrbfReader::Parse(ReadLegacy("shared/userInfo.bin"));
    ASSERT_TRUE(shared);
    const NrbfObject& pairs = Deref(*shared, shared->Root()->Member("KeyValuePairs"));
    const NrbfValue* en = Deref(*shared, &pairs.values[0]).Member("value");
    const NrbfValue* ko = Deref(*shared, &pairs.values[1]).Member("value");
    // Compares addresses, not contents: both dictionary entries must lead to the very same object,
    // and two equal copies would fail.
    EXPECT_EQ(shared->Deref(*en), shared->Deref(*ko));

    auto coll = NrbfReader::Parse(ReadLegacy("full/collecting.bin"));
    ASSERT_TRUE(coll);
    // "狗" appears once as a string object and twice as a reference.
    int strings = 0;
    for (const auto& o : coll->objects)
        strings += o.kind == NrbfObject::Kind::String && o.text == "狗";
    EXPECT_EQ(strings, 1);
}

TEST(NrbfReaderTest, ReadsLocalAndUnspecifiedDateTimes) {
    auto full = NrbfReader::Parse(ReadLegacy("full/adInfo.bin"));
    ASSERT_TRUE(full);
    // The top two bits of the stored 64-bit value hold the kind of time and the rest hold the
    // ticks. Here the leading 0x88 marks local time, while the 0x08 in the shared file leaves the
    // kind unspecified. Comparing as unsigned keeps those bits in view.
    EXPECT_EQ(static_cast<uint64_t>(full->Root()->Member("resetTime")->i), 0x88dc4069181c0100ull);
    EXPECT_TRUE(full->Root()->Member("resetTime")->Is(NrbfPrimitive::DateTime));
    auto shared = NrbfReader::Parse(ReadLegacy("shared/adInfo.bin"));
    ASSERT_TRUE(shared);
    EXPECT_EQ(static_cast<uint64_t>(shared->Root()->Member("resetTime")->i), 0x08dc0a5c98682980ull);
}

TEST(NrbfReaderTest, DamagedFixturesAreRejected) {
    for (const char* f : {"damaged/userInfo.bin", "damaged/collecting.bin", "damaged/adInfo.bin"}) {
        std::string err;
        EXPECT_FALSE(NrbfReader::Parse(ReadLegacy(f), &err)) << f;
        EXPECT_FALSE(err.empty()) << f;
    }
}

TEST(NrbfReaderTest, EveryTruncationOfEveryGoodFileIsRejected) {
    for (const char* f :
         {"full/userInfo.bin", "full/collecting.bin", "full/adInfo.bin", "shared/userInfo.bin"}) {
        std::string bytes = ReadLegacy(f);
        // Without this check an empty file would skip the loop below and pass with nothing tested.
        ASSERT_FALSE(bytes.empty());
        // Stops one byte short of the full size, so the longest prefix lacks only its last byte
        // and even that must be refused.
        for (size_t n = 0; n < bytes.size(); ++n)
            ASSERT_FALSE(NrbfReader::Parse(std::string_view(bytes).substr(0, n))) << f << " cut at " << n;
    }
}

// The name ends up in the name of the generated test, so it must be unique and made of letters,
// digits or underscores.
struct HostileCase {
    const char* name;
    std::string bytes;
};

class NrbfHostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(NrbfHostileTest, IsRejectedWithAMessage) {
    std::string err;
    EXPECT_FALSE(NrbfReader::Parse(GetParam().bytes, &err));
    EXPECT_FALSE(err.empty());
}

// Puts each object inline as the next member of the one before. A depth of 2 gives header, object
// 1, object 2, null, end. The loop counter doubles as the object id, which keeps the ids unique
// and makes object 1 the root.
std::string DeepNesting(int depth) {
    Bytes b;
    b.Header();
    for (int i = 1; i <= depth; ++i)
        b.OneMemberClass(i);
    b.U8(10); // the innermost member is null
    return b.End().b;
}

// Several cases promise more than they hold. HugePrimitiveArray claims 2147483647 elements with
// only a few bytes behind it, StringLengthPastEnd encodes a length of 2097151 with one byte left,
// and NullRunPastArray puts a run of 3 nulls into an array of 2. In InvalidUtf8, 0xC3 opens a
// two-byte character that 0x28 cannot continue.
INSTANTIATE_TEST_SUITE_P(
    Cases, NrbfHostileTest,
    ::testing::Values(
        HostileCase{"SelfCycle", Bytes().Header().OneMemberClass(1).U8(9).I32(1).End().b},
        HostileCase{"TwoObjectCycle",
                    Bytes().Header().OneMemberClass(1).U8(9).I32(2).OneMemberClass(2).U8(9).I32(1).End().b},
        HostileCase{"UnresolvedReference", Bytes().Header().OneMemberClass(1).U8(9).I32(5).End().b},
        HostileCase{"MissingRoot", Bytes().Header(9).OneMemberClass(1).U8(10).End().b},
        HostileCase{"DuplicateId",
                    Bytes().Header().OneMemberClass(1).U8(10).OneMemberClass(1).U8(10).End().b},
        HostileCase{"HugePrimitiveArray",
                    Bytes().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).I32(0).End().b},
        HostileCase{"HugeNullRun",
                    Bytes().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().b},
        HostileCase{"NullRunPastArray", Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End().b},
        HostileCase{"NegativeLength", Bytes().Header().U8(17).I32(1).I32(-1).End().b},
        HostileCase{"StringLengthPastEnd", Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0x7F).End().b},
        HostileCase{"InvalidUtf8", Bytes().Header().U8(6).I32(1).Str("\xC3\x28").End().b},
        HostileCase{"ClassReuseOfUnknownClass", Bytes().Header().U8(1).I32(1).I32(42).End().b},
        HostileCase{"UnknownLibrary", Bytes().Header().U8(5).I32(1).Str("A").I32(0).I32(7).End().b},
        HostileCase{"UnknownRecordType", Bytes().Header().U8(0x7E).End().b},
        HostileCase{"NoMessageEnd", Bytes().Header().OneMemberClass(1).U8(10).b},
        HostileCase{"RankTwoArray",
                    Bytes().Header().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(0).U8(8).End().b},
        HostileCase{"TooDeep", DeepNesting(NrbfReader::kMaxDepth + 5)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReaderTest, NestingWithinTheLimitIsRead) {
    auto doc = NrbfReader::Parse(DeepNesting(NrbfReader::kMaxDepth - 1));
    ASSERT_TRUE(doc);
    // One object is counted per level; the closing null and the end record add none.
    EXPECT_EQ(doc->Size(), static_cast<size_t>(NrbfReader::kMaxDepth - 1));
}
