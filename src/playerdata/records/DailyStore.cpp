/*
 * Holds the solved days of each language in memory and mirrors them to the save file and the cloud
 * text. AddSolve, Save and Load all pass records through Normalised before they become live, which
 * keeps each list sorted by date without repeats; the binary search in IsSolved depends on that.
 * AddSolve ends in Save, which stages the tags, commits the file, hands over the cloud text and
 * then flushes through `watch`.
 */
#include "playerdata/records/DailyStore.h"

#include <algorithm>

#include "playerdata/records/DailyJson.h"
#include "playerdata/records/RecordChecks.h"
#include "playerdata/records/UnusableValue.h"

DailyStore::DailyStore(SaveFacility& save, SaveWatch& watch, const PlayerPrefsEnv& env)
    : save(save), watch(watch), env(env) {}

std::string DailyStore::Tag(CountryType ct) { return CountryTypeName(ct); }

std::string DailyStore::Problem(const DailyRecord& r) {
    if (r.days.size() > kMaxDays) return std::to_string(r.days.size()) + " days";
    for (const DailySolve& d : r.days) {
        if (!CalendarDate::Parse(d.date)) return "\"" + d.date + "\" is not a date";
        if (d.seconds < 0 || d.seconds > RecordChecks::kMaxCount || d.hints < 0 ||
            d.hints > RecordChecks::kMaxCount)
            return "counts of " + d.date + " out of range";
    }
    return {};
}

DailyRecord DailyStore::Normalised(DailyRecord r) {
    // The sort must be stable, because unique keeps the first of equal neighbours: for one date
    // given with 83 and later with 60 seconds, the 83 stays.
    std::stable_sort(r.days.begin(), r.days.end(),
                     [](const DailySolve& a, const DailySolve& b) { return a.date < b.date; });
    r.days.erase(std::unique(r.days.begin(), r.days.end(),
                             [](const DailySolve& a, const DailySolve& b) { return a.date == b.date; }),
                 r.days.end());
    return r;
}

const DailyRecord& DailyStore::Of(CountryType ct) const {
    auto it = records.find(ct);
    // A language without a record gets the shared empty `none`, so reading never inserts an entry
    // into the map.
    return it == records.end() ? none : it->second;
}

bool DailyStore::IsSolved(CountryType ct, CalendarDate date) const {
    const std::string key = date.ToString();
    const auto& days = Of(ct).days;
    // The probe carries only a date; its zero counts play no part, since the comparison looks at
    // dates alone.
    return std::binary_search(days.begin(), days.end(), DailySolve{key},
                              [](const DailySolve& a, const DailySolve& b) { return a.date < b.date; });
}

std::vector<CalendarDate> DailyStore::SolvedDates(CountryType ct) const {
    std::vector<CalendarDate> out;
    for (const DailySolve& d : Of(ct).days)
        if (auto date = CalendarDate::Parse(d.date)) out.push_back(*date);
    return out;
}

DailyStreak DailyStore::Streak(CountryType ct, CalendarDate today) const {
    return DailyStreak::Of(SolvedDates(ct), today);
}

bool DailyStore::AddSolve(CountryType ct, const DailySolve& solve) {
    // Checking the solve as a record of one day also proves that its date parses, which the
    // dereference below relies on.
    if (!IsContentLanguage(ct) || !Problem(DailyRecord{{solve}}).empty()) return false;
    if (IsSolved(ct, *CalendarDate::Parse(solve.date))) return true;
    DailyRecord& r = records[ct];
    r.days.push_back(solve);
    r = Normalised(std::move(r));
    return Save(records);
}

void DailyStore::ToCloud() const { env.ToCloud("Daily", DailyJson::ToJson(records)); }

bool DailyStore::Save(const DailyDic& dic) {
    // AddSolve passes the live map itself; clearing it here would wipe the source before it was
    // copied.
    if (&dic != &records) {
        records.clear();
        for (const auto& [ct, r] : dic)
            if (IsContentLanguage(ct)) records[ct] = Normalised(r);
    }
    for (const auto& [ct, r] : records)
        save.StageValue(kFile + "?tag=" + Tag(ct), r);
    bool ok = save.Commit(kFile);
    // The cloud text and the flush follow even when the commit failed; the result reports the file
    // alone.
    ToCloud();
    watch.FlushWithFile();
    return ok;
}

void DailyStore::Load() {
    records.clear();
    if (!save.Exists(kFile)) return;
    for (CountryType ct : kContentLanguages) {
        const std::string id = kFile + "?tag=" + Tag(ct);
        if (!save.Exists(id)) continue;
        auto r = save.Load<DailyRecord>(id);
        std::string why = r ? Problem(*r) : "not a daily record";
        if (!why.empty()) {
            // The language is left without a live record, so Of gives the empty one, and the
            // remaining languages still load.
            UnusableValue::KeepAside(save, kFile, Tag(ct), why);
            continue;
        }
        records[ct] = Normalised(std::move(*r));
    }
}
