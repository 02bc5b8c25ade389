#include "foundation/NetTime.h"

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
    return Format("%d-%d-%d %d:%d:%d", time.year, time.month, time.day, time.hour, time.minute, time.second);
}

int64_t MakeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    return platform::FromLocalTime({year, month, day, hour, minute, second},
                                   platform::DaylightSaving::kNever);
}

}  // namespace VELKOR
