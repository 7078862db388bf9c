/*
 * Loads the stage files of one language at a time, hands out their levels and sizes, and checks
 * levels for validity. The constructor only lists files; ChangeStageMap parses a language's stages
 * at once, while OpenStageMap keeps the raw texts and leaves parsing to the first Level call for
 * each stage. Both can use levels or texts handed in earlier through Adopt and AdoptTexts.
 * curStage, stageList and waiting_ share one stage index, so they must be changed together.
 */
#include "puzzle/model/StageMapManager.h"

#include <algorithm>
#include <exception>
#include <future>
#include <stdexcept>

#include "base/StageLevel.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/ContentFile.h"
#include "puzzle/model/GridGeometry.h"
#include "puzzle/model/LetterText.h"
#include "puzzle/model/StageMapParser.h"

namespace {

// A missing folder gives an empty list. The sorted position of a file becomes its stage index, and
// names compare as text, so stage_10.txt comes before stage_2.txt unless the numbers are
// zero-padded.
std::vector<StageFile> ListStageFiles(const std::filesystem::path& folder) {
    std::vector<StageFile> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Listed whatever their type: a stage file that is a FIFO or a folder is refused when read, not
        // silently skipped (which would renumber the stages after it).
        if (name.starts_with("stage_") && name.ends_with(".txt")) files.push_back({name, entry.path()});
    }
    std::sort(files.begin(), files.end(),
              [](const StageFile& a, const StageFile& b) { return a.name < b.name; });
    return files;
}

std::string ReadWholeFile(const StageFile& file) {
    return ContentFile::Read(file.path, file.name, ContentFile::kStageFileBytes);
}

// Above this much stage text, stage files are parsed side by side, each on a thread of its own.
constexpr std::size_t kParseApartBytes = 256u << 10;

} // namespace

StageMapManager::StageMapManager(const std::filesystem::path& contentDir, std::string culture, LogSink log)
    : log_(std::move(log)), culture_(std::move(culture)) {
    const std::filesystem::path stages = contentDir / "stages";
    stageKor = ListStageFiles(stages / CountryTypeName(CountryType::Korean));
    stageEng = ListStageFiles(stages / CountryTypeName(CountryType::English));
    stageJpa = ListStageFiles(stages / CountryTypeName(CountryType::Japanese));
    stageScn = ListStageFiles(stages / CountryTypeName(CountryType::SimpleChniese));
    stageTcn = ListStageFiles(stages / CountryTypeName(CountryType::TraditionalChniese));
}

void StageMapManager::Log(const std::string& line) const {
    if (log_) log_(line);
}

// The pointer refers to a member list and is kept in curStage, so that list must not change while
// its language is loaded.
const std::vector<StageFile>* StageMapManager::FilesOf(CountryType ct) const {
    switch (ct) {
    case CountryType::Korean:
        return &stageKor;
    case CountryType::English:
        return &stageEng;
    case CountryType::Japanese:
        return &stageJpa;
    case CountryType::SimpleChniese:
        return &stageScn;
    case CountryType::TraditionalChniese:
        return &stageTcn;
    default:
        return nullptr;
    }
}

// Held until the next OpenStageMap or ChangeStageMap, which uses the levels if they are for the
// language asked for and number one entry per listed file, and drops them otherwise.
void StageMapManager::Adopt(CountryType ct, std::vector<std::vector<LevelInfo>> levels) {
    adopted_[ct] = std::move(levels);
}

// Raw texts come second to adopted levels: when those fit, ChangeStageMap discards the texts
// unused.
void StageMapManager::AdoptTexts(CountryType ct, std::vector<std::string> texts) {
    adoptedTexts_[ct] = std::move(texts);
}

// Needs curStage set to the files of ct. Gives the adopted texts when there is one per file, else
// reads the files in order. At the first ContentError it stores the exception in unread and
// returns the texts before it, so the caller can keep those stages and rethrow afterwards.
std::vector<std::string> StageMapManager::TakeTexts(CountryType ct, std::exception_ptr& unread) {
    auto kept = adoptedTexts_.extract(ct);
    adoptedTexts_.clear();
    if (kept && kept.mapped().size() == curStage->size()) return std::move(kept.mapped());
    std::vector<std::string> texts;
    for (const StageFile& file : *curStage) {
        try {
            texts.push_back(ReadWholeFile(file));
        } catch (const ContentError&) {
            unread = std::current_exception();
            break;
        }
    }
    return texts;
}

void StageMapManager::OpenStageMap(CountryType ct) {
    // Adopted levels are already parsed, so there is nothing to postpone and ChangeStageMap takes
    // over.
    if (adopted_.count(ct)) {
        ChangeStageMap(ct);
        return;
    }
    stageList.clear();
    waiting_.clear();
    adopted_.clear();
    curStage = FilesOf(ct);
    if (curStage == nullptr) {
        adoptedTexts_.clear();
        Log("Stage can't load!!");
        return;
    }
    stageList.reserve(curStage->size());
    // A file that can't be read stops the load after the stages before it, as in ChangeStageMap.
    std::exception_ptr unread;
    for (std::string& text : TakeTexts(ct, unread)) {
        const auto levels = static_cast<int32_t>(StageMapParser::CountLines(text));
        // An empty placeholder keeps stageList and waiting_ at the same length until Level fills
        // it in.
        stageList.emplace_back();
        waiting_.push_back(Waiting{std::move(text), levels});
    }
    if (unread) std::rethrow_exception(unread);
}

void StageMapManager::ChangeStageMap(CountryType ct) {
    stageList.clear();
    waiting_.clear();
    curStage = FilesOf(ct);
    // Taken out before the clear below, which would destroy it.
    auto adopted = adopted_.extract(ct);
    // Only the loaded language stays in memory, as when every load parses its files.
    adopted_.clear();
    if (curStage == nullptr) {
        adoptedTexts_.clear();
        Log("Stage can't load!!");
        return;
    }
    if (adopted && adopted.mapped().size() == curStage->size()) {
        adoptedTexts_.clear();
        stageList = std::move(adopted.mapped());
        return;
    }
    stageList.reserve(curStage->size());
    // A file that can't be read stops the load after the stages before it, as a malformed one does.
    std::exception_ptr unread;
    const std::vector<std::string> texts = TakeTexts(ct, unread);
    std::size_t bytes = 0;
    for (const std::string& text : texts)
        bytes += text.size();
    // Deferred work runs on this thread inside get(), so small loads start no threads. The limit
    // applies to all texts together: 256 << 10 is 262144 bytes.
    const auto policy = bytes > kParseApartBytes ? std::launch::async : std::launch::deferred;
    // Must stay declared after texts: the tasks hold a reference to it, and if get() throws, the
    // futures are destroyed first and wait for running tasks before texts goes.
    std::vector<std::future<std::vector<LevelInfo>>> parsed;
    for (std::size_t i = 0; i < texts.size(); ++i)
        parsed.push_back(std::async(policy, [this, &texts, i] {
            return InitLevlesWithStage(texts[i], (*curStage)[i].name, culture_);
        }));
    // Collected in file order, whatever order the tasks finish in. If one throws, stageList keeps
    // the stages before it, and that exception goes out ahead of unread, which concerns a later
    // file.
    for (auto& stage : parsed)
        stageList.push_back(stage.get());
    if (unread) std::rethrow_exception(unread);
}

std::vector<LevelInfo> StageMapManager::InitLevlesWithStage(std::string_view text,
                                                            const std::string& fileName,
                                                            std::string_view culture) {
    return StageMapParser::Parse(text, fileName, culture);
}

// Counts listed files, so it also works for a language that is not loaded.
int32_t StageMapManager::GetStageCnt(CountryType ct) const {
    const std::vector<StageFile>* files = FilesOf(ct);
    if (files == nullptr) throw ContentError("CountryType is Wrong!!!");
    return static_cast<int32_t>(files->size());
}

int32_t StageMapManager::GetCurrStageLevelCount(int32_t currStageIdx) const {
    return GetStageLevelCount(currStageIdx);
}

int32_t StageMapManager::GetStageLevelCount(int32_t stageIdx) const {
    if (stageIdx < 0 || static_cast<std::size_t>(stageIdx) >= stageList.size()) {
        Log("Not have stage" + std::to_string(stageIdx));
        return 0;
    }
    const auto s = static_cast<std::size_t>(stageIdx);
    // waiting_ is empty after ChangeStageMap, hence the bounds check. Until a stage is parsed, its
    // size is the line count taken when it was opened.
    if (s < waiting_.size() && waiting_[s]) return waiting_[s]->levels;
    return static_cast<int32_t>(stageList[s].size());
}

// Parses a waiting stage on its first use. The result is stored before the text is dropped, so if
// parsing throws, the text stays and the next call tries again. The level index is checked after
// parsing, when the real list exists. The reference lasts until the next load, which empties
// stageList.
LevelInfo& StageMapManager::Level(int32_t stageIdx, int32_t levelIdx) {
    if (stageIdx >= 0 && static_cast<std::size_t>(stageIdx) < waiting_.size() && waiting_[stageIdx]) {
        stageList[stageIdx] =
            InitLevlesWithStage(waiting_[stageIdx]->text, (*curStage)[stageIdx].name, culture_);
        waiting_[stageIdx].reset();
    }
    if (stageIdx < 0 || static_cast<std::size_t>(stageIdx) >= stageList.size() || levelIdx < 0 ||
        static_cast<std::size_t>(levelIdx) >= stageList[stageIdx].size())
        throw std::out_of_range("No loaded level at " + StageLevel{stageIdx, levelIdx}.ToString());
    return stageList[stageIdx][levelIdx];
}

const LevelGrid& StageMapManager::GetStageMap(int32_t stageIdx, int32_t levelIdx) {
    return Level(stageIdx, levelIdx).problem;
}

// This is the stored list itself, so changes the caller makes last until the next load.
std::vector<std::string>& StageMapManager::GetAnswer(int32_t stageIdx, int32_t levelIdx) {
    return Level(stageIdx, levelIdx).answers;
}

// With 5 files, index 4 gives false and 5 gives true; an unknown country makes GetStageCnt throw.
bool StageMapManager::IsOverThanMyCountry(CountryType ct, int32_t stageIdx) const {
    const int32_t count = GetStageCnt(ct);
    Log(std::string("ct: ") + CountryTypeName(ct) + ", stageLen : " + std::to_string(count) +
        ", stgeIDx: " + std::to_string(stageIdx));
    return stageIdx >= count;
}

// Searches depth-first for one path that spells answer, starting from the cell already in stack.
// On success useCount goes up for each cell after the start as the recursion unwinds, and the
// start is left to the caller: a three-letter answer counts two cells here and one in
// IsValidStage. stack comes back as it was, and useCount needs the shape of problem.
bool StageMapManager::FindMatchAnswer(const std::string& answer, const LevelGrid& problem,
                                      std::vector<GridCell>& stack,
                                      std::vector<std::vector<int32_t>>& useCount) {
    // Letters are split once per top-level call; the recursion works on the split form.
    struct Search {
        const std::vector<std::string>& letters;
        const LevelGrid& grid;
        std::vector<GridCell>& path;
        std::vector<std::vector<int32_t>>& uses;

        bool Inside(GridCell c) const {
            return c.row >= 0 && c.col >= 0 && static_cast<std::size_t>(c.row) < grid.size() &&
                   static_cast<std::size_t>(c.col) < grid[c.row].size();
        }

        bool Run() {
            const GridCell cur = path.back();
            // The length test guards the index into letters on the next line.
            if (path.size() > letters.size() || !Inside(cur)) return false;
            if (grid[cur.row][cur.col] != letters[path.size() - 1]) return false;
            if (path.size() == letters.size()) return true;
            for (const GridCell next : GridGeometry::Neighbours(cur, static_cast<int32_t>(grid.size()))) {
                // Neighbours takes the row count as the width too, so Inside checks again for rows
                // that are shorter.
                if (!Inside(next) || std::find(path.begin(), path.end(), next) != path.end()) continue;
                path.push_back(next);
                const bool found = Run();
                // Popped before found is looked at, so path is restored on success and failure
                // alike.
                path.pop_back();
                if (found) {
                    ++uses[next.row][next.col];
                    return true;
                }
            }
            return false;
        }
    };
    if (stack.empty() || answer.empty()) return false;
    const std::vector<std::string> letters = LetterText::SplitLetters(answer);
    Search search{letters, problem, stack, useCount};
    return search.Run();
}

// Finds each answer on its own, taking the first path met from start cells in reading order, and
// returns false when one has none, as for an empty answer. A cell used by two answers doesn't fail
// the level; it is logged and counted. Only those first paths are compared, so another choice of
// paths might not overlap.
bool StageMapManager::IsValidStage(const std::vector<std::string>& answers, const LevelGrid& problem,
                                   int32_t levelNum, int32_t& overlapCount) const {
    std::vector<std::vector<int32_t>> useCount(problem.size());
    for (std::size_t r = 0; r < problem.size(); ++r)
        useCount[r].assign(problem[r].size(), 0);
    for (const std::string& answer : answers) {
        const std::vector<std::string> letters = LetterText::SplitLetters(answer);
        bool found = false;
        for (std::size_t r = 0; r < problem.size() && !found; ++r) {
            for (std::size_t c = 0; c < problem[r].size() && !found; ++c) {
                if (letters.empty() || problem[r][c] != letters[0]) continue;
                std::vector<GridCell> stack{{static_cast<int32_t>(r), static_cast<int32_t>(c)}};
                if (FindMatchAnswer(answer, problem, stack, useCount)) {
                    ++useCount[r][c];
                    found = true;
                }
            }
        }
        if (!found) return false;
    }
    for (const auto& row : useCount) {
        for (int32_t uses : row) {
            if (uses > 1) {
                Log("OVERLAP!: " + std::to_string(levelNum));
                // Returns at the first shared cell, so overlapCount rises by at most one per call.
                ++overlapCount;
                return true;
            }
        }
    }
    return true;
}

// Tests letters alone: each must occur somewhere in lines, without regard to where it stands or
// how many times it is needed. A single A in lines is enough for an answer with two.
bool StageMapManager::IsAllIncludedAnswerInMap(const std::vector<std::string>& answers,
                                               const std::vector<std::string>& lines) {
    for (const std::string& answer : answers) {
        for (const std::string& letter : LetterText::SplitLetters(answer)) {
            const bool present = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(letter) != std::string::npos;
            });
            if (!present) return false;
        }
    }
    return true;
}
