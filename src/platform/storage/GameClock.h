#pragma once
#include <cstdint>
#include <optional>

#include "platform/storage/CalendarDate.h"
#include "platform/storage/DateTime.h"

// The game's one wall clock: the system's, or one that believes a given day (--date) at the system's time
// of day, so everything dated by the day (the player store's stamps and video cool-down, the reminders'
// schedule, the house ads' daily caps, the daily puzzle) sees the same day.
class GameClock {
public:
    // The system clock; with a date, that day (all day long) at the system's local time of day.
    explicit GameClock(std::optional<CalendarDate> believed = std::nullopt) : believed_(believed) {}

    // The current local wall-clock time.
    DateTime NowLocal() const;
    // The Unix instant of NowLocal.
    int64_t UnixNow() const;
    // The local calendar day of NowLocal.
    CalendarDate Today() const;
    // The day given at start, if any.
    const std::optional<CalendarDate>& Believed() const { return believed_; }

private:
    std::optional<CalendarDate> believed_;
};
