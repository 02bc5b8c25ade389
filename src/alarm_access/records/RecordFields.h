// The forms that the fields of several record sets share on the wire.
#pragma once

#include <cstdint>
#include <string_view>

#include <velkor/record_types.h>

#include "foundation/Json.h"
#include "foundation/NameTable.h"

namespace VELKOR {

inline constexpr NameTable kCallDirections({{"Incoming", VK_CALL_LOG_INCOMING},
                                            {"Outgoing", VK_CALL_LOG_OUTGOING}});
inline constexpr NameTable kCallEndStates({{"Missed", VK_CALL_LOG_MISSED},
                                           {"Received", VK_CALL_LOG_RECEIVED}});

// Devices count these states from 0 and hosts from 1.
inline constexpr int32_t kVideoTalkStateCount = 6;

// Writes "20220713 080509".
void RecordTimeToJson(Json::Value& value, const NetTime& time);
// Reads that form and sets `dwSize`. False unless all six fields were read; the rest keep what they held.
bool RecordTimeFromText(std::string_view text, NetTime& time);
// Leaves `time` alone unless the value is a text.
void ReadRecordTime(JsonView value, NetTime& time);

// The two are not each other's inverse: devices expect local time, and their seconds are read as UTC.
void WriteSeconds(Json::Value& value, const NetTime& time);
void ReadSecondsIfPresent(JsonView value, NetTime& time);

inline void ReadFlagIfPresent(JsonView value, VK_BOOL& flag) {
    if (!value.IsNull()) flag = value.AsBool() ? VK_TRUE : VK_FALSE;
}

}  // namespace VELKOR
