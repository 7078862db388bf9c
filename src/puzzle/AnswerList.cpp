#include "puzzle/AnswerList.h"

#include <algorithm>
#include <utility>

#include "blocks/AnswerCellRoot.h"
#include "platform/core/Object.h"
#include "platform/text/CultureCase.h"
#include "puzzle/model/LetterText.h"

namespace {
std::size_t Letters(const std::string& word) { return LetterText::SplitLetters(word).size(); }
} // namespace

void AnswerList::MakePool(const std::string& rowTemplate, Object* parent) {
    pool_ = std::make_unique<ObjectPool<AnswerCellRoot>>(rowTemplate, "ansCell", parent, 3, 2);
}

void AnswerList::Lay(std::vector<std::string>& levelAnswers, const std::string& languageTag) {
    found_.clear();
    lastFound_ = kNone;
    Sort(levelAnswers);
    answers_ = levelAnswers;
    upper_.clear();
    lengths_.clear();
    for (const std::string& a : answers_) {
        upper_.push_back(CultureCase::ToUpperUtf8(a, languageTag));
        lengths_.push_back(Letters(a));
    }
    Scale();
    LayRows();
}

void AnswerList::Sort(std::vector<std::string>& answers) {
    auto longer = [](const std::string& a, const std::string& b) { return Letters(a) > Letters(b); };
    if (answers.size() == 3) {
        // Three answers take the three compare-and-swap steps of the original sort, which can
        // change the order of two of equal length; any other count keeps ties in file order.
        for (auto [i, j] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}})
            if (longer(answers[j], answers[i])) std::swap(answers[i], answers[j]);
    } else {
        std::stable_sort(answers.begin(), answers.end(), longer);
    }
}

void AnswerList::Scale() {
    const std::size_t n = answers_.size();
    std::size_t total = 0;
    for (std::size_t len : lengths_)
        total += len;
    scaler_ = 1;
    if (total > 30)
        scaler_ = 0.58f;
    else if (total > 25 || n > 6)
        scaler_ = 0.65f;
    else if (n > 2 || total >= 10)
        scaler_ = 0.8f;
    // Six or more answers stand in pairs; a long pair needs the row to shrink further.
    if (n >= 6)
        for (std::size_t i = 2; i + 1 <= n; i += 2) {
            const std::size_t pair = lengths_[i - 2] + lengths_[i - 1];
            if (pair >= 11) {
                scaler_ = 0.58f;
                break;
            }
            if (pair >= 6 && scaler_ > 0.65f) scaler_ = 0.65f;
            if (pair <= 5 && scaler_ > 0.8f) scaler_ = 0.8f;
        }
}

void AnswerList::LayRows() {
    const std::size_t n = answers_.size();
    const float gap = std::min(scaler_ + 0.1f, 1.f) * 90;
    // Of fewer than six answers the first ones stand alone (as many as leave room for the rest in
    // pairs); six or more all stand in pairs.
    const std::size_t singles = n < 6 ? std::min(n, 6 - n) : 0;
    for (std::size_t k = 0; k < n; ++k) {
        AnswerCellRoot* row = pool_ ? pool_->Pop(true) : nullptr;
        if (!row) break;
        const auto m = static_cast<int>(lengths_[k]);
        float x = 0;
        float y = -210 - gap * float(k);
        if (k >= singles) {
            const std::size_t p = k - singles;
            const float side = p % 2 == 0 ? -1.f : 1.f;
            x = side * (scaler_ * 40 + row->GetSpace() * float(m) * 0.5f);
            y = -210 - gap * float(singles + p / 2);
        }
        row->InitAnswerCell(m, answers_[k], x, y, scaler_, false);
        row->rect().SetLocalPosition({x * scaler_, y, 0});
        row->rect().localScale = {scaler_, scaler_, 1};
        rows_.push_back(row);
    }
}

void AnswerList::Release() {
    for (Ref<AnswerCellRoot>& r : rows_)
        if (AnswerCellRoot* row = r.get()) {
            row->ReleaseAnswerCell();
            pool_->Push(row);
        }
    rows_.clear();
    found_.clear();
}

void AnswerList::Restart() {
    for (Ref<AnswerCellRoot>& r : rows_)
        if (r) r->ClearIsOnExampleBlock();
    found_.clear();
}

std::size_t AnswerList::Unfound(const std::string& letters) const {
    // The first answer of those letters decides, found or not.
    const auto at = std::find(upper_.begin(), upper_.end(), letters);
    if (at == upper_.end()) return npos;
    const auto i = static_cast<std::size_t>(at - upper_.begin());
    return std::find(found_.begin(), found_.end(), answers_[i]) == found_.end() ? i : npos;
}

void AnswerList::MarkFound(std::size_t i) {
    lastFound_ = int32_t(i);
    found_.push_back(answers_[i]);
}
