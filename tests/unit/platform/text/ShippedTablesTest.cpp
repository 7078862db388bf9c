/*
 * Checks the shipped text and term tables against what the game asks of them. The key lists here
 * are the reference: a table must hold just those keys, with a text in each language. Further
 * tests compare translations with the English column, which is index 0, for placeholders that must
 * survive and for texts left untranslated. The rest check exact wording, the Chinese stage title,
 * the native language names and the shaping of Arabic. The tests that only read the tables share
 * one loaded copy, while those that look texts up by current language load their own.
 */
#include "platform/text/ArabicShaper.h"
#include "platform/text/Localization.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

// Checks the tables the game ships, the way a translator's edit could break them.
namespace {

// Points into the source tree, so an edit to a table is checked without installing the game first.
const std::string kTables = std::string(BV_SOURCE_DIR) + "/content/localization/";

// Loaded at the first call and kept for the rest of the run. It is const and shared, so a test
// that needs SetLanguage must load its own and cannot change the language under another test.
const Localization& Shipped() {
    static const Localization loc = Localization::LoadFolder(kTables);
    return loc;
}

// Every key the screens, popups, toasts, notifications and dialogs look up.
const std::vector<std::string> kTextKeys = {"saveFailedDiskFull",
                                            "saveFailedReadOnly",
                                            "saveFailedUnreachable",
                                            "damagedKept",
                                            "gameRule1",
                                            "gameRule2",
                                            "watch",
                                            "hint",
                                            "levelButton",
                                            "stageTitle",
                                            "big",
                                            "play",
                                            "next",
                                            "nextLevel",
                                            "nextStage",
                                            "reward",
                                            "unlock",
                                            "coin",
                                            "close",
                                            "useHintDesc",
                                            "storeTitle",
                                            "lackCoinTitle",
                                            "freeCoin",
                                            "showAdDesc",
                                            "coinAdDesc",
                                            "seeMore",
                                            "collectingReward",
                                            "gameLanguage",
                                            "credit",
                                            "creditPeople",
                                            "tutorial1",
                                            "tutorial2",
                                            "tutorial3",
                                            "push1",
                                            "push2",
                                            "reviewTitle",
                                            "reviewDesc",
                                            "reviewFeedback",
                                            "reviewRate",
                                            "reviewClose",
                                            "choiceTextTitle",
                                            "choiceTextEnglish",
                                            "choiceTextKorean",
                                            "hintTitle",
                                            "collectionTitle",
                                            "tutorialTitle",
                                            "quitTitle",
                                            "keysLine",
                                            "settingTitle",
                                            "freeCoinTitle",
                                            "coinAdTitle",
                                            "stageClearTitle",
                                            "cloudTitle",
                                            "yes",
                                            "no",
                                            "signIn",
                                            "comingSoon",
                                            "settingTutoDesc",
                                            "koreanTutoDesc",
                                            "simpleChineseTutoDesc",
                                            "traditionalChineseTutoDesc",
                                            "tapToContinue",
                                            "allLettersShown",
                                            "praiseGreat",
                                            "praiseAwesome",
                                            "praiseBrilliant",
                                            "praiseWonderful",
                                            "praiseExcellent",
                                            "praiseSuperb",
                                            "videosBackAt",
                                            "videosBackLater"};

// The spelling is part of the key, "deativation" included: ExpectComplete compares these strings
// with the table's keys, so a name can change only here and in the table together. A key added to
// or taken from the table has to be added or removed here as well.
const std::vector<std::string> kCloudTerms = {
    "askSyncDesc_And", "activationCloudDesc_iOS", "deativationCloudDesc_iOS", "activationCloudDesc_And",
    "deativationCloudDesc_And", "gameDataSyncDesc_iOS", "gameDataSyncDesc_And", "checkCloudActivation_iOS",
    "checkCloudActivation_And",
    // The desktop's own, for a cloud in a folder, on a server or nowhere.
    "activationCloudDescFolder_Desktop", "activationCloudDescServer_Desktop", "noCloudDesc_Desktop",
    "noCloudSetup_Desktop", "deactivationCloudDescFolder_Desktop", "deactivationCloudDescServer_Desktop",
    "retryCloud_Desktop", "retryingCloud_Desktop", "retryConnected_Desktop", "retryFailed_Desktop",
    "cloudReasonNotThere_Desktop", "cloudReasonNoPermission_Desktop", "cloudReasonReadOnly_Desktop",
    "cloudReasonNotAFolder_Desktop", "cloudReasonDiskFull_Desktop", "cloudReasonHostUnknown_Desktop",
    "cloudReasonNoAnswer_Desktop", "cloudReasonSecure_Desktop", "cloudReasonSignIn_Desktop",
    "cloudReasonSettings_Desktop", "cloudReasonOther_Desktop"};

// The places ("{folder}", "{reason}", …) in a cloud term, in order of first appearance.
std::vector<std::string> PlacesIn(const std::string& text) {
    std::vector<std::string> places;
    // Each search starts one past the last opening brace, so the scan moves on even when two
    // braces stand side by side.
    for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
        const size_t end = text.find('}', at);
        // A brace that is never closed ends the scan; the places found before it are still
        // returned.
        if (end == std::string::npos) break;
        const std::string place = text.substr(at, end - at + 1);
        // A place named twice counts once, so a translation may repeat one or mention it less
        // often than the English does.
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
    }
    // Sorted because word order differs between languages: "{server} in {folder}" and "{folder}:
    // {server}" both give {folder}, {server} and compare as equal.
    std::sort(places.begin(), places.end());
    return places;
}

// Keys whose text gets a number (or, for videosBackAt, a time of day) put in place of "XX".
const std::vector<std::string> kNumberKeys = {"levelButton", "stageTitle", "coin",       "useHintDesc",
                                              "freeCoin",    "showAdDesc", "coinAdDesc", "videosBackAt"};

// Compares the keys in both directions and then asks for each key in each language. The checks are
// EXPECTs, so one run lists all the gaps a translator has to fill.
void ExpectComplete(const LocalizationTable& table, const std::vector<std::string>& keys, const char* name) {
    // Compares vectors, so the order of the columns counts too; other tests here rely on English
    // being column 0.
    EXPECT_EQ(table.Codes(), LocalizationTable::KnownCodes()) << name << ": all fifteen codes, English first";
    // Compares sets, so rows may stand in any order, but a missing key and a surplus one both
    // fail.
    EXPECT_EQ(std::set<std::string>(table.Keys().begin(), table.Keys().end()),
              std::set<std::string>(keys.begin(), keys.end()))
        << name << ": exactly the keys the game looks up";
    for (const std::string& key : keys)
        for (int i = 0; i < static_cast<int>(table.Codes().size()); ++i)
            EXPECT_NE(table.Find(key, i), nullptr)
                << name << ": \"" << key << "\" has no " << table.Codes()[i];
}

TEST(ShippedTablesTest, EveryKeyHasATextInAllFifteenLanguages) {
    ExpectComplete(Shipped().Texts(), kTextKeys, "texts.tsv");
    ExpectComplete(Shipped().Terms(), kCloudTerms, "cloudTerms.tsv");
}

// English sets the standard in two steps: its places must be in the known list, and then each
// translation must have the same ones. A place misspelled in all languages alike is caught by the
// first step, one misspelled in a single translation by the second.
TEST(ShippedTablesTest, CloudTermsKeepTheirPlacesInEveryLanguage) {
    const LocalizationTable& terms = Shipped().Terms();
    // A new place used in a cloud term has to be added here, or the English text fails as unknown.
    const std::vector<std::string> known = {"{folder}", "{folderKey}", "{logOption}", "{player}",
                                            "{reason}", "{server}",    "{serverKey}", "{settings}"};
    for (const std::string& key : kCloudTerms) {
        const std::string* english = terms.Find(key, 0);
        ASSERT_NE(english, nullptr) << key;
        const std::vector<std::string> places = PlacesIn(*english);
        for (const std::string& p : places)
            EXPECT_NE(std::find(known.begin(), known.end(), p), known.end())
                << key << ": unknown place " << p;
        // Starts at 1 because column 0 is the English text the others are compared with.
        for (int i = 1; i < static_cast<int>(terms.Codes().size()); ++i) {
            const std::string* text = terms.Find(key, i);
            if (!text) continue; // told by the completeness test
            EXPECT_EQ(PlacesIn(*text), places) << key << " in " << terms.Codes()[i] << ": " << *text;
        }
    }
}

// Checks both directions: the keys in kNumberKeys must contain "XX" in each language, and the
// remaining keys must not. A text that starts or stops taking a number therefore needs its key
// added to or removed from that list.
TEST(ShippedTablesTest, NumberTextsKeepTheirPlaceholder) {
    const LocalizationTable& texts = Shipped().Texts();
    for (const std::string& key : kNumberKeys)
        for (int i = 0; i < static_cast<int>(texts.Codes().size()); ++i) {
            const std::string* text = texts.Find(key, i);
            // Stops the test here, as the next check follows the pointer.
            ASSERT_NE(text, nullptr) << key;
            EXPECT_NE(text->find("XX"), std::string::npos)
                << key << " in " << texts.Codes()[i] << ": " << *text;
        }
    // No other text may hold it, or a plain lookup would show "XX" on screen.
    for (const std::string& key : texts.Keys()) {
        if (std::find(kNumberKeys.begin(), kNumberKeys.end(), key) != kNumberKeys.end()) continue;
        for (int i = 0; i < static_cast<int>(texts.Codes().size()); ++i)
            EXPECT_EQ(texts.Find(key, i)->find("XX"), std::string::npos) << key << " in " << texts.Codes()[i];
    }
}

TEST(ShippedTablesTest, EnglishLightTextsAreExact) {
    // No language is set, so the lines below also depend on a newly loaded Localization starting
    // in English.
    Localization loc = Localization::LoadFolder(kTables);
    EXPECT_EQ(loc.Get("reward"), "Reward");
    EXPECT_EQ(loc.Get("nextLevel"), "Next Level");
    EXPECT_EQ(loc.Get("collectingReward"), "Collecting reward");
    EXPECT_EQ(loc.Get("levelButton"), "Level XX");
    EXPECT_EQ(loc.Get("stageTitle"), "Stage XX");
}

TEST(ShippedTablesTest, ChineseStageTitleEndsInOneCharacterForTheBigBadge) {
    // In Chinese the "big" text goes just before the title's last character: 第3章 becomes 第3大章.
    Localization loc = Localization::LoadFolder(kTables);
    // The simplified and the traditional text are separate columns, so each is checked by itself.
    for (const char* code : {"zh-CN", "zh-TW"}) {
        loc.SetLanguage(code);
        const std::string& title = loc.Get("stageTitle");
        const std::size_t xx = title.find("XX");
        // Needed before the arithmetic below: without "XX", xx would be npos and xx + 2 would wrap
        // round to 1.
        ASSERT_NE(xx, std::string::npos);
        // Sizes are in bytes, and a common Chinese character takes three in UTF-8. For 第XX章 the
        // size is 3 + 2 + 3 = 8 and xx is 3, which leaves 8 - 5 = 3.
        EXPECT_EQ(title.size() - (xx + 2), 3u) << code << ": one CJK character after the number";
        EXPECT_EQ(loc.Get("big"), "大") << code;
    }
}

// Despite its name, the key "choiceTextKorean" holds each language's own name in its own script,
// so the Japanese column says 日本語 and not the Japanese word for Korean.
TEST(ShippedTablesTest, NativeChoiceCaptionFollowsThePhoneLanguage) {
    Localization loc = Localization::LoadFolder(kTables);
    loc.SetLanguage("ko");
    EXPECT_EQ(loc.Get("choiceTextKorean"), "한국어");
    loc.SetLanguage("ja");
    EXPECT_EQ(loc.Get("choiceTextKorean"), "日本語");
}

// Catches a cell filled by copying the English one, which the completeness test accepts because it
// is not empty. A text that is rightly the same in some language needs its key in the set below,
// which then excuses it in all languages.
TEST(ShippedTablesTest, TranslationsAreNotEnglishCopies) {
    // Where the same text is right on purpose: language names, "Level" as German and Indonesian players
    // say it, and the Spanish "No".
    const std::set<std::string> sameOnPurpose = {"choiceTextEnglish", "choiceTextKorean", "levelButton",
                                                 "no"};
    const LocalizationTable& texts = Shipped().Texts();
    for (const std::string& key : texts.Keys()) {
        if (sameOnPurpose.contains(key)) continue;
        const std::string& english = *texts.Find(key, 0);
        // Compares whole strings, so a translation that merely contains English words passes.
        for (int i = 1; i < static_cast<int>(texts.Codes().size()); ++i)
            EXPECT_NE(*texts.Find(key, i), english) << key << " in " << texts.Codes()[i];
    }
}

TEST(ShippedTablesTest, EveryArabicTextShapesIntoPresentationForms) {
    // Every Arabic text of both tables must come out joined, in both lookup modes.
    for (const LocalizationTable* table : {&Shipped().Texts(), &Shipped().Terms()}) {
        // The Arabic texts stand in the column with the code "af", so that is the code to look up
        // here; "ar" is not a known one.
        const int af = table->CodeIndex("af");
        for (const std::string& key : table->Keys())
            for (ArabicShaper::Mode mode : {ArabicShaper::Mode::Plain, ArabicShaper::Mode::Formatted}) {
                const std::string shaped = ArabicShaper::Shape(*table->Find(key, af), mode);
                // Arabic letters U+0621..U+064A are the two-byte sequences D8 A1 .. D9 8A.
                for (std::size_t i = 0; i + 1 < shaped.size(); ++i) {
                    // Read as unsigned, because a signed char would be negative here and never
                    // equal 0xD8. Looking at each byte pair without decoding is enough: D8 and D9
                    // cannot be continuation bytes, so they mark the start of a character wherever
                    // they turn up.
                    const auto lead = static_cast<unsigned char>(shaped[i]);
                    const auto next = static_cast<unsigned char>(shaped[i + 1]);
                    // An unshaped seen, U+0633, is D8 B3 and is caught by the first half; meem,
                    // U+0645, is D9 85 and is caught by the second. The eastern digit U+0661 is D9
                    // A1, above 8A, so the digits Plain mode writes pass, as do the diacritics
                    // from U+064B (D9 8B) that Formatted mode keeps.
                    const bool baseLetter = (lead == 0xD8 && next >= 0xA1) || (lead == 0xD9 && next <= 0x8A);
                    EXPECT_FALSE(baseLetter) << key << ": unshaped letter at byte " << i;
                }
            }
    }
}

} // namespace
