/*
 * Fills the stages of a plan with levels for one language by drawing at random and throwing away
 * what does not work out. The constructor ranks the words, groups them by length and gives
 * catalogue words a target stage; Generate then walks the plan, and MakeLevel draws a grid size,
 * holes and words, lays them out and keeps the first result the solver clears. Use counts and
 * placed catalogue words carry over from level to level, so levels must be made in plan order.
 */
#include "StageGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "puzzle/model/GridGeometry.h"
#include "puzzle/model/LetterText.h"
#include "puzzle/model/LevelSolver.h"
#include "puzzle/model/PathLayout.h"

namespace {

constexpr int32_t kMaxWordLength = 8;

} // namespace

StageGenerator::StageGenerator(const StagePlan& plan, CountryType ct, std::vector<std::string> words,
                               std::vector<CatalogueCategory> catalogue, uint64_t seed)
    : plan_(plan), ct_(ct), seed_(seed) {
    byLength_.resize(kMaxWordLength + 1);
    for (std::string& text : words)
        WordIndex(text);
    // Languages of short words fill a grid with more answers; this is the length most answers stay within.
    std::vector<int32_t> lengths;
    for (const Word& w : words_)
        lengths.push_back(static_cast<int32_t>(w.letters.size()));
    std::sort(lengths.begin(), lengths.end());
    // The 85th percentile, never below 3: of 200 sorted lengths it takes the one at index 170.
    // Catalogue words missing from the list join later and do not shift it.
    longLength_ = lengths.empty() ? 2 : std::max(3, lengths[lengths.size() * 85 / 100]);

    const int32_t stages = static_cast<int32_t>(plan_.stages.size());
    const int32_t categories = static_cast<int32_t>(catalogue.size());
    for (int32_t c = 0; c < categories; ++c) {
        // Category c can be completed by stage `last`, so categories finish one after another.
        const int32_t last = std::min(
            stages - 1, static_cast<int32_t>(std::lround((c + 1) * (stages - 1) / double(categories))));
        // Only the first category starts in the opening stage, which is mostly one easy word per level.
        const int32_t first = std::min(last, std::max(c == 0 ? 0 : 1, last - 2));
        const auto& list = catalogue[c].words;
        for (std::size_t j = 0; j < list.size(); ++j) {
            const int32_t length = static_cast<int32_t>(LetterText::Utf16Length(list[j]));
            // A word listed in several categories is queued once and keeps the target of the
            // first.
            const bool known = std::any_of(pending_.begin(), pending_.end(),
                                           [&](const Pending& p) { return p.text == list[j]; });
            if (known) continue;
            // Spread backwards from `last` so the category's final word lands there.
            const auto fromEnd = static_cast<int32_t>(list.size() - 1 - j);
            // With stages 0 to 2 open to a category of five words, the targets are 1, 2, 0, 1, 2.
            pending_.push_back({list[j], length, last - fromEnd % (last - first + 1), false, 0});
            pending_.back().index = WordIndex(list[j]);
        }
    }
}

// Finds the word by its text or appends it, so duplicates share one entry and one use count.
// Entries are never removed or reordered, which keeps stored indices valid. Words outside two to
// eight letters stay out of byLength_, so ChooseWords never draws them.
std::size_t StageGenerator::WordIndex(const std::string& text) {
    for (std::size_t i = 0; i < words_.size(); ++i)
        if (words_[i].text == text) return i;
    // The rank is the position in words_, so each list in byLength_ rises in rank and a scan can
    // stop at the first word past the window.
    Word w{text, LetterText::SplitLetters(text), static_cast<int32_t>(words_.size()), 0};
    const std::size_t length = w.letters.size();
    words_.push_back(std::move(w));
    if (length >= 2 && length <= static_cast<std::size_t>(kMaxWordLength))
        byLength_[length].push_back(words_.size() - 1);
    return words_.size() - 1;
}

std::vector<std::pair<std::string, int32_t>> StageGenerator::CatalogueTargets() const {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const Pending& p : pending_)
        out.emplace_back(p.text, p.targetStage);
    return out;
}

// Picks count further words whose letters add up to exactly cells and appends them to chosen,
// which may already hold catalogue words. On failure chosen is left half filled, so the caller has
// to drop it.
bool StageGenerator::ChooseWords(int32_t cells, int32_t count, int32_t windowEnd,
                                 std::vector<std::size_t>& chosen, DeterministicRng& rng) {
    auto available = [&](int32_t length) {
        int32_t n = 0;
        for (std::size_t i : byLength_[length]) {
            if (words_[i].rank >= windowEnd) break;
            if (std::find(chosen.begin(), chosen.end(), i) == chosen.end()) ++n;
        }
        return n;
    };
    int32_t left = cells;
    for (int32_t slot = 0; slot < count; ++slot) {
        const int32_t slotsLeft = count - slot;
        // Bounds that leave the later slots something they can fill: 20 cells for three words give
        // 4 to 8 here, since the other two take at most 16 and at least 4. The last slot must take
        // all that is left.
        const int32_t lo = std::max(2, left - kMaxWordLength * (slotsLeft - 1));
        const int32_t hi = slotsLeft == 1 ? left : std::min(kMaxWordLength, left - 2 * (slotsLeft - 1));
        if (lo > hi || hi > kMaxWordLength) return false;
        // Weigh each possible length by how many words have it and how close it is to an even share.
        const double share = double(left) / slotsLeft;
        std::vector<std::pair<int32_t, double>> options;
        double total = 0;
        for (int32_t length = lo; length <= hi; ++length) {
            const int32_t n = available(length);
            if (n == 0) continue;
            // The cap and the square root keep a crowded length from drowning the others. With a
            // share of 6.67 and 60 words each, length 7 weighs about 5.8 and length 4 about 2.1.
            const double weight = std::sqrt(double(std::min(n, 60))) / (1.0 + std::abs(length - share));
            options.emplace_back(length, weight);
            total += weight;
        }
        if (options.empty()) return false;
        const int32_t length = rng.Weighted(options, total);
        // Among the words of that length, take one of the least used, so a stage cycles through its window.
        int32_t fewest = INT32_MAX;
        std::vector<std::size_t> best;
        for (std::size_t i : byLength_[length]) {
            if (words_[i].rank >= windowEnd) break;
            if (std::find(chosen.begin(), chosen.end(), i) != chosen.end()) continue;
            if (words_[i].uses < fewest) {
                fewest = words_[i].uses;
                best.clear();
            }
            if (words_[i].uses == fewest) best.push_back(i);
        }
        chosen.push_back(best[rng.Below(best.size())]);
        left -= length;
    }
    return left == 0;
}

// Each attempt starts from fresh draws, and a failed step moves on to the next attempt; use counts
// and placed marks change only once a level is accepted. Failed attempts still advance rng, so
// they influence the levels after them.
std::optional<LevelInfo> StageGenerator::MakeLevel(const PlanBand& band, double progress, int32_t tutorial,
                                                   int32_t pendingQuota, int32_t levelNum,
                                                   DeterministicRng& rng) {
    const int32_t listSize = static_cast<int32_t>(words_.size());
    // Early levels draw from the start of the list (the common words); the window widens with progress.
    const int32_t minWindow = std::min(listSize, std::max(40, listSize / 8));
    const int32_t easyWindow = std::min(listSize, 60);
    // With 1000 words the window is 125 at the start, 536 halfway and 1000 at the end.
    const int32_t progressWindow =
        std::max(minWindow, static_cast<int32_t>(std::lround(std::pow(progress, 0.9) * listSize)));
    const int32_t attempts = tutorial == 2 ? 20000 : 600;
    for (int32_t attempt = 0; attempt < attempts; ++attempt) {
        const int32_t size = band.sizes[rng.Below(band.sizes.size())];
        const int32_t cells = size * size;
        // Holes never crowd out the answers the band asks for.
        const int32_t holeRoom = tutorial == 0 ? cells - 2 : cells - 2 * std::max(1, band.minAnswers);
        const int32_t holes = rng.Range(std::min(band.minHoles, std::max(0, holeRoom)),
                                        std::max(0, std::min(band.maxHoles, holeRoom)));
        const int32_t blocks = cells - holes;
        int32_t count = tutorial == 0 ? 1 : tutorial == 1 ? 2 : rng.Range(band.minAnswers, band.maxAnswers);
        // Rounded up: 9 blocks need two words, so the one-word tutorial fits a 3x3 grid only with
        // a hole.
        const int32_t fewest = (blocks + kMaxWordLength - 1) / kMaxWordLength;
        const int32_t most = blocks / 2;
        if (tutorial < 0) {
            // 16 blocks with longLength_ 5 ask for 4 answers, even where the band's maximum is
            // lower. Tutorials skip this and keep the count set above.
            const int32_t typical = (blocks + longLength_ - 1) / longLength_;
            count = std::clamp(std::max(count, typical), fewest, std::max(fewest, most));
        }
        if (count < fewest || count > most) continue;

        int32_t window = tutorial >= 0 && tutorial < 2 ? easyWindow : progressWindow;
        // A rare length may only exist further down the list: widen the window as attempts fail.
        if (attempt >= 20) window = std::min(listSize, window * (1 + attempt / 20));
        std::vector<std::size_t> chosen;
        int32_t left = blocks;
        std::vector<std::size_t> pendingTaken;
        // Catalogue words go first and ignore the window. The quota is an upper limit: a word that
        // does not fit is passed over and stays due for a later level.
        for (std::size_t p = 0;
             p < pending_.size() && static_cast<int32_t>(pendingTaken.size()) < pendingQuota; ++p) {
            const Pending& pw = pending_[p];
            if (pw.placed || pw.targetStage > currentStage_) continue;
            const int32_t slotsAfter = count - static_cast<int32_t>(chosen.size()) - 1;
            const int32_t rest = left - pw.length;
            // The rest must suit the open slots at 2 to 8 letters each; with no slot left it must
            // be 0.
            if (rest < 2 * slotsAfter || rest > kMaxWordLength * slotsAfter) continue;
            const std::size_t index = pw.index;
            if (std::find(chosen.begin(), chosen.end(), index) != chosen.end()) continue;
            chosen.push_back(index);
            pendingTaken.push_back(p);
            left = rest;
        }
        const int32_t restCount = count - static_cast<int32_t>(chosen.size());
        if (restCount == 0 ? left != 0 : !ChooseWords(left, restCount, window, chosen, rng)) continue;

        std::vector<std::vector<std::string>> letters;
        for (std::size_t i : chosen)
            letters.push_back(words_[i].letters);
        const auto grid = PathLayout::Lay(size, holes, letters, rng);
        if (!grid) continue;

        LevelInfo level;
        level.levelNum = levelNum;
        level.ansCnt = count;
        for (std::size_t i : chosen)
            level.answers.push_back(words_[i].text);
        // Catalogue words were chosen first and would otherwise head the list.
        rng.Shuffle(level.answers);
        level.problem = *grid;
        LevelSolver solver(level.answers, level.problem);
        if (solver.Solve().status != SolveStatus::Solved) continue;
        if (tutorial == 2 && !solver.FindDeadEndTrace()) continue;

        for (std::size_t i : chosen)
            ++words_[i].uses;
        for (std::size_t p : pendingTaken)
            pending_[p].placed = true;
        return level;
    }
    return std::nullopt;
}

std::vector<std::vector<LevelInfo>> StageGenerator::Generate() {
    std::vector<std::vector<LevelInfo>> stages;
    int32_t totalLevels = 0;
    for (const PlanStage& stage : plan_.stages)
        totalLevels += stage.levels;
    int32_t levelNum = 0;
    for (std::size_t s = 0; s < plan_.stages.size(); ++s) {
        currentStage_ = static_cast<int32_t>(s);
        // Every stage has its own random stream, so drawing more numbers in one does not shift the
        // next. Use counts and placed marks still carry over, so a stage can't be rebuilt alone.
        DeterministicRng rng(
            DeterministicRng::Mix(DeterministicRng::Mix(seed_, static_cast<uint64_t>(ct_)), s));
        const PlanStage& stage = plan_.stages[s];
        std::vector<LevelInfo> levels;
        for (int32_t l = 0; l < stage.levels; ++l) {
            const int32_t tutorial = plan_.TutorialAt(currentStage_, l, ct_);
            int32_t due = 0;
            for (const Pending& p : pending_)
                due += !p.placed && p.targetStage <= currentStage_;
            const int32_t levelsLeft = stage.levels - l;
            // Rounded up, which spreads the due words over the remaining levels: 7 due with 3
            // levels left gives 3, then 2, then 2. Words a level could not fit raise the later
            // quotas.
            const int32_t quota = tutorial >= 0 ? 0 : (due + levelsLeft - 1) / levelsLeft;
            const double progress = totalLevels > 1 ? double(levelNum) / (totalLevels - 1) : 0.0;
            auto level =
                MakeLevel(plan_.BandFor(currentStage_, l, ct_), progress, tutorial, quota, levelNum + 1, rng);
            if (!level)
                throw std::runtime_error(std::string(CountryTypeName(ct_)) + ": could not make stage " +
                                         std::to_string(s) + " level " + std::to_string(l));
            levels.push_back(std::move(*level));
            ++levelNum;
        }
        stages.push_back(std::move(levels));
    }
    // Words still due after their stage carry on into the next ones, so only the end of the plan
    // shows that one was missed.
    std::string unplaced;
    for (const Pending& p : pending_)
        if (!p.placed) unplaced += " " + p.text;
    if (!unplaced.empty())
        throw std::runtime_error(std::string(CountryTypeName(ct_)) +
                                 ": catalogue words never placed:" + unplaced);
    return stages;
}

// Writes number, answer count, answers, then one group per grid row, as in 1 1 CAT C/A 0/T for a
// 2x2 grid with a hole. No line break is added; the callers do that.
std::string StageGenerator::FormatLine(const LevelInfo& level) {
    std::string line = std::to_string(level.levelNum) + " " + std::to_string(level.answers.size());
    for (const std::string& answer : level.answers)
        line += " " + answer;
    for (const auto& row : level.problem) {
        line += " ";
        for (std::size_t c = 0; c < row.size(); ++c)
            line += (c ? "/" : "") + row[c];
    }
    return line;
}
