#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <ctime>

namespace platform {
namespace {

constexpr int kTmBaseYear = 1900;

std::atomic<uint32_t> tickOffset{0};

template <class Clock>
int64_t MillisecondsOf() {
    return std::chrono::floor<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

std::optional<CalendarTime> BreakDown(int64_t unixSeconds, tm* (*convert)(const time_t*, tm*)) {
    const auto seconds = static_cast<time_t>(unixSeconds);
    tm fields{};
    if (seconds != unixSeconds || !convert(&seconds, &fields) || fields.tm_year > INT_MAX - kTmBaseYear) {
        return std::nullopt;
    }
    return CalendarTime{fields.tm_year + kTmBaseYear,
                        fields.tm_mon + 1,
                        fields.tm_mday,
                        fields.tm_hour,
                        fields.tm_min,
                        fields.tm_sec};
}

int64_t Assemble(const CalendarTime& time, int isDaylightSaving, time_t (*convert)(tm*)) {
    if (time.year < INT_MIN + kTmBaseYear || time.month == INT_MIN) return -1;
    tm fields{};
    fields.tm_year = time.year - kTmBaseYear;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    fields.tm_isdst = isDaylightSaving;
    return convert(&fields);
}

}  // namespace

uint32_t TickCount() {
    return static_cast<uint32_t>(MillisecondsOf<std::chrono::steady_clock>()) + tickOffset.load();
}

void AdvanceTickCount(uint32_t milliseconds) { tickOffset += milliseconds; }

int64_t UnixMilliseconds() { return MillisecondsOf<std::chrono::system_clock>(); }

int64_t UnixSeconds() { return UnixMilliseconds() / 1000; }

CalendarTime LocalNow() {
    const int64_t now = UnixMilliseconds();
    CalendarTime time = ToLocalTime(now / 1000).value_or(CalendarTime{});
    time.millisecond = static_cast<int>(now % 1000);
    return time;
}

std::optional<CalendarTime> ToLocalTime(int64_t unixSeconds) { return BreakDown(unixSeconds, localtime_r); }

std::optional<CalendarTime> ToUtcTime(int64_t unixSeconds) { return BreakDown(unixSeconds, gmtime_r); }

int64_t FromLocalTime(const CalendarTime& time, DaylightSaving daylightSaving) {
    return Assemble(time, daylightSaving == DaylightSaving::kNever ? 0 : -1, mktime);
}

int64_t FromUtcTime(const CalendarTime& time) { return Assemble(time, 0, timegm); }

}  // namespace platform
