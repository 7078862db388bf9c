// The content rules a running game takes from its content and its device: where
// the tutorials sit, and whose rules upper-case the letters.
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <unicode/locid.h>

#include "LogCapture.h"
#include "Scenario.h"
#include "TempContent.h"
#include "base/StageLevel.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/StageMapManager.h"

// Steps print by name in failures.
void PrintTo(TutorialStep step, std::ostream* os) {
    const char* names[] = {"FirstStart", "TwoWordGen", "NoMatch", "AllClear"};
    const auto i = static_cast<std::size_t>(step);
    *os << (i < std::size(names) ? names[i] : "?");
}

namespace {

const std::string& Screen(HeadlessHost& host) { return host.runtime().screens.currentScreen(); }

// Starts a phone and waits for the stage selection, taking the content language
// the chooser offers first.
void ReachStageSelection(HeadlessHost& host, const char* choice) {
    host.Step(2);
    if (choice) host.Tap(host.runtime().FindObject(choice));
    EXPECT_TRUE(host.StepUntil([&] { return Screen(host) == "SelectStage"; }, 3));
}

// The process's own locale for one test (LANG, LC_ALL and ICU's default
// locale), put back afterwards.
class ProcessLocale {
public:
    ProcessLocale(const char* posix, const char* icuId) : icu_(icu::Locale::getDefault()) {
        for (Saved& s : saved_) {
            if (const char* v = std::getenv(s.name)) s.value = v;
            setenv(s.name, posix, 1);
        }
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(icuId), status);
        EXPECT_TRUE(U_SUCCESS(status));
    }
    ~ProcessLocale() {
        for (const Saved& s : saved_) {
            if (s.value)
                setenv(s.name, s.value->c_str(), 1);
            else
                unsetenv(s.name);
        }
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu_, status);
    }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

private:
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    Saved saved_[2] = {{"LANG", {}}, {"LC_ALL", {}}};
    icu::Locale icu_;
};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string AsciiLower(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// The shipped content with its English stage maps and catalogue words written
// in lower case, the way an author may write them (the shipped files are
// upper-case already, which would hide whose rules apply).
class LowerCaseEnglishContent {
public:
    LowerCaseEnglishContent() {
        namespace fs = std::filesystem;
        const fs::path shipped = BV_SOURCE_DIR "/content";
        const fs::path root = dir_.path;
        for (const auto& top : fs::directory_iterator(shipped)) {
            const std::string name = top.path().filename().string();
            if (name != "stages" && name != "collection") {
                fs::create_directory_symlink(top.path(), root / name);
                continue;
            }
            fs::create_directory(root / name);
            for (const auto& entry : fs::directory_iterator(top.path())) {
                const std::string inner = entry.path().filename().string();
                if (name == "stages" && inner == "English") {
                    fs::create_directory(root / name / inner);
                    for (const auto& stage : fs::directory_iterator(entry.path()))
                        std::ofstream(root / name / inner / stage.path().filename(), std::ios::binary)
                            << AsciiLower(ReadText(stage.path()));
                } else if (name == "collection" && inner == "English.txt") {
                    std::istringstream lines(ReadText(entry.path()));
                    std::ofstream out(root / name / inner, std::ios::binary);
                    for (std::string line; std::getline(lines, line);)
                        out << (line.starts_with("*") ? line : AsciiLower(line)) << "\n";
                } else if (entry.is_directory()) {
                    fs::create_directory_symlink(entry.path(), root / name / inner);
                } else {
                    fs::create_symlink(entry.path(), root / name / inner);
                }
            }
        }
    }
    const std::string& Path() const { return dir_.path; }

private:
    TempDir dir_;
};

std::string WithCapitalI(std::string text, const std::string& capitalI) {
    for (std::size_t at = text.find('I'); at != std::string::npos; at = text.find('I', at + capitalI.size()))
        text.replace(at, 1, capitalI);
    return text;
}

} // namespace

TEST(ContentRules, EachContentLanguageHasItsOwnTutorialLevels) {
    struct Case {
        const char* lang;
        const char* choice; // the chooser's button, on the phones that ask
        CountryType ct;
        StageLevel firstStart, twoWordGen, noMatch;
    };
    const Case cases[] = {
        {"en-US", nullptr, CountryType::English, {0, 0}, {0, 20}, {0, 26}},
        {"ko-KR", "KoreanButton", CountryType::Korean, {0, 0}, {0, 11}, {0, 15}},
        {"ja-JP", "JapaneseButton", CountryType::Japanese, {0, 0}, {0, 15}, {0, 18}},
        {"zh-CN", nullptr, CountryType::SimpleChniese, {0, 0}, {0, 11}, {0, 19}},
        {"zh-TW", nullptr, CountryType::TraditionalChniese, {0, 0}, {0, 11}, {0, 19}},
    };
    // Every place some language keeps a tutorial, and a few no language does.
    std::vector<StageLevel> anywhere = {{0, 1}, {1, 0}, {1, 20}};
    for (const Case& c : cases)
        anywhere.insert(anywhere.end(), {c.firstStart, c.twoWordGen, c.noMatch});
    // Each case in its own call, so a failed precondition ends only that case.
    const auto check = [&](const Case& c) {
        SCOPED_TRACE(c.lang);
        TempDir dir;
        auto host = StartPhone(c.lang, dir.path);
        ReachStageSelection(*host, c.choice);
        Runtime& rt = host->runtime();
        ASSERT_EQ(rt.services.Get<CountryManager>().currCountryType(), c.ct);
        EXPECT_EQ(GameUtil::IsTutorialLevel(rt, c.firstStart), TutorialStep::FirstStart);
        EXPECT_EQ(GameUtil::IsTutorialLevel(rt, c.twoWordGen), TutorialStep::TwoWordGen);
        EXPECT_EQ(GameUtil::IsTutorialLevel(rt, c.noMatch), TutorialStep::NoMatch);
        for (StageLevel sl : anywhere) {
            if (sl != c.firstStart && sl != c.twoWordGen && sl != c.noMatch) {
                EXPECT_EQ(GameUtil::IsTutorialLevel(rt, sl), TutorialStep::AllClear) << sl.ToString();
            }
        }
    };
    for (const Case& c : cases)
        check(c);
}

TEST(ContentRules, ContentIsUpperCasedByTheDevicesLanguageNotTheProcessLocale) {
    // The first English level whose answers hold an I, and every other, read as
    // shipped.
    StageMapManager shipped(BV_SOURCE_DIR "/content", "en-US");
    shipped.ChangeStageMap(CountryType::English);
    std::optional<StageLevel> withI;
    for (std::size_t s = 0; s < shipped.stageList.size() && !withI; ++s)
        for (std::size_t l = 0; l < shipped.stageList[s].size() && !withI; ++l)
            for (const std::string& answer : shipped.stageList[s][l].answers)
                if (answer.find('I') != std::string::npos) withI = StageLevel{int32_t(s), int32_t(l)};
    ASSERT_TRUE(withI) << "an English answer with an I";
    CollectingManager shippedCatalogue(BV_SOURCE_DIR "/content", "en-US");

    struct Case {
        const char* posixLocale;
        const char* icuLocale;
        const char* lang;
        std::string capitalI;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "en_US", "tr-TR", "\xC4\xB0"}, // U+0130, the dotted capital I
        {"tr_TR.UTF-8", "tr_TR", "en-US", "I"},
    };
    const LowerCaseEnglishContent content;
    // Each case in its own call, so a failed precondition ends only that case.
    const auto check = [&](const Case& c) {
        SCOPED_TRACE(std::string(c.posixLocale) + " process, " + c.lang + " device");
        const ProcessLocale process(c.posixLocale, c.icuLocale);
        TempDir data;
        HostOptions o;
        o.headless = true;
        o.screenWidth = 1080;
        o.screenHeight = 1920;
        o.lang = c.lang;
        o.platform = "android";
        o.dataDir = data.path;
        o.contentDir = content.Path();
        HeadlessHost host(o, BootGame);
        ReachStageSelection(host, nullptr);
        ASSERT_EQ(host.runtime().services.Get<CountryManager>().currCountryType(), CountryType::English);

        StageMapManager* maps = &host.runtime().services.Get<StageMapManager>();
        ASSERT_NE(maps, nullptr);
        ASSERT_EQ(maps->GetStageCnt(CountryType::English), int32_t(shipped.stageList.size()));
        const std::vector<std::string>& answers = maps->GetAnswer(withI->stageIdx, withI->levelIdx);
        const std::vector<std::string>& expected = shipped.GetAnswer(withI->stageIdx, withI->levelIdx);
        ASSERT_EQ(answers.size(), expected.size());
        for (std::size_t a = 0; a < answers.size(); ++a)
            EXPECT_EQ(answers[a], WithCapitalI(expected[a], c.capitalI));
        // Every answer and every block alike, so each level stays clearable.
        int32_t differing = 0;
        std::string first;
        for (std::size_t st = 0; st < shipped.stageList.size(); ++st) {
            EXPECT_EQ(maps->GetStageLevelCount(int32_t(st)), int32_t(shipped.stageList[st].size()));
            for (std::size_t l = 0; l < shipped.stageList[st].size(); ++l) {
                LevelInfo want = shipped.stageList[st][l];
                for (std::string& answer : want.answers)
                    answer = WithCapitalI(answer, c.capitalI);
                for (auto& row : want.problem)
                    for (std::string& cell : row)
                        cell = WithCapitalI(cell, c.capitalI);
                const auto sl = StageLevel{int32_t(st), int32_t(l)};
                if (maps->GetAnswer(sl.stageIdx, sl.levelIdx) != want.answers ||
                    maps->GetStageMap(sl.stageIdx, sl.levelIdx) != want.problem) {
                    if (differing++ == 0) first = sl.ToString();
                }
            }
        }
        EXPECT_EQ(differing, 0) << "first at " << first;
        // The catalogue is read the same way, so its words still match the answers.
        const auto& catalogue =
            host.runtime().services.Get<CollectingManager>().collectDic.at(CountryType::English);
        const auto& source = shippedCatalogue.collectDic.at(CountryType::English);
        ASSERT_EQ(catalogue.size(), source.size());
        for (std::size_t k = 0; k < source.size(); ++k)
            for (std::size_t w = 0; w < source[k].words.size(); ++w)
                EXPECT_EQ(catalogue[k].words.at(w), WithCapitalI(source[k].words[w], c.capitalI));
    };
    for (const Case& c : cases)
        check(c);
}

namespace {

// A shipped content file with its line `index` (from 0) replaced.
std::string ShippedWithLine(const std::string& relative, std::size_t index, const std::string& line) {
    std::istringstream in(ReadText(BV_SOURCE_DIR "/content/" + relative));
    std::string text;
    std::size_t at = 0;
    for (std::string l; std::getline(in, l); ++at)
        text += (at == index ? line : l) + "\n";
    return text;
}

} // namespace

TEST(ContentRules, ContentThatCannotBePlayedStopsTheStartAndWritesNothing) {
    struct Case {
        const char* why;
        std::function<void(const TempContent&)> breakIt;
        const char* error;
    };
    const Case cases[] = {
        {"a letter the grid lacks",
         [](const TempContent& c) {
             c.Write("stages/English/stage_02.txt",
                     ShippedWithLine("stages/English/stage_02.txt", 2, "3 1 AZ A/B 0/0"));
         },
         "stages/English/stage_02.txt line 3 (level 3): an answer uses a letter the grid does not have"},
        {"a block no answer covers",
         [](const TempContent& c) {
             c.Write("stages/Korean/stage_00.txt",
                     ShippedWithLine("stages/Korean/stage_00.txt", 0, "1 1 AB A/B C/0"));
         },
         "stages/Korean/stage_00.txt line 1 (level 1): can't be cleared"},
        {"a missing catalogue", [](const TempContent& c) { c.Remove("collection/Japanese.txt"); },
         "collection/Japanese.txt: missing"},
        {"a stage file that is a FIFO", [](const TempContent& c) { c.Fifo("stages/English/stage_04.txt"); },
         "stages/English/stage_04.txt: can't be read: not a regular file"},
        {"a line over the cap",
         [](const TempContent& c) {
             c.Write("stages/English/stage_01.txt",
                     ShippedWithLine("stages/English/stage_01.txt", 1,
                                     "2 1 " + std::string(5000, 'A') + " A/A A/A"));
         },
         "stages/English/stage_01.txt line 2: the line is 5012 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempContent content;
        content.MirrorOf(BV_SOURCE_DIR "/content");
        c.breakIt(content);
        TempDir data;
        HostOptions o = PhoneOptions("en-US", data.path, 1080, 1920, content.Root().string());
        try {
            HeadlessHost host(o, BootGame);
            ADD_FAILURE() << "the game started";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        EXPECT_TRUE(std::filesystem::is_empty(data.path)) << "the data folder was written";
    }
}

namespace {

// Starts the game on content and data, and lets it go; the content error when it refused to start.
std::optional<std::string> RefusalOf(const TempContent& content, const TempDir& data) {
    try {
        HeadlessHost host(PhoneOptions("en-US", data.path, 1080, 1920, content.Root().string()), BootGame);
        return std::nullopt;
    } catch (const ContentError& e) {
        return std::string(e.what());
    }
}

const std::string kNotChecked = "content unchanged since its check passed: not checked again";
const std::string kChecking = "content not seen passing its check on this data folder: checking it";
const std::string kBuiltWith = "content the game was built with, checked by the build: not checked again";

// The shipped content with one harmless byte more (settings.json ends in a second line break): content
// the build's note does not cover, so only a data folder's note can spare it the check.
void MirrorOfShippedUnnoted(const TempContent& content) {
    content.MirrorOf(BV_SOURCE_DIR "/content");
    content.Write("settings.json", ReadText(BV_SOURCE_DIR "/content/settings.json") + "\n");
}

} // namespace

// The content the game was built with passed the start's check when it was built: a first start on the
// same bytes, in any culture, neither checks it nor writes a note; a byte more and the start checks.
TEST(ContentRules, TheContentTheGameWasBuiltWithIsNotCheckedAgain) {
    for (const char* culture : {"en-US", "tr-TR", "ko-KR"}) {
        SCOPED_TRACE(culture);
        TempContent content;
        content.MirrorOf(BV_SOURCE_DIR "/content");
        TempDir data;
        LogCapture log;
        HeadlessHost host(PhoneOptions(culture, data.path, 1080, 1920, content.Root().string()), BootGame);
        EXPECT_TRUE(log.Contains(kBuiltWith));
        EXPECT_FALSE(log.Contains(kChecking));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data.path) / "cache" / "content-check"));
    }
    TempContent content;
    MirrorOfShippedUnnoted(content);
    TempDir data;
    LogCapture log;
    ASSERT_EQ(RefusalOf(content, data), std::nullopt);
    EXPECT_TRUE(log.Contains(kChecking));
    EXPECT_FALSE(log.Contains(kBuiltWith));
}

// A passing start notes its content in the data folder; the next start skips the check only for content
// unchanged byte for byte, so any edit, added or removed file is checked again and refused.
TEST(ContentRules, ContentChangedAfterAPassingStartIsCheckedAgain) {
    struct Case {
        const char* why;
        std::function<void(const TempContent&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"a level edited",
         [](const TempContent& c) {
             c.Write("stages/English/stage_02.txt",
                     ShippedWithLine("stages/English/stage_02.txt", 2, "3 1 AZ A/B 0/0"));
         },
         "stages/English/stage_02.txt line 3 (level 3): an answer uses a letter the grid does not have"},
        {"a stage file taken away", [](const TempContent& c) { c.Remove("stages/Japanese/stage_03.txt"); },
         "stages/Japanese/stage_03.txt: missing"},
        {"a stage file added",
         [](const TempContent& c) { c.Write("stages/Korean/stage_99.txt", "1 1 AB A/B 0/0\n"); },
         "(the next stage file is stage_99.txt)"},
        {"a catalogue word added",
         [](const TempContent& c) {
             c.Write("collection/English.txt",
                     ReadText(BV_SOURCE_DIR "/content/collection/English.txt") + "QQZXW\n");
         },
         "\"QQZXW\""},
        {"settings no longer JSON", [](const TempContent& c) { c.Write("settings.json", "{"); },
         "settings.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempContent content;
        MirrorOfShippedUnnoted(content);
        TempDir data;
        LogCapture log;
        ASSERT_EQ(RefusalOf(content, data), std::nullopt);
        EXPECT_FALSE(log.Contains(kNotChecked)) << "the first start did not check";
        ASSERT_EQ(RefusalOf(content, data), std::nullopt);
        EXPECT_TRUE(log.Contains(kNotChecked)) << "unchanged content was checked again";
        c.change(content);
        const std::optional<std::string> refused = RefusalOf(content, data);
        ASSERT_TRUE(refused) << "the changed content was let through";
        EXPECT_NE(refused->find(c.error), std::string::npos) << *refused;
    }
}

// A note in the data folder that no passing start on this content wrote (torn, foreign, of other
// content, too long, not a file) is no reason to skip the check.
TEST(ContentRules, AForeignContentNoteIsIgnored) {
    struct Case {
        const char* why;
        std::string note; // empty: a folder in the note's place
    };
    const Case cases[] = {
        {"garbage bytes", std::string("\x00\xff garbage\n", 11)},
        {"cut short", "brimvale content check\n0123"},
        {"another content's digest", "brimvale content check\n" + std::string(64, '0') + "\n"},
        {"far too long", "brimvale content check\n" + std::string(1 << 16, 'a') + "\n"},
        {"a folder", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempContent content;
        content.MirrorOf(BV_SOURCE_DIR "/content");
        content.Write("stages/English/stage_02.txt",
                      ShippedWithLine("stages/English/stage_02.txt", 2, "3 1 AZ A/B 0/0"));
        TempDir data;
        const std::filesystem::path note = std::filesystem::path(data.path) / "cache" / "content-check";
        std::filesystem::create_directories(c.note.empty() ? note : note.parent_path());
        if (!c.note.empty()) std::ofstream(note, std::ios::binary) << c.note;
        const std::optional<std::string> refused = RefusalOf(content, data);
        ASSERT_TRUE(refused) << "the broken content was let through";
        EXPECT_NE(refused->find("stages/English/stage_02.txt line 3 (level 3)"), std::string::npos)
            << *refused;
    }
}

// A start that skips the check, and so parses each stage only when it is opened, plays the same levels as
// the start that checked them.
TEST(ContentRules, AStartOnNotedContentHasTheSameLevels) {
    TempContent content;
    MirrorOfShippedUnnoted(content);
    TempDir data;
    ASSERT_EQ(RefusalOf(content, data), std::nullopt);
    LogCapture log;
    HeadlessHost host(PhoneOptions("en-US", data.path, 1080, 1920, content.Root().string()), BootGame);
    ReachStageSelection(host, nullptr);
    ASSERT_TRUE(log.Contains(kNotChecked));
    const CountryType ct = host.runtime().services.Get<CountryManager>().currCountryType();
    StageMapManager& maps = host.runtime().services.Get<StageMapManager>();
    StageMapManager shipped(content.Root(), "en-US");
    shipped.ChangeStageMap(ct);
    ASSERT_EQ(maps.GetStageCnt(ct), int32_t(shipped.stageList.size()));
    for (int32_t s = 0; s < maps.GetStageCnt(ct); ++s) {
        ASSERT_EQ(maps.GetStageLevelCount(s), shipped.GetStageLevelCount(s));
        for (int32_t l = 0; l < maps.GetStageLevelCount(s); ++l) {
            EXPECT_EQ(maps.GetAnswer(s, l), shipped.GetAnswer(s, l));
            EXPECT_EQ(maps.GetStageMap(s, l), shipped.GetStageMap(s, l));
        }
    }
}
