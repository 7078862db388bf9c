/*
 * Checks the text side of cross promotion with tables of inputs and expected results; no runtime
 * or network is involved. The promo list is parsed into a dictionary that the caller prepares,
 * while links, colours, addresses and shortened names are plain results of their input. Rejected
 * input shows up as an empty optional, an empty string or, for the list, a result that names the
 * line where reading stopped.
 */
#include <gtest/gtest.h>

#include "crosspromotion/CrossPromoText.h"
#include "crosspromotion/NewCrossPromotionUtil.h"
#include "platform/storage/Settings.h"

using namespace NewCrossPromotion;

namespace {
// The parser fills kinds that are already present, so all five start here with empty lists. That
// also lets the test loop over the dictionary and see the kinds that received nothing.
CrossAppDic FiveKinds() {
    CrossAppDic d;
    for (auto t : {CrossPromoType::inter, CrossPromoType::banner, CrossPromoType::banner_icon,
                   CrossPromoType::video, CrossPromoType::banner_video})
        d[t] = {};
    return d;
}
using Lists = std::vector<std::pair<CrossPromoType, std::vector<std::string>>>;
} // namespace

TEST(PromoList, HeadersNamesAndStops) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        size_t stopLine;
        Lists lists; // the kinds that end up non-empty
    };
    // A header's kind is what follows its first character, trimmed: "- banner_video " works, but
    // "x- video " leaves "- video", which is no kind. In "-video\r\nA\r\n" the split at line feeds
    // gives three lines: the header loses its carriage return by trimming, "A\r" is skipped as a
    // name, and the empty last line stays as an empty name.
    const Case cases[] = {
        {"two kinds",
         "-video\nA\nB\n-inter\nC",
         true,
         0,
         {{CrossPromoType::video, {"A", "B"}}, {CrossPromoType::inter, {"C"}}}},
        {"own name skipped", "-inter\nBrimvale\nA", true, 0, {{CrossPromoType::inter, {"A"}}}},
        {"a final line feed adds an empty name",
         "-inter\nA\n",
         true,
         0,
         {{CrossPromoType::inter, {"A", ""}}}},
        {"duplicates kept", "-video\nA\nA", true, 0, {{CrossPromoType::video, {"A", "A"}}}},
        {"header trimmed, hyphen anywhere", "x- video \nA", false, 1, {}},
        {"header from its second character",
         "- banner_video \nA",
         true,
         0,
         {{CrossPromoType::banner_video, {"A"}}}},
        {"none leaves the kind", "-inter\nA\n-none\nB", true, 0, {{CrossPromoType::inter, {"A", "B"}}}},
        {"case matters", "-Video\nA", false, 1, {}},
        {"name before any header", "A\n-video\nB", false, 1, {}},
        {"empty first line is a name", "\n-video\nB", false, 1, {}},
        {"unknown header keeps what was filled",
         "-video\nA\n-poster\nB",
         false,
         3,
         {{CrossPromoType::video, {"A"}}}},
        {"carriage returns make names unsafe", "-video\r\nA\r\n", true, 0, {{CrossPromoType::video, {""}}}},
        {"unsafe names skipped", "-inter\n../etc\na/b\nc\\d\nok", true, 0, {{CrossPromoType::inter, {"ok"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dictionary for each case, because the parser appends to what it is given.
        CrossAppDic d = FiveKinds();
        PromoListResult r = ParsePromoList(c.text, "Brimvale", d);
        EXPECT_EQ(r.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.stopLine, c.stopLine);
        }
        EXPECT_EQ(d.size(), 5u) << "no kind is added";
        for (const auto& [kind, apps] : d) {
            // Stays empty for a kind the case does not list, so a name that landed under the wrong
            // kind fails too. The lists are compared even when parsing stopped, as names read
            // before the stop are kept.
            std::vector<std::string> want;
            for (const auto& [k, v] : c.lists)
                if (k == kind) want = v;
            EXPECT_EQ(apps, want) << CrossPromoTypeName(kind);
        }
    }
}

TEST(PromoList, LinksAndColours) {
    struct LinkCase {
        std::string text;
        bool ok;
    };
    // Exactly two lines are accepted, and one bad line rejects the pair. A final line feed counts
    // as a third line, and a carriage return is not trimmed away.
    const LinkCase links[] = {
        {"https://a.example/x\nhttps://b.example/y", true},
        {"market://details?id=a\nitms-apps://itunes.apple.com/app/id1", true},
        {"https://a.example/x\nhttps://b.example/y\n", false}, // trailing line feed: three lines
        {"https://a.example/x", false},
        {"http://a.example/x\nhttps://b.example/y", false},
        {"https://a.example/x\nfile:///etc/passwd", false},
        {"mailto:a@b.c\nhttps://b.example/y", false},
        {"https://a.example/x\r\nhttps://b.example/y", false},
        {"javascript:alert(1)\nhttps://b.example/y", false},
    };
    for (const auto& c : links)
        EXPECT_EQ(ReadAppLink(c.text).has_value(), c.ok) << c.text;
    auto links2 = ReadAppLink("https://a.example/x\nhttps://b.example/y");
    EXPECT_EQ(links2->first, "https://a.example/x");
    EXPECT_EQ(links2->second, "https://b.example/y");

    struct ColourCase {
        std::string code;
        std::optional<std::array<int, 4>> rgba;
    };
    // Two hex digits make a channel: 7A is 7 * 16 + 10 = 122. In the short forms each digit is
    // doubled, so the last 8 of f008 becomes 88, which is 136. Without alpha digits the colour is
    // opaque, 255.
    const ColourCase colours[] = {
        {"FF7A45", std::array{255, 122, 69, 255}},
        {"ff7a4580", std::array{255, 122, 69, 128}},
        {"f00", std::array{255, 0, 0, 255}},
        {"f008", std::array{255, 0, 0, 136}},
        {"#FF7A45", std::nullopt},
        {"FF7A4", std::nullopt},
        {"GG0000", std::nullopt},
        {"", std::nullopt},
        {"FF7A45\n", std::nullopt},
    };
    for (const auto& c : colours) {
        auto got = ReadPlayColor(c.code);
        // An ASSERT, since the lines below read both optionals and need them to be filled or empty
        // together.
        ASSERT_EQ(got.has_value(), c.rgba.has_value()) << c.code;
        if (!got) continue;
        // Rounded, not cut: a channel stored as 122 / 255 may come back as 121.99999, and a plain
        // cast would make that 121.
        std::array<int, 4> rgba{int(std::lround(got->r * 255)), int(std::lround(got->g * 255)),
                                int(std::lround(got->b * 255)), int(std::lround(got->a * 255))};
        EXPECT_EQ(rgba, *c.rgba) << c.code;
    }
}

TEST(CrossPromotionUtil, RegionsFoldersAndAddresses) {
    nlohmann::json root;
    // The default address has no final slash and the regional ones do; the expected results have
    // exactly one slash either way.
    root["endpoints"]["crossPromotion"] = {{"default", "https://s3.test"},
                                           {"ap-northeast-1", "https://jp.test/"},
                                           {"ap-northeast-2", "https://kr.test/"},
                                           {"ap-southeast-1", "https://sg.test/"}};
    Settings s = Settings::FromJson(root);
    struct Case {
        SystemLanguage lang;
        std::string base;
    };
    // Address and folder are chosen separately: Chinese takes the ap-southeast-1 address with the
    // us folder, ChineseSimplified the default address with the cn folder.
    const Case cases[] = {
        {SystemLanguage::Korean, "https://kr.test/new-kvcrosspromotion-kr/"},
        {SystemLanguage::Japanese, "https://jp.test/new-kvcrosspromotion-jp/"},
        {SystemLanguage::Chinese, "https://sg.test/new-kvcrosspromotion-us/"},
        {SystemLanguage::ChineseSimplified, "https://s3.test/new-kvcrosspromotion-cn/"},
        {SystemLanguage::ChineseTraditional, "https://s3.test/new-kvcrosspromotion-us/"},
        {SystemLanguage::English, "https://s3.test/new-kvcrosspromotion-us/"},
        {SystemLanguage::Thai, "https://s3.test/new-kvcrosspromotion-us/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewCrossPromotionUtil::GetCurRegionBaseURL(s, c.lang), c.base);
    // With no endpoint configured the result is empty, not a bare folder path.
    EXPECT_EQ(NewCrossPromotionUtil::GetCurRegionBaseURL(Settings::FromJson(nlohmann::json::object()),
                                                         SystemLanguage::English),
              "");
    EXPECT_EQ(NewCrossPromotionUtil::GetResourceBaseAppURL("https://h/f/", CrossPromoType::banner_video,
                                                           "Word Garden"),
              "https://h/f/res/banner_video/Word%20Garden/");
    // The name is encoded byte by byte as UTF-8, so é becomes %C3%A9. Left as they are, ? and #
    // would end the path and begin a query or a fragment.
    EXPECT_EQ(NewCrossPromotionUtil::GetResourceBaseAppURL("https://h/f/", CrossPromoType::inter, "?x#é"),
              "https://h/f/res/inter/%3Fx%23%C3%A9/");
    // An empty app name gives no address at all, where joining the parts would have produced one
    // ending in a double slash.
    EXPECT_EQ(NewCrossPromotionUtil::GetResourceBaseAppURL("https://h/f/", CrossPromoType::inter, ""), "");
    EXPECT_EQ(NewCrossPromotionUtil::GetTimeStamp(1700000000), "?t=1700000000");
}

TEST(CatalogueText, LongTextsAreCutAtACodePointWithAnEllipsis) {
    // Spelled as bytes, so the lengths that matter here do not depend on how the compiler reads
    // the source.
    const std::string han = "\xED\x95\x9C";      // 한, three bytes
    const std::string frog = "\xF0\x9F\x90\xB8"; // 🐸, four bytes
    const std::string ellipsis = "\xE2\x80\xA6"; // …
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    struct Case {
        const char* name;
        std::string text;
        size_t cap;
        std::string want;
    };
    // The cap counts code points and includes the ellipsis: "Garden" at 5 keeps four letters. "ab"
    // and four frogs are six code points, so a cap of 4 keeps a, b and one frog. Stray
    // continuation bytes count as nothing and stay with their letter. That literal is split before
    // "bcd" because \x80b would be read as one longer hex escape.
    const Case cases[] = {
        {"empty", "", 5, ""},
        {"shorter than the cap", "Word", 5, "Word"},
        {"exactly the cap", "Words", 5, "Words"},
        {"one past the cap", "Garden", 5, "Gard" + ellipsis},
        {"three-byte letters counted once each", times(han, 5), 5, times(han, 5)},
        {"three-byte letters cut whole", times(han, 6), 5, times(han, 4) + ellipsis},
        {"four-byte letters cut whole", "ab" + times(frog, 4), 4, "ab" + frog + ellipsis},
        {"a cut right after a multi-byte letter", "x" + han + "yz", 3, "x" + han + ellipsis},
        {"stray continuation bytes stay with the letter before",
         "a\x80\x80"
         "bcd",
         3,
         "a\x80\x80"
         "b" +
             ellipsis},
        {"a cap of one is the ellipsis", "ab", 1, ellipsis},
        {"a cap of nothing", "ab", 0, ""},
        {"60,000 letters", std::string(60000, 'n'), kMaxAppNameCodePoints,
         std::string(kMaxAppNameCodePoints - 1, 'n') + ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole string is compared, so a letter cut in the middle of its bytes would fail as
        // well as a wrong count.
        EXPECT_EQ(CapText(c.text, c.cap), c.want);
    }
}
