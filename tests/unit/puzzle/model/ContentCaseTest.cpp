#include <gtest/gtest.h>
#include <unicode/locid.h>

#include "TempContent.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/LetterText.h"
#include "puzzle/model/StageMapManager.h"
#include "puzzle/model/StageMapParser.h"

namespace {

// Sets ICU's default locale for one test and puts the old one back.
class IcuDefaultLocale {
public:
    explicit IcuDefaultLocale(const char* id) : saved_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(id), status);
        EXPECT_TRUE(U_SUCCESS(status));
    }
    ~IcuDefaultLocale() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }

private:
    icu::Locale saved_;
};

std::string CatalogueWord(const std::string& word, std::string_view culture) {
    const auto list = CollectingManager::InitCollectingSource("*C\n" + word, "catalogue", culture);
    return list.at(0).words.at(0);
}

} // namespace

// The catalogue keeps a word's letters one character each and its bytes as they are; the mapping of
// single characters is CultureCase's (tests/unit/platform/text).
TEST(ContentCase, CatalogueWordsKeepOneCharacterPerLetter) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E"}, // ß has no one-letter capital: it stays
        {"ab\xFF"
         "c",
         "AB\xFF"
         "C"}, // an ill-formed byte is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const std::string upper = CatalogueWord(c.in, "en-US");
        EXPECT_EQ(upper, c.out);
        EXPECT_EQ(LetterText::Utf16Length(upper), LetterText::Utf16Length(c.in));
    }
}

// Every content reader upper-cases with the culture it is handed, whatever the process's own locale is.
TEST(ContentCase, ReadersFollowTheCultureTheyAreGivenNotTheProcessLocale) {
    struct Case {
        const char* processLocale;
        const char* culture;
        const char* word; // "kiwi" upper-cased
        const char* letter;
    };
    const Case cases[] = {
        {"en_US", "tr-TR", "K\xC4\xB0W\xC4\xB0", "\xC4\xB0"}, // dotted capital I
        {"tr_TR", "en-US", "KIWI", "I"},
        {"tr_TR", "az-AZ", "K\xC4\xB0W\xC4\xB0", "\xC4\xB0"},
        {"en_US", "en-GB", "KIWI", "I"},
    };
    TempContent content;
    content.Write("stages/English/stage_00.txt", "1 1 kiwi k/i w/i\n");
    content.Write("collection/English.txt", "*Fruit\nkiwi\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.processLocale) + " process, " + c.culture + " device");
        const IcuDefaultLocale process(c.processLocale);
        const LevelInfo level = StageMapParser::ParseLine("1 1 kiwi k/i w/i", "stage_00.txt", 1, c.culture);
        EXPECT_EQ(level.answers.at(0), c.word);
        EXPECT_EQ(level.problem[0][1], c.letter);
        EXPECT_EQ(CatalogueWord("kiwi", c.culture), c.word);

        StageMapManager stages(content.Root(), c.culture);
        stages.ChangeStageMap(CountryType::English);
        EXPECT_EQ(stages.GetAnswer(0, 0).at(0), c.word);
        EXPECT_EQ(stages.GetStageMap(0, 0)[1][1], c.letter);
        CollectingManager catalogue(content.Root(), c.culture);
        catalogue.ChangeCurrCountryCollectList(CountryType::English);
        EXPECT_TRUE(catalogue.IsCollectingWord(c.word));
    }
}
