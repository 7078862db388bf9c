#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/ObjectPool.h"
#include "platform/core/Ref.h"

class AnswerCellRoot;
class Object;

// The level's answer list: its answers in the list's order (longest first), one row of cells for
// each at the list's scale, and the answers found so far.
class AnswerList {
public:
    // lastFound() before the level's first answer.
    static constexpr int32_t kNone = 99;
    // Unfound() of letters that spell no answer left.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Makes the rows' pool from `rowTemplate` under `parent`; once, before the first level.
    void MakePool(const std::string& rowTemplate, Object* parent);
    // Lays out a level's answers with nothing found. `levelAnswers` is sorted in place into the
    // list's order, so a level played again starts from that order; traces are compared with their
    // upper-case forms in the language `languageTag`.
    void Lay(std::vector<std::string>& levelAnswers, const std::string& languageTag);
    // Returns every row to the pool; nothing is found afterwards.
    void Release();
    // The level starts again: nothing found and no cell covered; revealed letters stay.
    void Restart();

    // The answer a trace of `letters` spells, when it is not found yet; npos otherwise.
    std::size_t Unfound(const std::string& letters) const;
    // Marks answer `i` found, the last found.
    void MarkFound(std::size_t i);
    // True when every answer is found.
    bool AllFound() const { return found_.size() == answers_.size(); }

    const std::vector<std::string>& answers() const { return answers_; }
    // The answers found, in the order they were found.
    const std::vector<std::string>& found() const { return found_; }
    // The rows, in the answers' order (fewer when the pool ran dry).
    const std::vector<Ref<AnswerCellRoot>>& rows() const { return rows_; }
    // The row of answer `i`, or nullptr.
    AnswerCellRoot* Row(std::size_t i) const { return i < rows_.size() ? rows_[i].get() : nullptr; }
    // The letters of the longest answer; 0 without answers.
    std::size_t longest() const { return lengths_.empty() ? 0 : lengths_.front(); }
    // The answer found last, or kNone.
    int32_t lastFound() const { return lastFound_; }
    // The scale the rows and the found blocks are drawn at.
    float scaler() const { return scaler_; }

private:
    static void Sort(std::vector<std::string>& answers);
    void Scale();
    void LayRows();

    std::unique_ptr<ObjectPool<AnswerCellRoot>> pool_;
    std::vector<Ref<AnswerCellRoot>> rows_;
    std::vector<std::string> answers_;
    std::vector<std::string> upper_; // the answers' upper-case forms, compared with traces
    std::vector<std::size_t> lengths_;
    std::vector<std::string> found_;
    int32_t lastFound_ = kNone;
    float scaler_ = 1;
};
