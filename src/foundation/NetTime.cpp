#include "foundation/NetTime.h"

#include <algorithm>
#include <cstdio>

#include "foundation/Text.h"
#include "platform/Clock.h"

namespace VELKOR {

bool TextToNetTime(std::string_view text, NetTime& time) {
    time.dwSize = sizeof time;
    time.millisecond = 0;
    return std::sscanf(std::string(text).c_str(), "%04d-%02d-%02d %02d:%02d:%02d", &time.year, &time.month,
                       &time.day, &time.hour, &time.minute, &time.second) == 6;
}

std::string NetTimeToText(const NetTime& time) {
    // What a device's time field holds.
    constexpr size_t kMaxLength = 63;
    std::string text =
        Format("%d-%d-%d %d:%d:%d", time.year, time.month, time.day, time.hour, time.minute, time.second);
    text.resize(std::min(text.size(), kMaxLength));
    return text;
}

int64_t MakeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    return platform::FromLocalTime({year, month, day, hour, minute, second},
                                   platform::DaylightSaving::kNever);
}

bool UtcToNetTime(int32_t seconds, int32_t milliseconds, NetTime& time) {
    const auto utc = platform::ToUtcTime(seconds);
    if (!utc) return false;
    time = {sizeof time, utc->year, utc->month, utc->day, utc->hour, utc->minute, utc->second, milliseconds};
    return true;
}

int32_t NetTimeToUtc(const NetTime& time) {
    const int64_t seconds =
        MakeLocalTime(time.year, time.month, time.day, time.hour, time.minute, time.second);
    return seconds >= 0 && seconds <= INT32_MAX ? static_cast<int32_t>(seconds) : -1;
}

}  // namespace VELKOR
