// Calendar arithmetic, and the older forms of a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace VELKOR::legacy {

// Only LocalTimeRecord sets the millisecond, and nothing here looks at it.
using DateTime = platform::CalendarTime;

// From the top: year - 2000 (6 bits), month (4), day (5), hour (5), minute (6), second (6).
enum class PackedDateTime : uint32_t {};

bool IsLater(const DateTime& a, const DateTime& b);
inline bool IsNotLater(const DateTime& a, const DateTime& b) { return !IsLater(a, b); }
inline bool IsEarlier(const DateTime& a, const DateTime& b) { return IsLater(b, a); }
inline bool IsNotEarlier(const DateTime& a, const DateTime& b) { return !IsLater(b, a); }
inline bool IsLater(PackedDateTime a, PackedDateTime b) { return a > b; }

// 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);

// By the calendar alone: every day has 24 hours.
DateTime AddSeconds(const DateTime& time, int32_t seconds);

// These three go by the local wall clock, daylight saving included.
DateTime LocalTimeRecord();
int64_t MakeTime64(const DateTime& time);
int64_t SecondsBetween(const DateTime& first, const DateTime& second);

PackedDateTime PackDateTime(const DateTime& time);
DateTime UnpackDateTime(PackedDateTime packed);

// The text is "2022-7-3 9:5:0". The packed form also takes the year as "22".
std::string FormatDateTime(const DateTime& time);
std::optional<DateTime> ParseDateTime(std::string_view text);
std::optional<PackedDateTime> ParsePackedDateTime(std::string_view text);

struct TimeOfDay {
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
};

struct TimeSection {
    TimeOfDay start;
    TimeOfDay end;
};

// From "8:0:0-17:30:0".
std::optional<TimeSection> ParseTimeSection(std::string_view text);

}  // namespace VELKOR::legacy
