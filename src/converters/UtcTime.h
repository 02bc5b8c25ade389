// Between calendar times and signed 32-bit seconds since 1970-01-01 00:00:00 UTC. This is the library's one
// home for these conversions: reply and event decoders take UtcSecondsToTime from here too.
#pragma once

#include <cstdint>
#include <ctime>

#include <velkor/times.h>

namespace VELKOR {

// These three apply no time zone. What the seconds do not give, such as the millisecond, is 0.
std::tm UtcToBrokenDownTime(int32_t seconds);
DateTimeFields UtcToFields(int32_t seconds);
DateTimeFieldsMs UtcSecondsToTime(int32_t seconds);

// Fields beyond their range carry over. A time before 1970, or too late for 32 bits, gives 0.
int32_t FieldsToUtcSeconds(const DateTimeFields& utc);
int32_t FieldsToLocalSeconds(const DateTimeFields& local);

}  // namespace VELKOR
