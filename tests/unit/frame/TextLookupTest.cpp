/*
 * Checks how a phone's language and the puzzle's content language together decide a text's font,
 * its face, the language its lines break by, and its wording. Each test builds a Phone, which
 * serves texts from a map and starts a CountryManager, then asks the manager, GameUtil or
 * StageTitle for a result. Interface texts go by the phone's language and puzzle texts by the
 * content language, so the tables vary the two separately.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestTexts.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/StageTitle.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/FontLibrary.h"
#include "platform/ui/Text.h"

namespace {
// A run on a phone with the given system language, its text lookups served from `texts`.
struct Phone {
    TestTexts services; // outlives the run that uses it
    Runtime rt;
    CountryManager* cm;
    // Puts the texts and the device's language in place before the CountryManager is added, so
    // they are there from its first call on. The content type is set before SetLanguage runs, and
    // the map may be left out by tests that look up no text.
    Phone(const char* tag, CountryType content, std::map<std::string, std::string> texts = {}) {
        services.texts = std::move(texts);
        rt.services.Provide<Texts>(services);
        rt.device.languageTag = tag;
        // Derived from the same tag as languageTag, so the two device fields cannot disagree.
        rt.device.systemLanguage = SystemLanguageFromTag(tag);
        cm = rt.CreateObject("CountryManager")->AddComponent<CountryManager>();
        rt.services.Provide<CountryManager>(*cm);
        cm->SetCurrCountryType(content);
        cm->SetLanguage();
    }
};
} // namespace

TEST(TextLookup, FontChoice) {
    struct Case {
        const char* phone;
        CountryType content;
        const char* source;
        bool puzzle; // puzzle text (by content language) or interface text (by system language)
        const char* font;
    };
    // The rows pin the cases that are easy to break. The light font depends on the exact wording:
    // "Reward" and "Next Level" get it on an English phone, "reward" and "Next level" do not, and
    // neither does "Reward" on a French one. On a Korean phone the characters count as well: "레벨
    // 3" gets koreanFont while "Level 3" gets englishFont.
    const Case cases[] = {
        {"ko-KR", CountryType::English, "Reward", false, "englishLightFont"},
        {"ko-KR", CountryType::English, "Level 3", false, "englishFont"},
        {"ko-KR", CountryType::English, "레벨 3", false, "koreanFont"},
        {"ko-KR", CountryType::English, "CAT", true, "englishFont"},
        {"ko-KR", CountryType::Korean, "ABC", true, "englishFont"},
        {"ko-KR", CountryType::Korean, "사과", true, "koreanFont"},
        {"en-US", CountryType::English, "Reward", false, "englishLightFont"},
        {"en-US", CountryType::English, "Next Level", false, "englishLightFont"},
        {"en-US", CountryType::English, "Collecting reward", false, "englishLightFont"},
        {"en-US", CountryType::English, "reward", false, "englishFont"},
        {"en-US", CountryType::English, "Next level", false, "englishFont"},
        {"fr-FR", CountryType::English, "Reward", false, "englishFont"},
        {"fr-FR", CountryType::English, "Niveau 3", false, "englishFont"},
        {"ja-JP", CountryType::English, "Reward", false, "japanFont"},
        {"zh", CountryType::SimpleChniese, "Play", false, "chinaFont"},
        {"zh-TW", CountryType::TraditionalChniese, "開始", true, "chinaTraditionalFont"},
        {"en-US", CountryType::Japanese, "さくら", true, "japanFont"},
        {"en-US", CountryType::None, "CAT", true, "englishFont"},
    };
    for (const Case& c : cases) {
        // A new run per row, so no language or font choice carries over from the row before.
        Phone p(c.phone, c.content);
        const std::string& got =
            c.puzzle ? p.cm->GetCurrFontByCurrCountry(c.source) : p.cm->GetCurrFont(c.source);
        EXPECT_EQ(got, c.font) << c.phone << " " << c.source;
    }
}

// Per phone language: the face an interface text is drawn with and the language its lines break by;
// per content language, the face of the puzzle's letters. Characters both Chinese scripts share take
// the forms of the one the text is in, so Traditional Chinese has its own face.
TEST(TextLookup, FaceAndLineRulesByLanguage) {
    FontLibrary fonts;
    // The interface and puzzle faces differ where the two languages do: zh-TW with Simplified
    // puzzles draws its interface in the TC face and its letters in the SC face. Plain "zh" has
    // the SC face but breaks lines as "en", and it-IT also falls back to "en".
    const struct {
        const char* phone;
        CountryType content;
        const char *interfaceFace, *puzzleFace, *lines;
    } cases[] = {
        {"en-US", CountryType::English, "Noto Sans", "Noto Sans", "en"},
        {"ko-KR", CountryType::Korean, "Noto Sans CJK KR", "Noto Sans CJK KR", "ko"},
        {"ja-JP", CountryType::Japanese, "Noto Sans CJK JP", "Noto Sans CJK JP", "ja"},
        {"zh-CN", CountryType::SimpleChniese, "Noto Sans CJK SC", "Noto Sans CJK SC", "zh-Hans"},
        {"zh-Hans", CountryType::SimpleChniese, "Noto Sans CJK SC", "Noto Sans CJK SC", "zh-Hans"},
        {"zh", CountryType::SimpleChniese, "Noto Sans CJK SC", "Noto Sans CJK SC", "en"},
        {"zh-TW", CountryType::TraditionalChniese, "Noto Sans CJK TC", "Noto Sans CJK TC", "zh-Hant"},
        {"zh-Hant", CountryType::TraditionalChniese, "Noto Sans CJK TC", "Noto Sans CJK TC", "zh-Hant"},
        {"zh-HK", CountryType::TraditionalChniese, "Noto Sans CJK TC", "Noto Sans CJK TC", "zh-Hant"},
        {"zh-TW", CountryType::SimpleChniese, "Noto Sans CJK TC", "Noto Sans CJK SC", "zh-Hant"},
        {"en-US", CountryType::TraditionalChniese, "Noto Sans", "Noto Sans CJK TC", "en"},
        {"ar", CountryType::English, "Noto Sans", "Noto Sans", "ar"},
        {"th-TH", CountryType::English, "Noto Sans", "Noto Sans", "th"},
        {"vi-VN", CountryType::English, "Noto Sans", "Noto Sans", "vi"},
        {"de-DE", CountryType::Japanese, "Noto Sans", "Noto Sans CJK JP", "de"},
        {"it-IT", CountryType::English, "Noto Sans", "Noto Sans", "en"},
    };
    // The first family in an asset's chain stands for its face. An empty chain gives "(none)", so
    // a font without faces fails the comparison instead of reading past the end.
    auto family = [&](const std::string& asset) {
        const FontAsset& a = fonts.Asset(asset);
        return a.chain.empty() ? std::string("(none)") : a.chain[0].family;
    };
    for (const auto& c : cases) {
        Phone p(c.phone, c.content);
        const std::string what = std::string(c.phone) + " with " + CountryTypeName(c.content) + " puzzles";
        // The same character is looked up in every row, so a difference between rows comes from
        // the languages and not from the text.
        EXPECT_EQ(family(p.cm->GetCurrFont("天")), c.interfaceFace) << what;
        EXPECT_EQ(family(p.cm->GetCurrFontByCurrCountry("天")), c.puzzleFace) << what;
        EXPECT_STREQ(Text::InterfaceLanguage(p.rt.device.systemLanguage), c.lines) << what;
    }
}

TEST(TextLookup, LookupSetsTheElementsFont) {
    Phone p("ko-KR", CountryType::English, {{"reward", "Reward"}, {"hint", "힌트"}});
    Text* t = Object::Create("t")->AddComponent<Text>();
    EXPECT_EQ(GameUtil::GetTextValue("reward", t), "Reward");
    EXPECT_EQ(t->font, "englishLightFont");
    // GetTextValue returns the string and also writes the font chosen for it into the element. The
    // element is used a second time on purpose: the Korean text has to replace the light font left
    // by "Reward".
    EXPECT_EQ(GameUtil::GetTextValue("hint", t), "힌트");
    EXPECT_EQ(t->font, "koreanFont");
}

TEST(TextLookup, FormattedReplacesEveryXX) {
    Phone p("en-US", CountryType::English, {{"twice", "XX coins now, XX later"}});
    // Two marks in one text, so a replacement that stopped after the first would show.
    EXPECT_EQ(GameUtil::GetFormatedTextValue(p.rt, "twice", 60), "60 coins now, 60 later");
    // Zero and negative numbers are written out like others; neither is taken for a missing value.
    EXPECT_EQ(GameUtil::GetFormatedTextValue(p.rt, "twice", 0), "0 coins now, 0 later");
    EXPECT_EQ(GameUtil::GetFormatedTextValue(p.rt, "twice", -5), "-5 coins now, -5 later");
}

TEST(TextLookup, InterfaceLanguageAndSuggestedContent) {
    struct Case {
        const char* tag;
        const char* code;
        CountryType suggested;
    };
    // The code is not simply the first part of the tag: ar-SA gives "af", vi-VN keeps its region,
    // pt-BR loses it, and it-IT falls back to "en". Plain "zh" has the code "en" and still
    // suggests Simplified Chinese, so the suggestion cannot be worked out from the code.
    const Case cases[] = {
        {"ar-SA", "af", CountryType::English},
        {"fr-FR", "fr", CountryType::English},
        {"ko-KR", "ko", CountryType::Korean},
        {"ja-JP", "ja", CountryType::Japanese},
        {"zh", "en", CountryType::SimpleChniese},
        {"zh-Hans", "zh-CN", CountryType::SimpleChniese},
        {"zh-Hant", "zh-TW", CountryType::TraditionalChniese},
        {"vi-VN", "vi-VN", CountryType::English},
        {"pt-BR", "pt", CountryType::English},
        {"it-IT", "en", CountryType::English},
    };
    for (const Case& c : cases) {
        // The content is English in every row, so a Korean, Japanese or Chinese suggestion can
        // come only from the phone's language.
        Phone p(c.tag, CountryType::English);
        EXPECT_EQ(p.cm->languageCode(), c.code) << c.tag;
        EXPECT_EQ(p.cm->GetCountryBySystemLanguage(), c.suggested) << c.tag;
    }
}

TEST(TextLookup, ArabicPlainAndFormattedDiffer) {
    // "Stage 3" with a diacritic (fatha, U+064E) on the first letter.
    Phone p("ar-EG", CountryType::English,
            {{"plain", "\u0645\u064E\u0631\u062D\u0644\u0629 3"},
             {"fmt", "\u0645\u064E\u0631\u062D\u0644\u0629 XX"}});
    // Both texts end up saying the same, one with its 3 written in and the other with XX filled by
    // 3, so the differences checked below come from the lookup used.
    std::string plain = GameUtil::GetTextValue(p.rt, "plain");
    std::string formatted = GameUtil::GetFormatedTextValue(p.rt, "fmt", 3);
    EXPECT_NE(plain.find("\u0663"), std::string::npos) << "plain texts get Eastern Arabic digits";
    EXPECT_EQ(plain.find("\u064E"), std::string::npos) << "and lose their diacritics";
    EXPECT_NE(formatted.find('3'), std::string::npos) << "formatted texts keep Western digits";
    EXPECT_NE(formatted.find("\u064E"), std::string::npos) << "and their diacritics";
    // Presentation forms have code points of their own, so the search for the base letter U+0645
    // finds nothing although the letter is still part of the word.
    EXPECT_EQ(plain.find("\u0645"), std::string::npos) << "letters come out in their presentation forms";
}

// One name per stage wherever it is shown: stages 11 on are big stages counted from 1 again, their
// "big" inside a Chinese title, left to the stage select's badge, or leading the name elsewhere.
TEST(TextLookup, StageTitles) {
    struct Case {
        const char* phone;
        int stageIdx;
        StageTitlePlace place;
        const char* want;
    };
    // stageIdx counts from 0, so index 9 is Stage 10, the last ordinary one. Index 10 starts the
    // big stages at 1 again, and index 11 is Big Stage 2. Beside the badge the English title drops
    // "Big", while the Chinese one keeps it, because there it stands inside the title: 第2大章.
    const Case cases[] = {
        {"en-US", 0, StageTitlePlace::Alone, "Stage 1"},
        {"en-US", 9, StageTitlePlace::Alone, "Stage 10"},
        {"en-US", 9, StageTitlePlace::BesideBadge, "Stage 10"},
        {"en-US", 10, StageTitlePlace::BesideBadge, "Stage 1"},
        {"en-US", 11, StageTitlePlace::BesideBadge, "Stage 2"},
        {"en-US", 11, StageTitlePlace::Alone, "Big Stage 2"},
        {"zh-Hans", 11, StageTitlePlace::BesideBadge, "第2大章"},
        {"zh-Hant", 11, StageTitlePlace::Alone, "第2大章"},
        {"zh-Hant", 9, StageTitlePlace::Alone, "第10章"},
    };
    for (const Case& c : cases) {
        const bool chinese = std::string(c.phone).starts_with("zh");
        // A title is put together from two lookups, the pattern with its XX and the word for
        // "big", so both have to be in the same language.
        Phone phone(c.phone, CountryType::English,
                    {{"stageTitle", chinese ? "第XX章" : "Stage XX"}, {"big", chinese ? "大" : "Big"}});
        Text* text = phone.rt.CreateObject("Title")->AddComponent<Text>();
        // The tag test above and ChineseStagePhone have to agree, or the title would join Chinese
        // word order with English texts or the reverse.
        EXPECT_EQ(ChineseStagePhone(*phone.cm), chinese) << c.phone;
        EXPECT_EQ(StageTitle(c.stageIdx, ChineseStagePhone(*phone.cm), c.place, *text), c.want)
            << c.phone << " stage index " << c.stageIdx;
    }
}
