// brimvale-maps: checks shipped stage maps and catalogues, generates stage maps from word lists and shows
// the daily puzzles ahead.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "StageGenerator.h"
#include "StagePlan.h"
#include "platform/storage/CalendarDate.h"
#include "platform/storage/InstallLayout.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/ContentChecker.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/ContentFile.h"
#include "puzzle/model/DailyPuzzle.h"
#include "puzzle/model/TutorialLevels.h"
#include "puzzle/model/WordList.h"

namespace {

// Content is upper-cased the way a device of this culture would; a fixed default keeps the files from
// depending on the machine's locale.
constexpr const char* kDefaultCulture = "en-US";

// BRIMVALE_CONTENT, else the content the tool was installed or built with.
std::filesystem::path DefaultContentDir() {
    return InstallLayout::Running().ContentDir(std::getenv("BRIMVALE_CONTENT"));
}

// Goes to standard error, so redirected output holds results only, and returns the exit code for
// the commands to pass on.
int Usage() {
    std::cerr << "usage:\n"
                 "  brimvale-maps check [--culture TAG] [CONTENT_DIR]\n"
                 "  brimvale-maps generate [--content DIR] [--plan FILE] [--seed N] [--lang NAME]... "
                 "[--culture TAG]\n"
                 "  brimvale-maps daily --lang NAME --date YYYY-MM-DD [--days N] [--content DIR]\n"
                 "  brimvale-maps check-levels [--culture TAG] [--content DIR] FILE...\n"
                 "  brimvale-maps --version\n"
                 "CONTENT_DIR defaults to "
              << DefaultContentDir().string() << "; TAG (a language tag such as tr-TR) to " << kDefaultCulture
              << "\n";
    return 2;
}

// The word lists feed the generator and the game's daily puzzle; the stage files' check does not read them.
void CheckWordLists(ContentChecker& checker, const std::filesystem::path& dir, const std::string& culture) {
    // Reports are taken by reference, because the word count is written back into them.
    for (ContentChecker::LanguageReport& report : checker.reports) {
        const std::string lang = CountryTypeName(report.ct);
        const std::filesystem::path listPath = dir / "words" / (lang + ".txt");
        // A language without a word list is passed over, not reported.
        if (!std::filesystem::exists(listPath)) continue;
        const WordList list = WordList::Load(listPath, culture);
        report.listWords = static_cast<int32_t>(list.words.size());
        for (const std::string& problem : list.problems)
            checker.warnings.push_back("words/" + problem);
        // An error rather than a warning, so Check exits with 1.
        if (!DailyPuzzle(report.ct, list.words).HasEnoughWords())
            checker.errors.push_back("words/" + lang + ".txt: too few words for a year of daily puzzles (" +
                                     std::to_string(list.words.size()) + ")");
        const std::set<std::string> listed(list.words.begin(), list.words.end());
        // Only a warning: StageGenerator adds catalogue words missing from the list by itself.
        for (const std::string& word : report.catalogue)
            if (!listed.count(word))
                checker.warnings.push_back("collection/" + lang + ".txt: \"" + word +
                                           "\" is not in the word list");
    }
}

// Runs the content checks, adds the word list checks to the same checker and prints everything
// together. The exit code is 0 only when both find no error; warnings about the word lists do not
// change it.
int Check(const std::vector<std::string>& args) {
    std::string culture = kDefaultCulture;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Whatever is not --culture counts as the content folder, and a second one is refused
        // below.
        if (args[i] != "--culture") {
            rest.push_back(args[i]);
        } else if (i + 1 < args.size() && !args[i + 1].empty()) {
            culture = args[++i];
        } else {
            return Usage();
        }
    }
    if (rest.size() > 1) return Usage();
    const std::filesystem::path dir = rest.empty() ? DefaultContentDir() : std::filesystem::path(rest[0]);
    ContentChecker checker(dir, culture);
    const bool ok = checker.Run();
    // Has to follow Run, whose reports it walks, and come before Print so its findings are shown.
    CheckWordLists(checker, dir, culture);
    checker.Print(std::cout);
    // The word list errors came after ok was set, so the error list is looked at again.
    return ok && checker.errors.empty() ? 0 : 1;
}

// Prints the daily levels of a run of days, one stage file line each, for authors to look ahead.
int Daily(const std::vector<std::string>& args) {
    std::filesystem::path dir = DefaultContentDir();
    std::optional<CountryType> lang;
    std::optional<CalendarDate> date;
    long days = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Every option takes a value, so arguments are read in pairs and a lone last one is wrong
        // usage.
        if (i + 1 >= args.size()) return Usage();
        const std::string& value = args[++i];
        if (a == "--content") {
            dir = value;
        } else if (a == "--lang") {
            lang = CountryTypeFromName(value);
            if (!lang || !IsContentLanguage(*lang)) {
                std::cerr << "unknown language " << value << "\n";
                return 2;
            }
        } else if (a == "--date") {
            date = CalendarDate::Parse(value);
            if (!date) {
                std::cerr << "--date wants a real day as YYYY-MM-DD, not \"" << value << "\"\n";
                return 2;
            }
        } else if (a == "--days") {
            char* end = nullptr;
            days = std::strtol(value.c_str(), &end, 10);
            // Text after the number, as in 7d, leaves *end non-zero; an empty value parses as 0
            // and fails the lower limit.
            if (*end || days < 1 || days > 3660) {
                std::cerr << "--days wants a number of days from 1 to 3660\n";
                return 2;
            }
        } else {
            return Usage();
        }
    }
    if (!lang || !date) return Usage();
    const std::string name = CountryTypeName(*lang);
    // Exactly as the game reads the list, so these are the levels players get.
    std::vector<std::string> problems;
    const DailyPuzzle daily = DailyPuzzle::FromContent(dir, *lang, &problems);
    // Warnings stay off standard output, so the printed lines can be saved and given to
    // check-levels.
    for (const std::string& p : problems)
        std::cerr << "warning: " << p << "\n";
    if (!daily.HasEnoughWords()) {
        std::cerr << name << ": too few words for a year of daily puzzles\n";
        return 1;
    }
    int failures = 0;
    for (long d = 0; d < days; ++d) {
        // Going through the day number carries the run across month and year ends.
        const CalendarDate day = CalendarDate::FromDays(date->ToDays() + d);
        const auto level = daily.Make(day);
        if (!level) {
            std::cerr << name << ": no daily level could be made for " << day.ToString() << "\n";
            // One failed day does not end the run; it only turns the exit code into 1.
            ++failures;
            continue;
        }
        std::cout << StageGenerator::FormatLine(*level) << "\n";
    }
    return failures ? 1 : 0;
}

// Checks files of stage file lines (a daily run, a draft) with the shipped stage files' level checks.
int CheckLevels(const std::vector<std::string>& args) {
    std::filesystem::path dir = DefaultContentDir();
    std::string culture = kDefaultCulture;
    std::vector<std::filesystem::path> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--culture" || args[i] == "--content") {
            // Options may stand anywhere among the files; their value must be present and not
            // empty.
            if (i + 1 >= args.size() || args[i + 1].empty()) return Usage();
            if (args[i] == "--culture")
                culture = args[i + 1];
            else
                dir = args[i + 1];
            ++i;
        } else {
            files.emplace_back(args[i]);
        }
    }
    if (files.empty()) return Usage();
    ContentChecker checker(dir, culture);
    bool ok = true;
    for (const auto& file : files) {
        const std::string text =
            ContentFile::Read(file, file.filename().string(), ContentFile::kStageFileBytes);
        // The check stands before ok, so it runs for every file; the other way round, the first
        // bad file would keep the rest from being checked.
        ok = checker.CheckLevelText(text, file.filename().string()) && ok;
    }
    for (const std::string& e : checker.errors)
        std::cout << "error: " << e << "\n";
    if (ok) std::cout << files.size() << " file(s): every level valid and clearable\n";
    return ok ? 0 : 1;
}

// Builds the stage files of the chosen languages in the content folder. Each language is generated
// in memory first and written afterwards, so one that can't be generated keeps its old files.
// Failures are counted and the next language goes on; the exit code is 1 if there was one.
int Generate(const std::vector<std::string>& args) {
    std::filesystem::path dir = DefaultContentDir();
    std::filesystem::path planPath;
    // Kept empty unless given, so that any number, 0 included, can override the plan's seed.
    std::optional<uint64_t> seed;
    std::string culture = kDefaultCulture;
    std::vector<CountryType> languages;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return Usage();
        const std::string& value = args[++i];
        if (a == "--content") {
            dir = value;
        } else if (a == "--plan") {
            planPath = value;
        } else if (a == "--culture" && !value.empty()) {
            culture = value;
        } else if (a == "--seed") {
            // Text without a leading number throws; main reports it and returns 1.
            seed = std::stoull(value);
        } else if (a == "--lang") {
            const auto ct = CountryTypeFromName(value);
            if (!ct || !IsContentLanguage(*ct)) {
                std::cerr << "unknown language " << value << "\n";
                return 2;
            }
            languages.push_back(*ct);
        } else {
            return Usage();
        }
    }
    // Settled after the loop, so a --content given behind other options still decides where the
    // default plan lies.
    if (planPath.empty()) planPath = dir / "stages" / "plan.json";
    if (languages.empty()) languages.assign(kContentLanguages.begin(), kContentLanguages.end());
    // The generator keeps a reference to this plan, so it has to stay alive and unchanged through
    // the language loop.
    StagePlan plan = StagePlan::Load(planPath);
    try {
        // Needed before generating: the generator finds tutorial levels, and bands that start at
        // one, through this.
        plan.tutorials = TutorialLevels::Load(dir);
    } catch (const ContentError& e) {
        std::cerr << "brimvale-maps: " << e.Describe() << "\n";
        return 1;
    }
    int failures = 0;
    for (CountryType ct : languages) {
        const std::string lang = CountryTypeName(ct);
        const std::filesystem::path listPath = dir / "words" / (lang + ".txt");
        const std::filesystem::path cataloguePath = dir / "collection" / (lang + ".txt");
        if (!std::filesystem::exists(listPath) || !std::filesystem::exists(cataloguePath)) {
            // Missing input counts as a failure, so a skipped language also makes the exit code 1.
            std::cerr << lang << ": skipped, no word list or catalogue yet\n";
            ++failures;
            continue;
        }
        try {
            // The list and the catalogue use the same culture, because the generator matches their
            // words by exact text; different upper-casing would make one word two.
            const WordList list = WordList::Load(listPath, culture);
            for (const std::string& p : list.problems)
                std::cerr << "warning: words/" << p << "\n";
            const auto catalogue = CollectingManager::InitCollectingSource(
                ContentFile::Read(cataloguePath, "collection/" + lang + ".txt", ContentFile::kCatalogueBytes),
                "collection/" + lang + ".txt", culture);
            // The time covers building the generator and the levels, not reading or writing files.
            const auto start = std::chrono::steady_clock::now();
            StageGenerator generator(plan, ct, list.words, catalogue, seed.value_or(plan.seed));
            const auto stages = generator.Generate();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

            const std::filesystem::path out = dir / "stages" / lang;
            std::filesystem::create_directories(out);
            std::size_t levels = 0;
            for (std::size_t s = 0; s < stages.size(); ++s) {
                std::string text;
                for (const LevelInfo& level : stages[s])
                    text += StageGenerator::FormatLine(level) + "\n";
                levels += stages[s].size();
                char name[32];
                // Pads to two digits, as in stage_07.txt; 32 bytes hold even the longest 64-bit
                // number.
                std::snprintf(name, sizeof name, "stage_%02zu.txt", s);
                AtomicFile::Write(out / name, text);
            }
            // Stage files past the plan would still be loaded by the game: take them away.
            for (const auto& entry : std::filesystem::directory_iterator(out)) {
                const std::string name = entry.path().filename().string();
                if (!name.starts_with("stage_") || !name.ends_with(".txt")) continue;
                // 10 is the length of stage_ and .txt together, so stage_07.txt yields 07.
                const std::string digits = name.substr(6, name.size() - 10);
                // With 12 stages, stage_12.txt, stage_3.txt and stage_old.txt go, while
                // stage_11.txt stays. The digit test comes before std::stoul, which would throw on
                // a name without digits.
                if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
                    std::stoul(digits) >= stages.size() || digits.size() != 2)
                    std::filesystem::remove(entry.path());
            }
            // The lower limit of 1e-9 keeps a run too short for the clock from dividing by zero.
            std::cout << lang << ": " << stages.size() << " stages, " << levels << " levels in " << seconds
                      << " s (" << static_cast<int>(levels / std::max(seconds, 1e-9)) << " levels/s)\n";
        } catch (const ContentError& e) {
            std::cerr << lang << ": " << e.Describe() << "\n";
            ++failures;
        } catch (const std::exception& e) {
            std::cerr << lang << ": " << e.what() << "\n";
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

} // namespace

// Picks the command by the first argument and hands it the rest. Exit codes are 0 for success, 1
// for failed work and 2 for wrong usage; a standard exception that a command lets through ends as
// 1.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "--version") {
        // BV_VERSION has to be a string literal, as it is joined to its neighbours at compile
        // time.
        std::cout << "brimvale-maps " BV_VERSION "\n";
        return 0;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "check") return Check(args);
        if (command == "generate") return Generate(args);
        if (command == "daily") return Daily(args);
        if (command == "check-levels") return CheckLevels(args);
    } catch (const std::exception& e) {
        std::cerr << "brimvale-maps: " << e.what() << "\n";
        return 1;
    }
    // Only an unknown command gets here.
    return Usage();
}
