// Saves already on players' disks carry SHA-256 and HMAC-SHA-256 check values: the digests must stay
// exactly the published ones, whichever library computes them.
#include <gtest/gtest.h>

#include <string>

#include "platform/storage/Sha256.h"

TEST(Sha256, DigestsAreThePublishedOnes) {
    struct Case {
        std::string text, hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sha256::Hex(c.text), c.hex) << c.text.size() << " bytes";
        // The same bytes added in two pieces give the same digest.
        Sha256 pieces;
        pieces.Add(std::string_view(c.text).substr(0, c.text.size() / 3));
        pieces.Add(std::string_view(c.text).substr(c.text.size() / 3));
        EXPECT_EQ(pieces.FinishHex(), c.hex) << c.text.size() << " bytes in two pieces";
    }
}

TEST(Sha256, HmacIsTheRfc4231One) {
    // RFC 4231 test cases 1, 2 and 6 (a key longer than a block).
    EXPECT_EQ(Sha256::HmacHex(std::string(20, '\x0b'), "Hi There"),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(Sha256::HmacHex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(
        Sha256::HmacHex(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First"),
        "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(Sha256, SameCheckComparesWholeValues) {
    EXPECT_TRUE(Sha256::SameCheck("0a1b", "0a1b"));
    EXPECT_TRUE(Sha256::SameCheck("", ""));
    EXPECT_FALSE(Sha256::SameCheck("0a1b", "0a1c"));
    EXPECT_FALSE(Sha256::SameCheck("0a1b", "0a1"));
    EXPECT_FALSE(Sha256::SameCheck("", "0"));
}
