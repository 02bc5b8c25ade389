#include "foundation/legacy/DateTime.h"

#include <cstdio>
#include <utility>

#include "foundation/NetTime.h"
#include "foundation/StrParse.h"

namespace VELKOR::legacy {
namespace {

constexpr int kPackedBaseYear = 2000;

struct PackedField {
    int DateTime::*member;
    int shift;
    uint32_t mask;
};

constexpr PackedField kPackedFields[] = {
    {&DateTime::year, 26, 0x3F}, {&DateTime::month, 22, 0xF},  {&DateTime::day, 17, 0x1F},
    {&DateTime::hour, 12, 0x1F}, {&DateTime::minute, 6, 0x3F}, {&DateTime::second, 0, 0x3F},
};

int64_t DecimalKey(int64_t high, int64_t middle, int64_t low) { return high * 10000 + middle * 100 + low; }

std::pair<int64_t, int64_t> SortKey(const DateTime& time) {
    return {DecimalKey(time.year, time.month, time.day), DecimalKey(time.hour, time.minute, time.second)};
}

}  // namespace

bool IsLater(const DateTime& a, const DateTime& b) { return SortKey(a) > SortKey(b); }

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool isLeapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && isLeapYear ? 29 : kDays[month - 1];
}

DateTime AddSeconds(const DateTime& time, int32_t seconds) {
    return platform::ToUtcTime(platform::FromUtcTime(time) + seconds).value_or(time);
}

DateTime LocalTimeRecord() { return platform::LocalNow(); }

int64_t MakeTime64(const DateTime& time) {
    return platform::FromLocalTime(time, platform::DaylightSaving::kByTheDate);
}

int64_t SecondsBetween(const DateTime& first, const DateTime& second) {
    return MakeTime64(second) - MakeTime64(first);
}

PackedDateTime PackDateTime(const DateTime& time) {
    DateTime fields = time;
    if (fields.year >= kPackedBaseYear) fields.year -= kPackedBaseYear;
    uint32_t bits = 0;
    for (const auto& [member, shift, mask] : kPackedFields) {
        bits |= (static_cast<uint32_t>(fields.*member) & mask) << shift;
    }
    return PackedDateTime{bits};
}

DateTime UnpackDateTime(PackedDateTime packed) {
    DateTime time;
    for (const auto& [member, shift, mask] : kPackedFields) {
        time.*member = static_cast<int>(static_cast<uint32_t>(packed) >> shift & mask);
    }
    time.year += kPackedBaseYear;
    return time;
}

std::string FormatDateTime(const DateTime& time) {
    return NetTimeToText(
        {sizeof(NetTime), time.year, time.month, time.day, time.hour, time.minute, time.second});
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    const size_t blank = text.rfind(' ');
    if (blank == text.npos) return std::nullopt;
    CStrParse date(text.substr(0, blank), "-");
    CStrParse clock(text.substr(blank + 1), ":");
    if (date.GetCount() != 3 || clock.GetCount() != 3) return std::nullopt;
    return DateTime{date.GetTokenAsInt(0),  date.GetTokenAsInt(1),  date.GetTokenAsInt(2),
                    clock.GetTokenAsInt(0), clock.GetTokenAsInt(1), clock.GetTokenAsInt(2)};
}

std::optional<PackedDateTime> ParsePackedDateTime(std::string_view text) {
    DateTime time;
    const int read = std::sscanf(std::string(text).c_str(), "%d-%d-%d %d:%d:%d", &time.year, &time.month,
                                 &time.day, &time.hour, &time.minute, &time.second);
    if (read != 6) return std::nullopt;
    return PackDateTime(time);
}

std::optional<TimeSection> ParseTimeSection(std::string_view text) {
    TimeOfDay start;
    TimeOfDay end;
    const int read = std::sscanf(std::string(text).c_str(), "%hhu:%hhu:%hhu-%hhu:%hhu:%hhu", &start.hour,
                                 &start.minute, &start.second, &end.hour, &end.minute, &end.second);
    if (read != 6) return std::nullopt;
    return TimeSection{start, end};
}

}  // namespace VELKOR::legacy
