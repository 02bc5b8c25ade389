#include "alarm_access/records/RecordFields.h"

#include <cstdio>
#include <string>

#include "foundation/NetTime.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

constexpr char kRecordTimeFormat[] = "%04d%02d%02d %02d%02d%02d";

}  // namespace

void RecordTimeToJson(Json::Value& value, const NetTime& time) {
    value = Format(kRecordTimeFormat, time.year, time.month, time.day, time.hour, time.minute, time.second);
}

bool RecordTimeFromText(std::string_view text, NetTime& time) {
    time.dwSize = sizeof time;
    return std::sscanf(std::string(text).c_str(), kRecordTimeFormat, &time.year, &time.month, &time.day,
                       &time.hour, &time.minute, &time.second) == 6;
}

void ReadRecordTime(JsonView value, NetTime& time) {
    if (value.IsString()) RecordTimeFromText(value.AsText(), time);
}

void WriteSeconds(Json::Value& value, const NetTime& time) {
    value = static_cast<uint32_t>(NetTimeToUtc(time));
}

void ReadSecondsIfPresent(JsonView value, NetTime& time) {
    if (!value.IsNull()) UtcToNetTime(value.AsInt(), 0, time);
}

}  // namespace VELKOR
