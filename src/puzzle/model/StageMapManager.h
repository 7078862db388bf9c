#pragma once
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stack>
#include <string>
#include <string_view>
#include <vector>

#include "base/CountryType.h"
#include "puzzle/model/GridCell.h"
#include "puzzle/model/LevelInfo.h"
#include "puzzle/model/StageFile.h"

// Holds the stage map files of the five content languages and the parsed levels of the loaded one.
class StageMapManager {
public:
    // Receives one diagnostic line.
    using LogSink = std::function<void(std::string_view)>;

    // Lists the stage files of <contentDir>/stages/<Language>/ (stage_*.txt, in name order) without reading
    // them; a missing language folder gives that language no stages. Levels are upper-cased with the rules
    // of culture (the device's language tag in the game, "tr-TR", "en-US") when they are loaded.
    StageMapManager(const std::filesystem::path& contentDir, std::string culture, LogSink log = {});

    // Stage map files of Korean, English, Japanese, Simplified and Traditional Chinese, in stage order.
    std::vector<StageFile> stageKor, stageEng, stageJpa, stageScn, stageTcn;
    // The file array of the loaded language; null before the first load or after a load of no language.
    const std::vector<StageFile>* curStage = nullptr;
    // The parsed levels of the loaded language: stage index = outer position, level index = inner position.
    // A stage OpenStageMap has not parsed yet is empty here: GetStageLevelCount, GetStageMap and GetAnswer
    // see every stage.
    std::vector<std::vector<LevelInfo>> stageList;

    // Parses every stage file of ct into stageList, replacing what was there; logs "Stage can't load!!" and
    // leaves no stages for a value outside the five. Raises ContentError for a malformed file, keeping the
    // stages parsed before it.
    void ChangeStageMap(CountryType ct);

    // As ChangeStageMap, but a stage's levels are parsed only when one of them is first asked for
    // (GetStageMap, GetAnswer); until then its level count is its line count. For content that passed the
    // content check, where every line is a level: a malformed line raises ContentError only when its stage
    // is first asked for. Levels kept by Adopt are taken as ChangeStageMap takes them.
    void OpenStageMap(CountryType ct);

    // Keeps levels already parsed from ct's stage files (one list per file, in order) for the next
    // ChangeStageMap(ct) or OpenStageMap(ct), which takes them instead of reading the files again; the first
    // load drops those of every other language.
    void Adopt(CountryType ct, std::vector<std::vector<LevelInfo>> levels);

    // The bytes of each language's stage files, one text per file in stage order.
    using Texts = std::map<CountryType, std::vector<std::string>>;

    // Keeps the bytes already read from ct's stage files (one text per file, in order) for the next
    // ChangeStageMap(ct) or OpenStageMap(ct), which take them instead of reading the files again; the first
    // load drops those of every other language.
    void AdoptTexts(CountryType ct, std::vector<std::string> texts);

    // Parses one stage file's text, upper-casing with culture; raises ContentError for a malformed line.
    static std::vector<LevelInfo> InitLevlesWithStage(std::string_view text, const std::string& fileName,
                                                      std::string_view culture);

    // The number of stage files of ct, known without parsing; raises ContentError("CountryType is Wrong!!!")
    // for a value outside the five.
    int32_t GetStageCnt(CountryType ct) const;

    // The number of levels of stage currStageIdx of the loaded language; 0 (logged) when it does not exist.
    int32_t GetCurrStageLevelCount(int32_t currStageIdx) const;

    // The number of levels of a loaded stage; logs "Not have stage" + index and returns 0 when there is none.
    int32_t GetStageLevelCount(int32_t stageIdx) const;

    // The grid of a loaded level (parsing its stage when it waits); throws std::out_of_range for a level
    // that is not loaded.
    const LevelGrid& GetStageMap(int32_t stageIdx, int32_t levelIdx);

    // The level's own answer array (not a copy: the grid sorts it in place); throws std::out_of_range for a
    // level that is not loaded.
    std::vector<std::string>& GetAnswer(int32_t stageIdx, int32_t levelIdx);

    // Logs the stage count of ct and returns whether stageIdx lies past ct's last stage.
    bool IsOverThanMyCountry(CountryType ct, int32_t stageIdx) const;

    // Content check: every answer can be traced somewhere in the grid (each on its own, blocks may be
    // shared). When two answers' first found paths share a cell it logs "OVERLAP!: " + levelNum and counts
    // it.
    bool IsValidStage(const std::vector<std::string>& answers, const LevelGrid& problem, int32_t levelNum,
                      int32_t& overlapCount) const;

    // One depth-first step of IsValidStage: extends the path on top of stack to spell answer; on success
    // every cell of the path past the first gets one use in useCount.
    static bool FindMatchAnswer(const std::string& answer, const LevelGrid& problem,
                                std::vector<GridCell>& stack, std::vector<std::vector<int32_t>>& useCount);

    // Content check: every letter of every answer occurs in at least one of the row strings.
    static bool IsAllIncludedAnswerInMap(const std::vector<std::string>& answers,
                                         const std::vector<std::string>& lines);

    // The file array of ct, or null for a value outside the five.
    const std::vector<StageFile>* FilesOf(CountryType ct) const;

private:
    void Log(const std::string& line) const;
    // The texts of the loaded language's files: those kept by AdoptTexts when there is one per file,
    // otherwise read, stopping at the first that can't be (its error in unread). Drops every kept text.
    std::vector<std::string> TakeTexts(CountryType ct, std::exception_ptr& unread);
    LevelInfo& Level(int32_t stageIdx, int32_t levelIdx);

    // A stage of OpenStageMap not parsed yet: its text and its line count.
    struct Waiting {
        std::string text;
        int32_t levels = 0;
    };

    LogSink log_;
    std::string culture_;
    std::map<CountryType, std::vector<std::vector<LevelInfo>>> adopted_;
    Texts adoptedTexts_;
    // One entry per stage of stageList after OpenStageMap; a stage parsed (or loaded eagerly) has none.
    std::vector<std::optional<Waiting>> waiting_;
};
