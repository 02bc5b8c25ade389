// The tick count that time-outs are measured with, and the calendar.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Milliseconds from an arbitrary start. Never steps back, but wraps after 49 days: compare ticks by their
// unsigned difference.
uint32_t TickCount();

// Moves the tick count ahead for good, so that a test reaches a long time-out without waiting for it.
void AdvanceTickCount(uint32_t milliseconds);

struct CalendarTime {
    int year = 0;   // in full
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const CalendarTime&) const = default;
};

// "Unix" times count from 1970-01-01 00:00 UTC.
int64_t UnixMilliseconds();
int64_t UnixSeconds();
CalendarTime LocalNow();

// Nothing when the year cannot be represented.
std::optional<CalendarTime> ToLocalTime(int64_t unixSeconds);
std::optional<CalendarTime> ToUtcTime(int64_t unixSeconds);

enum class DaylightSaving {
    kNever,      // the fields are standard time all year
    kByTheDate,  // the fields are what a wall clock shows on that day
};

// Fields out of range carry over into the next larger one. -1 when the time cannot be represented.
int64_t FromLocalTime(const CalendarTime& time, DaylightSaving daylightSaving);
int64_t FromUtcTime(const CalendarTime& time);

}  // namespace platform
