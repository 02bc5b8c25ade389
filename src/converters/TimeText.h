// The texts in which devices write times and weekly schedules.
//
// A reader is true only when every field of its pattern was read. Fields before a mismatch stay written and
// the others keep their values; leading zeros are optional and ranges are not checked.
#pragma once

#include <cstdint>
#include <span>

#include <velkor/times.h>

#include "foundation/Json.h"

namespace VELKOR {

struct TimeOfDay {
    int32_t hour;
    int32_t minute;
    int32_t second;
};

struct CalendarDate {
    int32_t year;
    int32_t month;
    int32_t day;
};

// A record of which only the leading section travels as a text.
struct WeekSectionRecord {
    WeekTimeSection section;
    uint8_t reserved[80];
};
static_assert(sizeof(WeekSectionRecord) == 108);

inline constexpr int kDaysPerWeek = 7;
inline constexpr int kSectionsPerDay = 6;

struct WeekSchedule {
    int32_t hasEighthRow;
    WeekTimeSection sections[(kDaysPerWeek + 1) * kSectionsPerDay];  // row by row
};
static_assert(sizeof(WeekSchedule) == 1348);

// "2022-07-13 08:09:10"
bool ParseDateTime(JsonView value, DateTimeFields& time);
void DateTimeToJson(Json::Value& value, const DateTimeFields& time);

// "2022-07-13 08:09:10.5", where the last number counts milliseconds and is no fraction.
bool ParseDateTimeMs(JsonView value, DateTimeFieldsMs& time);
void BuildDateTimeMs(Json::Value& value, const DateTimeFieldsMs& time);

// "20220713 080910"
bool ParseCompactDateTime(JsonView value, DateTimeFields& time);
void BuildCompactDateTime(Json::Value& value, const DateTimeFields& time);

// "2022/07/13 08:09:10"
bool ParseSlashDateTime(JsonView value, DateTimeFields& time);

// "2022-07-13-08-09-10"
void BuildDashedDateTime(Json::Value& value, const DateTimeFields& time);

// "22-07-13 08:09:10", from bit fields of 6, 4, 5, 5, 6 and 6 bits with the year on top.
void BuildPackedDateTime(Json::Value& value, uint32_t packed);

// "2022-07-13"
bool ParseDateText(JsonView value, CalendarDate& date);
void BuildDate(Json::Value& value, const CalendarDate& date);

// "08:09:10"
bool ParseTimeOfDay(JsonView value, TimeOfDay& time);
void BuildTimeOfDay(Json::Value& value, const TimeOfDay& time);

// "08:00:00-17:30:00"
bool ParseTimeRange(JsonView value, TimeOfDay& begin, TimeOfDay& end);
void BuildTimeRange(Json::Value& value, const TimeOfDay& begin, const TimeOfDay& end);

// "1 08:00:00-17:30:00"
bool ParseWeekSection(JsonView value, WeekTimeSection& section);
bool ParseWeekSectionText(const char* text, WeekTimeSection& section);
void BuildWeekSection(Json::Value& value, const WeekTimeSection& section);

// Arrays of sections. All four fail only for an empty span: the readers take from each element what they can.
bool ParseSectionList(JsonView value, std::span<WeekTimeSection> sections);
bool ParseSectionList108(JsonView value, std::span<WeekSectionRecord> records);
bool BuildWeekSectionArray(Json::Value& value, std::span<const WeekTimeSection> sections);
bool BuildWeekSectionArray108(Json::Value& value, std::span<const WeekSectionRecord> records);

// Arrays of rows, which lie one after the other in `sections`. Both fail when that holds no whole row. The
// reader skips rows that are no arrays, and fails without rows or at the first malformed section.
bool ParseSectionTable(JsonView value, std::span<WeekTimeSection> sections, int perRow,
                       int* rowCount = nullptr);
bool BuildSectionTable(Json::Value& value, std::span<const WeekTimeSection> sections, int perRow);

// A table of seven or eight rows. The reader clears the schedule first.
bool ParseWeekSchedule(JsonView value, WeekSchedule& schedule);
void BuildWeekSchedule(Json::Value& value, const WeekSchedule& schedule);

}  // namespace VELKOR
