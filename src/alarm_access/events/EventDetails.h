// What the builders of event details share. Each builder gets a zeroed structure, and whatever it does not
// set, or the device leaves out, stays 0.
#pragma once

#include <concepts>
#include <cstring>
#include <new>
#include <span>
#include <string_view>

#include <velkor/events.h>

#include "alarm_access/events/EventRecord.h"
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"

namespace VELKOR {

using DetailBuilder = void (*)(const EventInput& input, AlarmEventInfo& info);

// A null builder stands for a code without detail.
struct NamedDetail {
    std::string_view code;
    DetailBuilder build;
};

struct TypedDetail {
    int32_t alarmType;
    DetailBuilder build;
    const char* releaseNote;  // logged when the detail is freed, or null
};

// Known by name, in any case.
std::span<const NamedDetail> AlarmDetails();
std::span<const NamedDetail> AccessDetails();
// Known by the code table's number.
std::span<const TypedDetail> TypedDetails();
const TypedDetail* FindTypedDetail(int32_t alarmType);

// Logs a failed allocation, for the details whose loss a device's maker wants to hear of.
void LogNoMemoryFor(size_t size);

// Makes the event's detail: zeroed, with its dwSize when it has one. Null when there is no memory, and the
// event then goes without. It comes from operator new, as the library's other memory does, and the record
// deletes it.
template <class T>
T* NewDetail(AlarmEventInfo& info, bool logFailure = false) {
    auto* detail = static_cast<T*>(::operator new(sizeof(T), std::nothrow));
    if (detail) std::memset(detail, 0, sizeof(T));
    if (!detail) {
        if (logFailure) LogNoMemoryFor(sizeof(T));
        return nullptr;
    }
    if constexpr (requires { detail->dwSize; }) detail->dwSize = sizeof(T);
    info.detail = detail;
    info.detailSize = sizeof(T);
    return detail;
}

// From "UTC" and "UTCMS"; a missing "UTC" is 1970-01-01 00:00:00.
NetTime EventTime(JsonView data);
// From "RealUTC", when it is there: the time that the device knew the event to have happened.
void ReadRealTime(JsonView data, VK_BOOL& valid, NetTime& time);

// The number after `first` of the first word that matches the text in any case, else `otherwise`.
int32_t WordIndexIgnoringCase(JsonView text, std::initializer_list<std::string_view> words, int32_t first,
                              int32_t otherwise = 0);

// "TriggerMode" in any case: "", "Net", "Keyboard" or "RemoteControl", else 0.
TriggerMode ParseTriggerMode(JsonView data);

// Index in the words, exactly; the first word is the empty one, and what is not there gives 0.
inline int32_t StringIndexFromJson(JsonView text, NameList words) { return EnumFromJson(text, words); }

// The value when it is an integer from `low` to `high`, else `otherwise`.
inline int32_t JsonIntInRange(JsonView value, int32_t low, int32_t high, int32_t otherwise) {
    return value.IsInt() && value.AsInt() >= low && value.AsInt() <= high ? value.AsInt() : otherwise;
}

// Year to second from a "2022-07-13 08:09:10" text; true when all six were read, and those read before a
// mismatch are kept. Leaves the size and the millisecond as they were.
bool ParseTimeText(JsonView value, NetTime& time);

}  // namespace VELKOR
