#include "converters/UtcTime.h"

#include <chrono>
#include <utility>

namespace VELKOR {
namespace {

namespace chrono = std::chrono;

constexpr int kTmBaseYear = 1900;
constexpr int kMonthsPerYear = 12;

int32_t SecondsOrZero(int64_t seconds) {
    return seconds > 0 && std::in_range<int32_t>(seconds) ? static_cast<int32_t>(seconds) : 0;
}

}  // namespace

std::tm UtcToBrokenDownTime(int32_t seconds) {
    const chrono::sys_seconds instant{chrono::seconds(seconds)};
    const auto midnight = chrono::floor<chrono::days>(instant);
    const chrono::year_month_day date(midnight);
    const chrono::hh_mm_ss clock(instant - midnight);

    std::tm time{};
    time.tm_year = static_cast<int>(date.year()) - kTmBaseYear;
    time.tm_mon = static_cast<int>((date.month() - chrono::January).count());
    time.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    time.tm_hour = static_cast<int>(clock.hours().count());
    time.tm_min = static_cast<int>(clock.minutes().count());
    time.tm_sec = static_cast<int>(clock.seconds().count());
    time.tm_wday = static_cast<int>(chrono::weekday(midnight).c_encoding());
    time.tm_yday = static_cast<int>((midnight - chrono::sys_days(date.year() / chrono::January / 1)).count());
    return time;
}

DateTimeFields UtcToFields(int32_t seconds) {
    const std::tm time = UtcToBrokenDownTime(seconds);
    return {
        time.tm_year + kTmBaseYear, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec};
}

DateTimeFieldsMs UtcSecondsToTime(int32_t seconds) {
    const DateTimeFields time = UtcToFields(seconds);
    return {time.year, time.month, time.day, time.hour, time.minute, time.second};
}

int32_t FieldsToUtcSeconds(const DateTimeFields& utc) {
    const int64_t months = int64_t{utc.year} * kMonthsPerYear + utc.month - 1;
    const int64_t year = months / kMonthsPerYear;
    if (months < 0 || year > static_cast<int>(chrono::year::max())) return 0;

    const auto month = chrono::January + chrono::months(months % kMonthsPerYear);
    const chrono::sys_days first = chrono::year(static_cast<int>(year)) / month / 1;
    const int64_t days = int64_t{first.time_since_epoch().count()} + utc.day - 1;
    return SecondsOrZero(((days * 24 + utc.hour) * 60 + utc.minute) * 60 + utc.second);
}

int32_t FieldsToLocalSeconds(const DateTimeFields& local) {
    std::tm time{};
    time.tm_year = static_cast<int>(int64_t{local.year} - kTmBaseYear);
    time.tm_mon = static_cast<int>(int64_t{local.month} - 1);
    time.tm_mday = local.day;
    time.tm_hour = local.hour;
    time.tm_min = local.minute;
    time.tm_sec = local.second;
    time.tm_isdst = -1;  // as the zone's rules have it on that day
    return SecondsOrZero(std::mktime(&time));
}

}  // namespace VELKOR
