#include "alarm_access/records/FindConditions.h"

#include <bitset>
#include <span>

#include <velkor/records.h>

#include "alarm_access/records/RecordFields.h"
#include "foundation/JsonFields.h"
#include "foundation/NetTime.h"

namespace VELKOR {
namespace {

// A call filter may list the values 0 to 3, of which only 1 and 2 have names.
constexpr int32_t kCallFilterValueCount = 4;

bool IsOn(VK_BOOL filter) { return filter == VK_TRUE; }

template <class Condition>
void WriteTimeFilter(Json::Value& json, const Condition& condition) {
    if (!IsOn(condition.filterByTime)) return;
    for (const NetTime& time : {condition.start, condition.end}) {
        json["CreateTime"].append(
            Json::Int64{MakeLocalTime(time.year, time.month, time.day, time.hour, time.minute, time.second)});
    }
}

template <size_t N>
void WriteCallFilter(Json::Value& json, const char* key, std::span<const int32_t> values,
                     const NameTable<N>& names) {
    std::bitset<kCallFilterValueCount> listed;
    for (const int32_t value : values) {
        if (value < 0 || value >= kCallFilterValueCount || listed[value]) continue;
        listed[value] = true;
        json[key].append(names.ToJson(value));
    }
}

void WriteCondition(Json::Value& json, const RecordCardFindCondition& condition) {
    Write(json["CardNo"], condition.cardNumber);
    Write(json["UserID"], condition.userId);
    json["IsValid"] = condition.valid != 0;
}

void WriteCondition(Json::Value& json, const RecordPasswordFindCondition& condition) {
    Write(json["UserID"], condition.userId);
}

void WriteCondition(Json::Value& json, const RecordCardRecFindCondition& condition) {
    if (IsOn(condition.filterByCard)) Write(json["CardNo"], condition.cardNumber);
    WriteTimeFilter(json, condition);
}

void WriteCondition(Json::Value& json, const RecordContactFindCondition& condition) {
    Write(json["VTShortNumber"], condition.shortNumber);
}

void WriteCondition(Json::Value& json, const RecordCallLogFindCondition& condition) {
    if (IsOn(condition.filterByDirection)) {
        WriteCallFilter(json, "CallType", FirstOf(condition.directions, condition.directionCount),
                        kCallDirections);
    }
    if (IsOn(condition.filterByEndState)) {
        WriteCallFilter(json, "EndState", FirstOf(condition.endStates, condition.endStateCount),
                        kCallEndStates);
    }
    WriteTimeFilter(json, condition);
}

void WriteCondition(Json::Value& json, const RecordRegistarFindCondition& condition) {
    if (IsOn(condition.filterByUserId) && condition.userId[0] != '\0')
        Write(json["UserID"], condition.userId);
    if (IsOn(condition.filterByOnline)) json["Online"] = condition.online;
    const int32_t state = condition.videoTalkState;
    if (IsOn(condition.filterByVideoTalkState) && state >= 1 && state <= kVideoTalkStateCount) {
        json["VideoTalkState"] = state - 1;
    }
}

Json::Value MatchEverything() {
    Json::Value params;
    params["condition"] = Json::nullValue;
    return params;
}

template <class Condition>
Json::Value ParamsFrom(const void* condition) {
    Json::Value params;
    WriteCondition(params["condition"], *static_cast<const Condition*>(condition));
    return params;
}

// Unlike the other conditions, this one sends no params at all when its filter is off.
Json::Value ParamsFromTimes(const RecordTimeFindCondition& condition) {
    Json::Value params;
    if (IsOn(condition.filterByTime)) WriteTimeFilter(params["condition"], condition);
    return params;
}

}  // namespace

Json::Value StartFindParams(int32_t recordType, const void* condition) {
    if (!condition) return MatchEverything();
    switch (recordType) {
        case VK_RECORD_CARD: return ParamsFrom<RecordCardFindCondition>(condition);
        case VK_RECORD_PASSWORD: return ParamsFrom<RecordPasswordFindCondition>(condition);
        case VK_RECORD_CARD_REC: return ParamsFrom<RecordCardRecFindCondition>(condition);
        case VK_RECORD_CONTACT: return ParamsFrom<RecordContactFindCondition>(condition);
        case VK_RECORD_CALL_LOG: return ParamsFrom<RecordCallLogFindCondition>(condition);
        case VK_RECORD_REGISTRATION: return ParamsFrom<RecordRegistarFindCondition>(condition);
        case VK_RECORD_ANNOUNCEMENT:
        case VK_RECORD_ALARM: return ParamsFromTimes(*static_cast<const RecordTimeFindCondition*>(condition));
        default: return MatchEverything();
    }
}

}  // namespace VELKOR
