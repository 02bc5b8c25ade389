// The host's time record and the devices' time text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <velkor/base.h>

namespace VELKOR {

// Reads "2022-07-13 08:09:10", padded or not; sets `dwSize` and zeroes the millisecond. False unless all six
// fields were read: those before the mismatch are kept, and the others keep what they held.
bool TextToNetTime(std::string_view text, NetTime& time);

// Writes "2022-7-13 8:9:10", unpadded, in at most 63 characters.
std::string NetTimeToText(const NetTime& time);

// Seconds since 1970 UTC for fields in the local zone's standard time, whatever the season. Fields out of
// range carry over. -1 when the time cannot be represented.
int64_t MakeLocalTime(int year, int month, int day, int hour, int minute, int second);

// Breaks seconds since 1970 down in UTC, and sets `dwSize`. False when that fails.
bool UtcToNetTime(int32_t seconds, int32_t milliseconds, NetTime& time);

// Seconds since 1970 UTC. As in MakeLocalTime the fields are local time, so this undoes UtcToNetTime only
// where the local zone is UTC. -1 for a time before 1970 or one that 32 bits cannot hold.
int32_t NetTimeToUtc(const NetTime& time);

}  // namespace VELKOR
