#include "converters/TimeText.h"

#include <algorithm>
#include <concepts>
#include <cstdio>

#include "converters/Fields.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

constexpr char kDateTime[] = "%04d-%02d-%02d %02d:%02d:%02d";
constexpr char kDateTimeMs[] = "%04d-%02d-%02d %02d:%02d:%02d.%d";
constexpr char kCompact[] = "%04d%02d%02d %02d%02d%02d";
constexpr char kSlash[] = "%04d/%02d/%02d %02d:%02d:%02d";
constexpr char kDashed[] = "%04d-%02d-%02d-%02d-%02d-%02d";
constexpr char kPacked[] = "%d-%02d-%02d %02d:%02d:%02d";
constexpr char kDate[] = "%04u-%02u-%02u";
constexpr char kTimeOfDay[] = "%02d:%02d:%02d";
constexpr char kTimeRange[] = "%02d:%02d:%02d-%02d:%02d:%02d";
constexpr char kWeekSection[] = "%d %02d:%02d:%02d-%02d:%02d:%02d";
constexpr char kLooseWeekSection[] = "%d %d:%d:%d-%d:%d:%d";

// The texts of a JsonView are terminated.
const char* TextOf(JsonView value) { return value.AsText().data(); }

bool Scan(const char* text, const char* pattern, std::same_as<int32_t> auto&... fields) {
    return std::sscanf(text, pattern, &fields...) == sizeof...(fields);
}

bool ScanDateTime(JsonView value, const char* pattern, DateTimeFields& t) {
    return Scan(TextOf(value), pattern, t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::string FormatDateTimeAs(const char* pattern, const DateTimeFields& t) {
    return Format(pattern, t.year, t.month, t.day, t.hour, t.minute, t.second);
}

bool ScanSection(const char* text, const char* pattern, WeekTimeSection& s) {
    return Scan(text, pattern, s.enable, s.beginHour, s.beginMinute, s.beginSecond, s.endHour, s.endMinute,
                s.endSecond);
}

bool ScanLooseSection(JsonView value, WeekTimeSection& section) {
    return ScanSection(TextOf(value), kLooseWeekSection, section);
}

int WholeRows(std::span<const WeekTimeSection> sections, int perRow) {
    return perRow < 1 ? 0 : static_cast<int>(std::ssize(sections) / perRow);
}

}  // namespace

bool ParseDateTime(JsonView value, DateTimeFields& time) { return ScanDateTime(value, kDateTime, time); }

void DateTimeToJson(Json::Value& value, const DateTimeFields& time) {
    value = FormatDateTimeAs(kDateTime, time);
}

bool ParseDateTimeMs(JsonView value, DateTimeFieldsMs& time) {
    return Scan(TextOf(value), kDateTimeMs, time.year, time.month, time.day, time.hour, time.minute,
                time.second, time.millisecond);
}

void BuildDateTimeMs(Json::Value& value, const DateTimeFieldsMs& time) {
    value = Format(kDateTimeMs, time.year, time.month, time.day, time.hour, time.minute, time.second,
                   time.millisecond);
}

bool ParseCompactDateTime(JsonView value, DateTimeFields& time) {
    return ScanDateTime(value, kCompact, time);
}

void BuildCompactDateTime(Json::Value& value, const DateTimeFields& time) {
    value = FormatDateTimeAs(kCompact, time);
}

bool ParseSlashDateTime(JsonView value, DateTimeFields& time) { return ScanDateTime(value, kSlash, time); }

void BuildDashedDateTime(Json::Value& value, const DateTimeFields& time) {
    value = FormatDateTimeAs(kDashed, time);
}

void BuildPackedDateTime(Json::Value& value, uint32_t packed) {
    const auto bits = [packed](int lowest, int count) {
        return static_cast<int32_t>(packed >> lowest & ((1U << count) - 1));
    };
    value = Format(kPacked, bits(26, 6), bits(22, 4), bits(17, 5), bits(12, 5), bits(6, 6), bits(0, 6));
}

bool ParseDateText(JsonView value, CalendarDate& date) {
    return Scan(TextOf(value), kDate, date.year, date.month, date.day);
}

void BuildDate(Json::Value& value, const CalendarDate& date) {
    // The pattern is unsigned, so a negative field is written as 0 rather than as a number above 4 billion.
    const auto field = [](int32_t number) { return static_cast<uint32_t>(std::max(number, 0)); };
    value = Format(kDate, field(date.year), field(date.month), field(date.day));
}

bool ParseTimeOfDay(JsonView value, TimeOfDay& time) {
    return Scan(TextOf(value), kTimeOfDay, time.hour, time.minute, time.second);
}

void BuildTimeOfDay(Json::Value& value, const TimeOfDay& time) {
    value = Format(kTimeOfDay, time.hour, time.minute, time.second);
}

bool ParseTimeRange(JsonView value, TimeOfDay& begin, TimeOfDay& end) {
    return Scan(TextOf(value), kTimeRange, begin.hour, begin.minute, begin.second, end.hour, end.minute,
                end.second);
}

void BuildTimeRange(Json::Value& value, const TimeOfDay& begin, const TimeOfDay& end) {
    value = Format(kTimeRange, begin.hour, begin.minute, begin.second, end.hour, end.minute, end.second);
}

bool ParseWeekSection(JsonView value, WeekTimeSection& section) {
    return ParseWeekSectionText(TextOf(value), section);
}

bool ParseWeekSectionText(const char* text, WeekTimeSection& section) {
    return text && ScanSection(text, kWeekSection, section);
}

void BuildWeekSection(Json::Value& value, const WeekTimeSection& section) {
    value = Format(kWeekSection, section.enable, section.beginHour, section.beginMinute, section.beginSecond,
                   section.endHour, section.endMinute, section.endSecond);
}

bool ParseSectionList(JsonView value, std::span<WeekTimeSection> sections) {
    ReadArray(value, sections, ScanLooseSection);
    return !sections.empty();
}

bool ParseSectionList108(JsonView value, std::span<WeekSectionRecord> records) {
    ReadArray(value, records,
              [](JsonView text, WeekSectionRecord& record) { ScanLooseSection(text, record.section); });
    return !records.empty();
}

bool BuildWeekSectionArray(Json::Value& value, std::span<const WeekTimeSection> sections) {
    WriteArray(value, sections, BuildWeekSection);
    return !sections.empty();
}

bool BuildWeekSectionArray108(Json::Value& value, std::span<const WeekSectionRecord> records) {
    WriteArray(value, records, [](Json::Value& text, const WeekSectionRecord& record) {
        BuildWeekSection(text, record.section);
    });
    return !records.empty();
}

bool ParseSectionTable(JsonView value, std::span<WeekTimeSection> sections, int perRow, int* rowCount) {
    const int rows = IsRealArray(value) ? std::min(WholeRows(sections, perRow), value.Size()) : 0;
    if (rows == 0) return false;
    if (rowCount) *rowCount = rows;

    for (int i = 0; i < rows; ++i) {
        const JsonView row = value[i];
        if (!IsRealArray(row)) continue;
        for (int j = 0; j < std::min(perRow, row.Size()); ++j) {
            if (!ScanLooseSection(row[j], sections[i * perRow + j])) return false;
        }
    }
    return true;
}

bool BuildSectionTable(Json::Value& value, std::span<const WeekTimeSection> sections, int perRow) {
    const int rows = WholeRows(sections, perRow);
    for (int i = 0; i < rows; ++i)
        BuildWeekSectionArray(Element(value, i), sections.subspan(static_cast<size_t>(i) * perRow, perRow));
    return rows > 0;
}

bool ParseWeekSchedule(JsonView value, WeekSchedule& schedule) {
    schedule = {};
    int rows = 0;
    if (!ParseSectionTable(value, schedule.sections, kSectionsPerDay, &rows) || rows < kDaysPerWeek)
        return false;
    schedule.hasEighthRow = rows > kDaysPerWeek;
    return true;
}

void BuildWeekSchedule(Json::Value& value, const WeekSchedule& schedule) {
    const int rows = kDaysPerWeek + (schedule.hasEighthRow ? 1 : 0);
    BuildSectionTable(value, FirstOf(schedule.sections, int64_t{rows} * kSectionsPerDay), kSectionsPerDay);
}

}  // namespace VELKOR
