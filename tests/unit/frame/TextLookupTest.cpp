#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "frame/CountryManager.h"
#include "frame/GameServices.h"
#include "frame/GameUtil.h"
#include "platform/text/LocalizationTable.h"
#include "platform/ui/Text.h"

namespace {
struct FakeTexts : GameServices {
    std::map<std::string, std::string> texts;
    std::string LookUp(const std::string& key) override {
        auto it = texts.find(key);
        return it == texts.end() ? key : it->second;
    }
};

// A run on a phone with the given system language, its text lookups served from `texts`.
struct Phone {
    Runtime rt;
    FakeTexts services;
    CountryManager* cm;
    Phone(const char* tag, CountryType content, std::map<std::string, std::string> texts = {}) {
        services.texts = std::move(texts);
        GameServices::Install(&services);
        rt.device.languageTag = tag;
        rt.device.systemLanguage = SystemLanguageFromTag(tag);
        cm = CountryManager::Instance();
        cm->SetCurrCountryType(content);
        cm->SetLanguage();
    }
    ~Phone() { GameServices::Install(nullptr); }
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
        {"zh-TW", CountryType::TraditionalChniese, "開始", true, "chinaFont"},
        {"en-US", CountryType::Japanese, "さくら", true, "japanFont"},
        {"en-US", CountryType::None, "CAT", true, "englishFont"},
    };
    for (const Case& c : cases) {
        Phone p(c.phone, c.content);
        const std::string& got =
            c.puzzle ? p.cm->GetCurrFontByCurrCountry(c.source) : p.cm->GetCurrFont(c.source);
        EXPECT_EQ(got, c.font) << c.phone << " " << c.source;
    }
}

TEST(TextLookup, LookupSetsTheElementsFont) {
    Phone p("ko-KR", CountryType::English, {{"reward", "Reward"}, {"hint", "힌트"}});
    Text* t = Object::Create("t")->AddComponent<Text>();
    EXPECT_EQ(GameUtil::GetTextValue("reward", t), "Reward");
    EXPECT_EQ(t->font, "englishLightFont");
    EXPECT_EQ(GameUtil::GetTextValue("hint", t), "힌트");
    EXPECT_EQ(t->font, "koreanFont");
}

TEST(TextLookup, FormattedReplacesEveryXX) {
    Phone p("en-US", CountryType::English, {{"twice", "XX coins now, XX later"}});
    EXPECT_EQ(GameUtil::GetFormatedTextValue("twice", 60, nullptr), "60 coins now, 60 later");
    EXPECT_EQ(GameUtil::GetFormatedTextValue("twice", 0, nullptr), "0 coins now, 0 later");
    EXPECT_EQ(GameUtil::GetFormatedTextValue("twice", -5, nullptr), "-5 coins now, -5 later");
}

TEST(TextLookup, InterfaceLanguageAndSuggestedContent) {
    struct Case {
        const char* tag;
        const char* code;
        CountryType suggested;
    };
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
    std::string plain = GameUtil::GetTextValue("plain", nullptr);
    std::string formatted = GameUtil::GetFormatedTextValue("fmt", 3, nullptr);
    EXPECT_NE(plain.find("\u0663"), std::string::npos) << "plain texts get Eastern Arabic digits";
    EXPECT_EQ(plain.find("\u064E"), std::string::npos) << "and lose their diacritics";
    EXPECT_NE(formatted.find('3'), std::string::npos) << "formatted texts keep Western digits";
    EXPECT_NE(formatted.find("\u064E"), std::string::npos) << "and their diacritics";
    EXPECT_EQ(plain.find("\u0645"), std::string::npos) << "letters come out in their presentation forms";
}

// Every key the code looks up exists in every interface language, and keys looked up with a number
// hold "XX".
TEST(TextLookup, EveryKeyUsedInCodeIsTranslated) {
    auto table = LocalizationTable::LoadFile(BV_SOURCE_DIR "/content/localization/texts.tsv");
    std::regex plain(R"(GetTextValue\(\s*"([A-Za-z0-9_]+)\")"),
        formatted(R"(GetFormatedTextValue\(\s*"([A-Za-z0-9_]+)\")");
    std::set<std::string> used, numbered;
    for (auto& f : std::filesystem::recursive_directory_iterator(BV_SOURCE_DIR "/src")) {
        if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
        std::ifstream in(f.path());
        std::stringstream ss;
        ss << in.rdbuf();
        std::string src = ss.str();
        for (std::sregex_iterator it(src.begin(), src.end(), plain), end; it != end; ++it)
            used.insert((*it)[1]);
        for (std::sregex_iterator it(src.begin(), src.end(), formatted), end; it != end; ++it) {
            used.insert((*it)[1]);
            numbered.insert((*it)[1]);
        }
    }
    ASSERT_FALSE(used.empty());
    for (const std::string& key : used) {
        ASSERT_TRUE(table.HasKey(key)) << key;
        for (const std::string& code : LocalizationTable::KnownCodes()) {
            const std::string* text = table.Find(key, table.CodeIndex(code));
            ASSERT_NE(text, nullptr) << key << " in " << code;
            if (numbered.count(key)) {
                EXPECT_NE(text->find("XX"), std::string::npos) << key << " in " << code;
            }
        }
    }
}
