/*
 * Builds a calendar day's level deterministically. The constructor splits the word list into a day
 * pool and fillers grouped by length; Make then takes the day's pool word, adds fillers until
 * letters and holes account for every cell, lays the words out and keeps the first grid the solver
 * clears. The random streams are seeded from fixed numbers, the language and the day, so adding,
 * removing or reordering a draw can change the level a date gives.
 */
#include "puzzle/model/DailyPuzzle.h"

#include <algorithm>
#include <cmath>

#include "puzzle/model/DeterministicRng.h"
#include "puzzle/model/LetterText.h"
#include "puzzle/model/LevelSolver.h"
#include "puzzle/model/PathLayout.h"
#include "puzzle/model/WordList.h"

namespace {

constexpr int32_t kMaxWordLength = 8;
// Streams of their own, apart from the stage generator's seeds.
constexpr uint64_t kDaySalt = 0xDA11'2027'0000'0001ULL;
constexpr int32_t kAttempts = 200;
// The solver's work per attempt is bounded by counts, not time, so every machine decides alike.
constexpr uint64_t kPathSteps = 200'000;
constexpr uint64_t kSearchNodes = 200'000;

int32_t MaxHoles(int32_t size) { return size - 2; }

} // namespace

DailyPuzzle DailyPuzzle::FromContent(const std::filesystem::path& contentDir, CountryType ct,
                                     std::vector<std::string>* problems) {
    // The lists are written upper-case; en-US rules leave them so, where a device's own (tr-TR) might not.
    const WordList list =
        WordList::Load(contentDir / "words" / (std::string(CountryTypeName(ct)) + ".txt"), "en-US");
    // Replaces what the caller's vector held rather than appending to it.
    if (problems) *problems = list.problems;
    return DailyPuzzle(ct, list.words);
}

int32_t DailyPuzzle::SizeOfWeekday(int32_t weekday) {
    static constexpr int32_t kSizes[7] = {4, 4, 5, 5, 5, 6, 6};
    // The double modulo also folds negative weekdays into range: -1 becomes 6 and gives size 6.
    return kSizes[((weekday % 7) + 7) % 7];
}

DailyPuzzle::DailyPuzzle(CountryType ct, const std::vector<std::string>& words) : ct_(ct) {
    fillers_.resize(kMaxWordLength + 1);
    for (std::size_t i = 0; i < words.size(); ++i) {
        Word w{words[i], LetterText::SplitLetters(words[i])};
        const std::size_t length = w.letters.size();
        if (length < 2 || length > static_cast<std::size_t>(kMaxWordLength)) continue;
        // The role follows the position in the full list (2, 5, 8 and so on are fillers), so a
        // word skipped for its length doesn't shift the roles of later ones.
        if (i % 3 == 2)
            fillers_[length].push_back(std::move(w));
        else
            dayWords_.push_back(std::move(w));
    }
    // A fixed order per language, so neighbouring days do not walk the list from easy to hard.
    DeterministicRng rng(DeterministicRng::Mix(kDaySalt, static_cast<uint64_t>(ct_)));
    rng.Shuffle(dayWords_);
}

std::optional<LevelInfo> DailyPuzzle::Make(const CalendarDate& date) const {
    if (!HasEnoughWords()) return std::nullopt;
    const int64_t days = date.ToDays();
    const auto pool = static_cast<int64_t>(dayWords_.size());
    // Days with a negative number wrap too: with a pool of 400, day -1 takes word 399.
    const Word& dayWord = dayWords_[static_cast<std::size_t>(((days % pool) + pool) % pool)];
    const int32_t size = SizeOfWeekday(date.Weekday());
    const int32_t cells = size * size;
    DeterministicRng rng(DeterministicRng::Mix(DeterministicRng::Mix(kDaySalt, static_cast<uint64_t>(ct_)),
                                               static_cast<uint64_t>(days)));
    // Attempts draw on from the same stream, so a retry gets new holes and fillers while the day
    // word stays.
    for (int32_t attempt = 0; attempt < kAttempts; ++attempt) {
        const int32_t holes = rng.Range(0, MaxHoles(size));
        int32_t left = cells - holes - static_cast<int32_t>(dayWord.letters.size());
        // A single leftover cell can't be filled, as the shortest filler has two letters.
        if (left < 0 || left == 1) continue;
        std::vector<const Word*> chosen{&dayWord};
        bool filled = true;
        while (left > 0) {
            // Longer fillers weigh more, so a grid of short-word languages keeps a readable answer list.
            std::vector<std::pair<int32_t, double>> options;
            double total = 0;
            for (int32_t length = 2; length <= std::min(kMaxWordLength, left); ++length) {
                // Keeps the remainder fillable: with 5 cells left, lengths 2, 3 and 5 qualify, but
                // 4 would strand one cell.
                if (left - length == 1) continue;
                const auto& list = fillers_[static_cast<std::size_t>(length)];
                const auto unused = std::count_if(list.begin(), list.end(), [&](const Word& w) {
                    return std::find(chosen.begin(), chosen.end(), &w) == chosen.end();
                });
                if (unused == 0) continue;
                // For example, 25 unused four-letter words weigh 5 * 4 = 20; counts above 60 add
                // nothing more.
                const double weight = std::sqrt(double(std::min<std::ptrdiff_t>(unused, 60))) * length;
                options.emplace_back(length, weight);
                total += weight;
            }
            if (options.empty()) {
                filled = false;
                break;
            }
            const int32_t length = rng.Weighted(options, total);
            const auto& list = fillers_[static_cast<std::size_t>(length)];
            const Word* word = nullptr;
            // Redraws until the word is new to this level; it ends because only lengths with an
            // unused word became options.
            do {
                word = &list[rng.Below(list.size())];
            } while (std::find(chosen.begin(), chosen.end(), word) != chosen.end());
            chosen.push_back(word);
            left -= length;
        }
        if (!filled) continue;

        std::vector<std::vector<std::string>> letters;
        for (const Word* w : chosen)
            letters.push_back(w->letters);
        const auto grid = PathLayout::Lay(size, holes, letters, rng);
        if (!grid) continue;
        LevelInfo level;
        level.levelNum = date.year * 10000 + date.month * 100 + date.day;
        for (const Word* w : chosen)
            level.answers.push_back(w->text);
        // Without this the day word would always be listed first; the layout already has its
        // letters, so the order is free to change.
        rng.Shuffle(level.answers);
        level.ansCnt = static_cast<int32_t>(level.answers.size());
        level.problem = *grid;
        LevelSolver solver(level.answers, level.problem, kPathSteps, kSearchNodes);
        // Any result but Solved, running out of budget included, rejects the grid.
        if (solver.Solve().status != SolveStatus::Solved) continue;
        return level;
    }
    return std::nullopt;
}
