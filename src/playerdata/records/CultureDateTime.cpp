/*
 * Writes and reads date-times the way a culture does, using a list of ICU formats. Formatting
 * takes the first format, while parsing tries each in turn until one fits the whole text. Every
 * format runs on GMT, so the wall-clock time passes through without a zone shift.
 */
#include "playerdata/records/CultureDateTime.h"

#include <memory>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <vector>

namespace {
// The 100-nanosecond ticks from year 1 to 1970, the gap between DateTime's count and ICU's; one
// ICU millisecond is 10,000 ticks.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

icu::Locale LocaleOf(const std::string& culture) {
    std::string id = culture;
    for (char& c : id)
        if (c == '-') c = '_';
    return icu::Locale::createCanonical(id.c_str());
}

// Wall-clock milliseconds, read on a GMT calendar so ICU never shifts them.
UDate WallMillis(const DateTime& dt) { return static_cast<UDate>((dt.ticks - kUnixEpochTicks) / 10'000); }

std::vector<std::unique_ptr<icu::DateFormat>> Formats(const icu::Locale& loc) {
    std::vector<std::unique_ptr<icu::DateFormat>> out;
    // Order matters: the first format created is the one FormatGeneral writes with, and the others
    // serve parsing. A style ICU cannot create is skipped.
    const icu::DateFormat::EStyle styles[][2] = {{icu::DateFormat::kShort, icu::DateFormat::kMedium},
                                                 {icu::DateFormat::kShort, icu::DateFormat::kShort},
                                                 {icu::DateFormat::kMedium, icu::DateFormat::kMedium},
                                                 {icu::DateFormat::kLong, icu::DateFormat::kMedium},
                                                 {icu::DateFormat::kMedium, icu::DateFormat::kShort}};
    for (const auto& s : styles)
        if (auto* f = icu::DateFormat::createDateTimeInstance(s[0], s[1], loc)) out.emplace_back(f);
    // Four-digit years and two-digit fields, as phones write the general form.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> gen(
        icu::DateTimePatternGenerator::createInstance(loc, status));
    if (U_SUCCESS(status)) {
        // The "j" stands for the hour in the locale's preferred 12- or 24-hour cycle.
        for (const char* skeleton : {"yyyyMMddjmmss", "yMdjmmss", "yyyyMdjmmss"}) {
            // ICU calls do nothing when handed a failed status, so without this reset one bad
            // skeleton would block the rest.
            status = U_ZERO_ERROR;
            icu::UnicodeString pattern = gen->getBestPattern(icu::UnicodeString(skeleton), status);
            if (U_FAILURE(status)) continue;
            status = U_ZERO_ERROR;
            auto f = std::make_unique<icu::SimpleDateFormat>(pattern, loc, status);
            if (U_SUCCESS(status)) out.push_back(std::move(f));
        }
    }
    // Must cover every format: WallMillis counts the wall clock as if it were GMT, and another
    // zone would shift the hours.
    for (auto& f : out)
        f->setTimeZone(*icu::TimeZone::getGMT());
    return out;
}
} // namespace

std::string CultureDateTime::FormatGeneral(const DateTime& dt, const std::string& culture) {
    auto formats = Formats(LocaleOf(culture));
    // With no format at all, the ISO form is written instead.
    if (formats.empty()) return dt.ToIso8601();
    icu::UnicodeString text;
    formats.front()->format(WallMillis(dt), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<DateTime> CultureDateTime::ParseGeneral(const std::string& text, const std::string& culture) {
    icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    input.trim();
    if (input.isEmpty()) return std::nullopt;
    for (auto& f : Formats(LocaleOf(culture))) {
        f->setLenient(true);
        icu::ParsePosition pos(0);
        UDate ms = f->parse(input, pos);
        // Lenient parsing may succeed on just the start of the text, so a format counts only if it
        // used all of it; trailing text sends the loop on to the next format.
        if (pos.getErrorIndex() >= 0 || pos.getIndex() != input.length()) continue;
        // Reverses WallMillis: one second past 1970 is 1000 ms, giving 621,355,968,010,000,000
        // ticks. Results outside DateTime's range are passed over.
        int64_t ticks = static_cast<int64_t>(ms) * 10'000 + kUnixEpochTicks;
        if (ticks < 0 || ticks > DateTime::kMaxTicks) continue;
        return DateTime{ticks, DateTimeKind::Local};
    }
    return std::nullopt;
}
