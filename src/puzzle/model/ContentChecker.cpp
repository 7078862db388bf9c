/*
 * Checks that the settings, stage files, tutorial places and word catalogues can be loaded and
 * that every level can be cleared. Run reads the settings and tutorials first, then starts
 * CheckLanguage for each language on its own thread; that parses the stages, passes each level to
 * CheckLevel, and compares the tutorials and the catalogue with the levels found. Workers write
 * only to their own findings, which Run merges into the public lists in language order. The budget
 * decides how thorough the work is: CheckAtStart uses the lighter kAtStart and hands the parsed
 * levels on, so that they need not be parsed again.
 */
#include "puzzle/model/ContentChecker.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <iomanip>
#include <mutex>
#include <sstream>
#include <unicode/utf8.h>
#include <unordered_set>

#include "base/StageLevel.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Settings.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/ContentFile.h"
#include "puzzle/model/GridGeometry.h"
#include "puzzle/model/LetterText.h"
#include "puzzle/model/LevelSolver.h"
#include "puzzle/model/StageMapManager.h"
#include "puzzle/model/StageMapParser.h"

namespace {

// The levels at which the result view asks for a store review; they must exist in every language.
constexpr StageLevel kReviewPoints[] = {{0, 30}, {4, 0}, {10, 6}};

constexpr const char* kSettingsFile = "settings.json";

// Above this many levels in a language, its stages are checked side by side.
constexpr std::size_t kLevelsCheckedInline = 2000;

// Accepts the empty-cell mark or a single UTF-16 unit. "/" is refused because CheckLevel joins the
// cells of a row with it, and a "/" block could not be told from a separator.
bool IsCell(const std::string& cell) {
    return cell == GridGeometry::kEmptyCell ||
           (LetterText::IsBmpOnly(cell) && LetterText::Utf16Length(cell) == 1 && cell != "/");
}

// The solver's way, checked against the trace rule rather than trusted: each path a valid trace that
// spells its answer, and no block on two paths.
bool IsPlayable(const LevelInfo& level, const LevelSolution& solution) {
    // The blocks taken so far, over all paths. Inserting one a second time fails, which catches
    // both two answers sharing a block and one path crossing itself. Unused blocks need no test
    // here, since CheckLevel has already matched the letter counts exactly.
    std::set<GridCell> used;
    for (std::size_t a = 0; a < level.answers.size(); ++a) {
        const std::vector<GridCell>& path = solution.paths.at(a);
        if (!GridGeometry::IsValidTrace(level.problem, path)) return false;
        const std::vector<std::string> letters = LetterText::SplitLetters(level.answers[a]);
        if (letters.size() != path.size()) return false;
        for (std::size_t k = 0; k < path.size(); ++k)
            if (level.problem[path[k].row][path[k].col] != letters[k] || !used.insert(path[k]).second)
                return false;
    }
    return true;
}

// The characters of checked text (well-formed UTF-8 of the BMP), appended as UTF-16 units.
void AppendUnits(std::string_view text, std::vector<char16_t>& out) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // U8_NEXT moves i past the whole character, so the loop has no step of its own. The cast to
    // char16_t loses nothing only because the callers pass BMP text; a character above U+FFFF
    // would be cut short.
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        out.push_back(static_cast<char16_t>(c));
    }
}

// A BMP character back as UTF-8, for messages.
std::string Utf8Of(char16_t unit) {
    uint8_t bytes[4];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(unit));
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

// Every block is used by exactly one answer, so the answers' letters and the blocks must be the same
// multiset; the first letter they disagree on, described, or nothing. Cells and answers are already known
// to be BMP characters.
std::optional<std::string> BlocksAndLettersDiffer(const LevelInfo& level) {
    std::vector<char16_t> blocks, letters;
    for (const auto& row : level.problem)
        for (const std::string& cell : row)
            if (!GridGeometry::IsEmptyCell(cell)) AppendUnits(cell, blocks);
    for (const std::string& answer : level.answers)
        AppendUnits(answer, letters);
    // Both lists must be sorted, as binary_search, equal_range and the mismatch comparison below
    // all depend on it.
    std::sort(blocks.begin(), blocks.end());
    std::sort(letters.begin(), letters.end());
    // A letter with no block at all is the plainer fault; say it first.
    for (char16_t letter : letters)
        if (!std::binary_search(blocks.begin(), blocks.end(), letter))
            return "an answer uses a letter the grid does not have (\"" + Utf8Of(letter) + "\")";
    const auto count = [](const std::vector<char16_t>& in, char16_t unit) {
        const auto range = std::equal_range(in.begin(), in.end(), unit);
        return range.second - range.first;
    };
    // For blocks A A B C and letters A B C, the lists first differ at A against B. The smaller
    // unit is A, counted 2 and 1, so one "A" block is left over. With the two lists swapped, the
    // same A is found and the answers need one more.
    const auto [b, l] = std::mismatch(blocks.begin(), blocks.end(), letters.begin(), letters.end());
    if (b == blocks.end() && l == letters.end()) return std::nullopt;
    // The smaller unit at the first difference is the one whose counts differ.
    const char16_t unit = l == letters.end() || (b != blocks.end() && *b < *l) ? *b : *l;
    const auto have = count(blocks, unit);
    const auto need = count(letters, unit);
    if (have > need)
        return "can't be cleared: " + std::to_string(have - need) + " \"" + Utf8Of(unit) +
               "\" block(s) left over that no answer uses";
    return "can't be cleared: the answers need " + std::to_string(need - have) + " more \"" + Utf8Of(unit) +
           "\" block(s) than the grid holds";
}

} // namespace

ContentChecker::ContentChecker(std::filesystem::path contentDir, std::string culture, Budget budget)
    : dir_(std::move(contentDir)), culture_(std::move(culture)), budget_(budget) {}

// Clears the results of an earlier run but not stageTexts, which is input: CheckAtStart fills it
// just before calling. Problems are collected, not thrown, so one run reports as many as it can;
// warnings alone still return true.
bool ContentChecker::Run() {
    errors.clear();
    warnings.clear();
    reports.clear();
    levels.clear();
    tutorials_.reset();
    CheckSettings();
    try {
        // Must be finished before the threads start, because each CheckLanguage reads tutorials_
        // without a lock. If loading fails, tutorials_ stays empty and the tutorial checks are
        // skipped, leaving this one error.
        tutorials_ = TutorialLevels::Load(dir_);
    } catch (const ContentError& e) {
        errors.push_back(e.Describe());
    }
    // The languages share nothing but what was read above, so each is checked on its own thread: the
    // game's start waits for the slowest language, not for all five in a row.
    std::vector<std::future<Findings>> languages;
    for (CountryType ct : kContentLanguages) {
        std::vector<std::string> texts;
        // extract takes the entry out of the map, so the file texts are moved to the worker, not
        // copied. A language with no entry gets an empty list.
        if (auto kept = stageTexts.extract(ct)) texts = std::move(kept.mapped());
        // The lambda is mutable because it moves its captured texts onward; in a const call
        // operator that move would become a copy.
        languages.push_back(std::async(std::launch::async, [this, ct, texts = std::move(texts)]() mutable {
            return CheckLanguage(ct, std::move(texts));
        }));
    }
    stageTexts.clear();
    // Results are taken in the order of kContentLanguages, whichever thread ends first, so
    // messages come out in the same order each time. get also rethrows here anything a worker let
    // escape.
    for (auto& language : languages) {
        Findings found = language.get();
        errors.insert(errors.end(), found.errors.begin(), found.errors.end());
        warnings.insert(warnings.end(), found.warnings.begin(), found.warnings.end());
        // Set only when the language's stages parsed, so levels has no entry for one that failed.
        if (found.levels) levels.emplace(found.report.ct, std::move(*found.levels));
        reports.push_back(std::move(found.report));
    }
    return errors.empty();
}

// Turns a failed run into a single ContentError. It shows the first problem and counts the rest:
// with three errors the text ends "(and 2 more problems: ...)". A false result from Run means
// errors is not empty, so front() is valid.
ContentChecker::ParsedLevels ContentChecker::CheckAtStart(const std::filesystem::path& contentDir,
                                                          const std::string& culture,
                                                          StageMapManager::Texts stages) {
    ContentChecker checker(contentDir, culture, kAtStart);
    checker.stageTexts = std::move(stages);
    // levels is a member of the local checker, not a local itself, so without std::move the whole
    // parsed content would be copied on return.
    if (checker.Run()) return std::move(checker.levels);
    std::string more;
    if (checker.errors.size() > 1)
        more = " (and " + std::to_string(checker.errors.size() - 1) +
               " more problems: brimvale-maps check lists them)";
    throw ContentError("the content in " + contentDir.string() +
                       " can't be played: " + checker.errors.front() + more);
}

// Goes from the coarse faults to the fine ones: absent file, invalid JSON, a root that is no
// object, then whatever the game's reader rejects. Each early return keeps one fault from being
// reported again by a later step.
void ContentChecker::CheckSettings() {
    try {
        const std::optional<std::string> text =
            ContentFile::ReadIfPresent(dir_ / kSettingsFile, kSettingsFile, ContentFile::kJsonBytes);
        if (!text) {
            errors.push_back(std::string(kSettingsFile) + ": missing");
            return;
        }
        JsonText::Failure failure;
        const auto root = JsonText::Parse(*text, &failure);
        if (!root) {
            errors.push_back(std::string(kSettingsFile) + ": " + failure.why);
            return;
        }
        if (!root->is_object()) {
            errors.push_back(std::string(kSettingsFile) + ": should be one JSON object");
            return;
        }
        // The game's own reader judges the rest (types, the storage keys).
        Settings::Load((dir_ / kSettingsFile).string(), "");
    } catch (const ContentError& e) {
        errors.push_back(e.Describe());
    } catch (const std::runtime_error& e) {
        errors.push_back(e.what());
    }
}

// Adds the level's figures to stats and any faults to problems, each prefixed with where. The
// cheap tests run first and the solver last, since each later step relies on the earlier ones
// having passed. An unsolvable or broken level still counts in the statistics.
void ContentChecker::CheckLevel(const StageMapManager& manager, const LevelInfo& level,
                                const std::string& where, StageStats& stats,
                                std::vector<std::string>& problems) const {
    // problems may already hold faults of earlier levels, so this level is judged by whether the
    // list has grown, not by whether it is empty.
    const std::size_t before = problems.size();
    const int32_t size = static_cast<int32_t>(level.problem.size());
    ++stats.sizes[size];
    if (size < GridGeometry::kMinSize || size > GridGeometry::kMaxSize)
        problems.push_back(where + "grid size " + std::to_string(size) + " outside " +
                           std::to_string(GridGeometry::kMinSize) + ".." +
                           std::to_string(GridGeometry::kMaxSize));
    bool holes = false;
    bool cellsOk = true;
    for (const auto& row : level.problem) {
        for (const std::string& cell : row) {
            if (!IsCell(cell)) cellsOk = false;
            if (GridGeometry::IsEmptyCell(cell))
                holes = true;
            else
                ++stats.letters;
        }
    }
    if (!cellsOk) problems.push_back(where + "a cell is not one BMP character or \"0\"");
    // The bool adds 1 for a level with at least one empty cell, however many it has.
    stats.holeLevels += holes;
    const int32_t count = static_cast<int32_t>(level.answers.size());
    // stats.levels is still 0 for the first level, which makes its count the starting minimum; the
    // increment below must therefore come after this line.
    stats.minAnswers = stats.levels == 0 ? count : std::min(stats.minAnswers, count);
    stats.maxAnswers = std::max(stats.maxAnswers, count);
    stats.answers += count;
    ++stats.levels;
    for (std::size_t a = 0; a < level.answers.size(); ++a) {
        const std::string& answer = level.answers[a];
        const auto length = static_cast<int32_t>(LetterText::Utf16Length(answer));
        // Here 0 stands for "no length seen yet", so the first answer sets the minimum instead of
        // being compared with 0.
        stats.minLength = stats.minLength == 0 ? length : std::min(stats.minLength, length);
        stats.maxLength = std::max(stats.maxLength, length);
        if (answer.empty() || !LetterText::IsBmpOnly(answer))
            problems.push_back(where + "answer \"" + answer + "\" is empty or not BMP-only UTF-8");
        // Searches only the answers before position a, so a repeat is reported at its later place:
        // in CAT, DOG, CAT the first CAT passes and the third entry is reported.
        if (std::find(level.answers.begin(), level.answers.begin() + static_cast<std::ptrdiff_t>(a),
                      answer) != level.answers.begin() + static_cast<std::ptrdiff_t>(a))
            problems.push_back(where + "answer \"" + answer + "\" is listed twice and could never be found");
    }
    // Rebuilds each row as text for the game's own inclusion test: cells "A", "0", "B" become
    // "A/0/B".
    if (budget_.gameChecks) {
        std::vector<std::string> lines;
        for (const auto& row : level.problem) {
            std::string line;
            for (const std::string& cell : row)
                line += (line.empty() ? "" : "/") + cell;
            lines.push_back(line);
        }
        if (!StageMapManager::IsAllIncludedAnswerInMap(level.answers, lines))
            problems.push_back(where + "an answer uses a letter the grid does not have");
    }
    // Exact and cheap, and says which letter is short or left over.
    if (problems.size() == before)
        if (const auto differ = BlocksAndLettersDiffer(level)) problems.push_back(where + *differ);
    // A level already broken needs no search, and a broken grid could make the search long.
    if (problems.size() != before) return;
    if (budget_.gameChecks &&
        !manager.IsValidStage(level.answers, level.problem, level.levelNum, stats.overlaps)) {
        problems.push_back(where + "an answer can't be traced in the grid");
        return;
    }
    LevelSolver solver(level.answers, level.problem, budget_.pathSteps, budget_.searchNodes);
    // Without the game's checks, the solver's path counts do the work of IsValidStage: an answer
    // with no path at all can't be traced. A zero is trusted only when PathsComplete() holds;
    // otherwise the decision is left to Solve.
    if (!budget_.gameChecks && solver.PathsComplete()) {
        const std::vector<std::size_t> ways = solver.PathCounts();
        if (std::find(ways.begin(), ways.end(), 0u) != ways.end()) {
            problems.push_back(where + "an answer can't be traced in the grid");
            return;
        }
    }
    const LevelSolution solution = solver.Solve();
    switch (solution.status) {
    case SolveStatus::Solved:
        // The solver's own answer checked again: the tool does it, the start trusts the solver.
        if (budget_.gameChecks && !IsPlayable(level, solution))
            problems.push_back(where + "the solver's way breaks the trace rule");
        break;
    case SolveStatus::NoSolution:
        problems.push_back(where + "can't be cleared: no way to trace every answer on its own blocks "
                                   "using every block");
        break;
    // An undecided level is counted for the report in either case, but becomes an error only if
    // the budget says so.
    case SolveStatus::Undecided:
        ++stats.undecided;
        if (budget_.undecidedIsError) problems.push_back(where + "the solver could not decide it");
        break;
    }
}

// Checks the text of one stage file without reading the content folder's stages. Faults are
// appended to errors, which isn't cleared here, so they add up over several calls, while the
// result tells only whether this text added one.
bool ContentChecker::CheckLevelText(std::string_view text, const std::string& name) {
    const std::size_t before = errors.size();
    std::vector<LevelInfo> levels;
    try {
        levels = StageMapParser::Parse(text, name, culture_);
    } catch (const ContentError& e) {
        errors.push_back(e.Describe());
        return false;
    }
    if (levels.empty()) errors.push_back(name + ": no levels");
    // CheckLevel needs a manager for its trace test; this one gets a log sink that drops its
    // lines.
    StageMapManager manager(dir_, culture_, [](std::string_view) {});
    StageStats stats;
    for (std::size_t l = 0; l < levels.size(); ++l)
        CheckLevel(manager, levels[l],
                   name + " line " + std::to_string(l + 1) + " (level " + std::to_string(levels[l].levelNum) +
                       "): ",
                   stats, errors);
    return errors.size() == before;
}

// Runs on a worker thread beside the other languages, so it is const and puts everything it finds
// in the returned Findings. The order matters: the stages come first, because the tutorials look
// up levels in them and the catalogue is compared with the full set of their answers.
ContentChecker::Findings ContentChecker::CheckLanguage(CountryType ct, std::vector<std::string> texts) const {
    Findings out;
    const std::string lang = CountryTypeName(ct);
    const std::string stagesRel = "stages/" + lang + "/";
    out.report.ct = ct;

    std::vector<std::string> logs;
    std::mutex logging; // stages are checked side by side
    StageMapManager manager(dir_, culture_, [&](std::string_view line) {
        std::lock_guard<std::mutex> lock(logging);
        logs.emplace_back(line);
    });
    // Texts already in memory have to be handed over before ChangeStageMap, which sets up the
    // stages checked below.
    if (!texts.empty()) manager.AdoptTexts(ct, std::move(texts));
    bool parsed = true;
    try {
        manager.ChangeStageMap(ct);
    } catch (const ContentError& e) {
        out.errors.push_back(stagesRel + e.Describe());
        // A parse failure doesn't end the check: file names and the catalogue are still examined.
        // The flag only keeps the levels from being handed on at the end.
        parsed = false;
    }
    const std::vector<StageFile>& files = *manager.FilesOf(ct);
    if (files.empty()) out.errors.push_back(stagesRel + ": no stage files");
    // Stages are numbered by their place in the folder: a gap would move every later stage down.
    for (std::size_t s = 0; s < files.size(); ++s) {
        char expected[32];
        // The number is padded to two digits: place 0 expects stage_00.txt and place 12
        // stage_12.txt. With stage_00 and stage_02 present, place 1 expects stage_01.txt and
        // reports it missing. The loop then stops, since after a gap the later names would be out
        // of step as well.
        std::snprintf(expected, sizeof expected, "stage_%02zu.txt", s);
        if (files[s].name != expected) {
            out.errors.push_back(stagesRel + expected + ": missing (the next stage file is " + files[s].name +
                                 ")");
            break;
        }
    }

    // What checking one stage found.
    struct StageFindings {
        StageStats stats;
        std::vector<std::string> errors;
        std::unordered_set<std::string> answers;
    };
    // May run on several threads at once: it only reads the manager and the file list, and writes
    // to its own StageFindings. It takes files[s] and stageList[s] to be the same stage.
    auto checkStage = [&](std::size_t s) {
        StageFindings found;
        found.stats.file = files[s].name;
        const std::vector<LevelInfo>& levels = manager.stageList[s];
        if (levels.empty()) found.errors.push_back(stagesRel + files[s].name + ": no levels");
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const LevelInfo& level = levels[l];
            CheckLevel(manager, level,
                       stagesRel + files[s].name + " line " + std::to_string(l + 1) + " (level " +
                           std::to_string(level.levelNum) + "): ",
                       found.stats, found.errors);
            found.answers.insert(level.answers.begin(), level.answers.end());
        }
        return found;
    };
    // Many levels are checked a stage per thread: the start waits for the largest stage, not for
    // all of them in a row. A few are checked here.
    std::size_t levelCount = 0;
    for (const auto& levels : manager.stageList)
        levelCount += levels.size();
    // A deferred task doesn't start until get() is called, and then runs on the calling thread.
    // Exactly 2000 levels are still checked that way; 2001 start a thread per stage.
    const auto policy = levelCount > kLevelsCheckedInline ? std::launch::async : std::launch::deferred;
    std::vector<std::future<StageFindings>> stages;
    for (std::size_t s = 0; s < manager.stageList.size(); ++s)
        stages.push_back(std::async(policy, checkStage, s));
    std::unordered_set<std::string> allAnswers;
    // Collected in stage order, so the report's rows and the errors follow the files, not the
    // timing of the threads. merge moves over only answers not yet in the set, which makes its
    // final size the number of distinct words.
    for (auto& stage : stages) {
        StageFindings found = stage.get();
        out.errors.insert(out.errors.end(), found.errors.begin(), found.errors.end());
        allAnswers.merge(found.answers);
        out.report.stages.push_back(std::move(found.stats));
    }
    out.report.distinctAnswers = static_cast<int32_t>(allAnswers.size());
    // Both indexes count from 0, so {0, 30} exists only if the first stage has at least 31 levels.
    // An index out of range gives null instead of reading past a list. The pointer aims into
    // manager.stageList and is valid only until that is moved away at the end.
    auto levelAt = [&](StageLevel sl) -> const LevelInfo* {
        if (sl.stageIdx < 0 || static_cast<std::size_t>(sl.stageIdx) >= manager.stageList.size())
            return nullptr;
        const auto& stage = manager.stageList[sl.stageIdx];
        return sl.levelIdx >= 0 && static_cast<std::size_t>(sl.levelIdx) < stage.size() ? &stage[sl.levelIdx]
                                                                                        : nullptr;
    };
    // With no stages at all, each lookup would fail and bury the real cause under repeated
    // messages.
    if (!manager.stageList.empty()) {
        for (StageLevel sl : kReviewPoints)
            if (!levelAt(sl))
                out.errors.push_back(stagesRel + ": the review point " + sl.ToString() + " does not exist");
    }

    // Tutorial levels must fit their pages: one word, two words, and a level a wrong trace can jam.
    if (tutorials_ && !manager.stageList.empty()) {
        const auto found = tutorials_->byLanguage.find(ct);
        if (found == tutorials_->byLanguage.end())
            out.errors.push_back(std::string(TutorialLevels::kContentPath) + ": no tutorial levels for " +
                                 lang);
        else
            for (std::size_t t = 0; t < found->second.size(); ++t) {
                const StageLevel sl = found->second[t];
                const LevelInfo* level = levelAt(sl);
                const std::string where =
                    stagesRel + "tutorial " + std::to_string(t + 1) + " at " + sl.ToString();
                if (!level) {
                    out.errors.push_back(where + ": no such level");
                    continue;
                }
                if (t == 0 && level->answers.size() != 1)
                    out.errors.push_back(where + ": should have one answer");
                if (t == 1 && level->answers.size() != 2)
                    out.errors.push_back(where + ": should have two answers");
                if (t == 2) {
                    // The third tutorial must have a wrong trace that leaves the grid stuck. The
                    // solver is asked for one only if its paths are complete; if they aren't, the
                    // question stays open, and that counts as an error only under a budget with
                    // undecidedIsError.
                    const LevelSolver solver(level->answers, level->problem, budget_.pathSteps);
                    if (solver.PathsComplete() ? !solver.FindDeadEndTrace() : budget_.undecidedIsError)
                        out.errors.push_back(where + ": no wrong trace leaves the grid stuck");
                }
            }
    }

    const std::string collectionRel = "collection/" + lang + ".txt";
    try {
        const std::optional<std::string> text = ContentFile::ReadIfPresent(
            dir_ / "collection" / (lang + ".txt"), collectionRel, ContentFile::kCatalogueBytes);
        if (!text) {
            out.errors.push_back(collectionRel + ": missing");
        } else {
            const auto categories = CollectingManager::InitCollectingSource(*text, collectionRel, culture_);
            out.report.categories = static_cast<int32_t>(categories.size());
            for (const CatalogueCategory& category : categories) {
                if (category.categoryName.empty() || !LetterText::IsBmpOnly(category.categoryName))
                    out.errors.push_back(collectionRel + ": category name \"" + category.categoryName +
                                         "\" is empty or not BMP-only UTF-8");
                // Only a warning, so an empty category doesn't make Run fail.
                if (category.words.empty())
                    out.warnings.push_back(collectionRel + ": category \"" + category.categoryName +
                                           "\" has no words");
                for (const std::string& word : category.words) {
                    ++out.report.catalogueWords;
                    out.report.catalogue.insert(word);
                    if (!LetterText::IsBmpOnly(word))
                        out.errors.push_back(collectionRel + ": \"" + word + "\" is not BMP-only UTF-8");
                    // An exact comparison, so the word must equal an answer in its upper-cased
                    // form. It depends on allAnswers being complete, which is why the stage
                    // results are gathered before this point.
                    if (!allAnswers.count(word))
                        out.errors.push_back(collectionRel + ": \"" + word + "\" (" + category.categoryName +
                                             ") is not an answer of any " + lang + " level");
                }
            }
        }
    } catch (const ContentError& e) {
        out.errors.push_back(e.Describe());
    }
    // Has to be the last use of the manager's levels: the stage tasks and levelAt read the list in
    // place, and moving it leaves them nothing. After a failed parse out.levels stays unset, so
    // Run passes no levels on.
    if (parsed) out.levels = std::move(manager.stageList);
    return out;
}

// Writes one block per language from the reports of the last Run, then the warnings, the errors
// and the verdict. Totals are summed here from the stage figures, so they can't drift from the
// rows printed below them.
void ContentChecker::Print(std::ostream& out) const {
    for (const LanguageReport& r : reports) {
        int32_t levels = 0, answers = 0;
        std::map<int32_t, int32_t> sizes;
        for (const StageStats& s : r.stages) {
            levels += s.levels;
            answers += s.answers;
            for (const auto& [size, n] : s.sizes)
                sizes[size] += n;
        }
        out << CountryTypeName(r.ct) << ": " << r.stages.size() << " stages, " << levels << " levels, "
            << answers << " answers (" << r.distinctAnswers << " distinct words), catalogue " << r.categories
            << " categories / " << r.catalogueWords << " words, word list " << r.listWords << "\n  grids:";
        for (const auto& [size, n] : sizes)
            out << " " << size << "x" << size << "=" << n;
        out << "\n  stage file          levels  grids                         answers/level  word len  "
               "letters  "
               "holes  overlaps\n";
        for (const StageStats& s : r.stages) {
            // The compound columns are built as strings first, because setw pads only the next
            // item written; sent piece by piece, they would not line up.
            std::ostringstream grids;
            for (const auto& [size, n] : s.sizes)
                grids << size << "x" << size << ":" << n << " ";
            std::ostringstream ans;
            // Shows the range and the average: 30 levels with 45 answers, between 1 and 3 each,
            // print "1-3 (1.5)". A stage without levels prints 0.0 instead of dividing by zero.
            ans << s.minAnswers << "-" << s.maxAnswers << " (" << std::fixed << std::setprecision(1)
                << (s.levels ? double(s.answers) / s.levels : 0.0) << ")";
            std::ostringstream len;
            len << s.minLength << "-" << s.maxLength;
            out << "  " << std::left << std::setw(18) << s.file << std::right << std::setw(8) << s.levels
                << "  " << std::left << std::setw(30) << grids.str() << std::setw(15) << ans.str()
                << std::setw(10) << len.str() << std::right << std::setw(7) << s.letters << std::setw(7)
                << s.holeLevels << std::setw(10) << s.overlaps << "\n";
        }
    }
    for (const std::string& w : warnings)
        out << "warning: " << w << "\n";
    for (const std::string& e : errors)
        out << "error: " << e << "\n";
    // The verdict depends on errors alone; warnings are counted but don't turn it to FAILED.
    out << (errors.empty() ? "content check passed" : "content check FAILED") << " (" << errors.size()
        << " errors, " << warnings.size() << " warnings)\n";
}
