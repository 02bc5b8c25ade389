#include "alarm_access/events/EventRecord.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "alarm_access/events/EventCodeTable.h"
#include "alarm_access/events/EventDetails.h"
#include "foundation/Log.h"
#include "foundation/NetTime.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

constexpr std::string_view kEventStream = "client.notifyEventStream";

// What the library knows of a code: by name in any case, or by the code table's number.
struct CodeKind {
    const NamedDetail* named = nullptr;
    const TypedDetail* typed = nullptr;

    bool IsKnown() const { return named || typed; }
    DetailBuilder Builder() const { return named ? named->build : typed ? typed->build : nullptr; }
};

CodeKind KindOf(std::string_view code) {
    for (const auto details : {AlarmDetails(), AccessDetails()}) {
        const auto found = std::ranges::find_if(
            details, [&](const NamedDetail& detail) { return EqualsIgnoreCase(detail.code, code); });
        if (found != details.end()) return {.named = &*found};
    }
    return {.typed = FindTypedDetail(GetEventCodeTable().GetAlarmType(code))};
}

int32_t ActionOf(JsonView action) {
    constexpr NameTable kActions(
        {{"Start", VK_EVENT_START}, {"Stop", VK_EVENT_STOP}, {"Pulse", VK_EVENT_PULSE}});
    return kActions.FindIgnoringCase(action.AsText()).value_or(VK_EVENT_OTHER);
}

// Null when there is no memory.
std::shared_ptr<const uint8_t[]> CopyOf(Bytes tail) {
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[tail.size()]);
    if (!copy) return nullptr;
    std::memcpy(copy.get(), tail.data(), tail.size());
    try {
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

EventRecord::~EventRecord() {
    if (!info_.detail) return;
    if (releaseNote_) LOG_INFO("%s", releaseNote_);
    ::operator delete(info_.detail);
}

bool IsKnownEventCode(std::string_view code) { return KindOf(code).IsKnown(); }

int DecodeEventPush(JsonView root, Bytes tail, std::vector<EventRecord>& events) {
    const JsonView list = root["params"]["eventList"];
    if (!EqualsIgnoreCase(root["method"].AsText(), kEventStream) || list.Type() != Json::arrayValue)
        return VK_ERROR_BAD_REPLY;

    // No room is made ahead for the list, whose elements may be as short as "0" and come to nothing.
    std::shared_ptr<const uint8_t[]> tailCopy;
    for (const JsonView entry : list) {
        // A code that does not fit the record cannot be a known one, so nothing is ever cut.
        const std::string_view code = entry["Code"].AsText();
        const CodeKind kind = code.size() < sizeof(AlarmEventInfo::code) ? KindOf(code) : CodeKind();
        if (!kind.IsKnown()) continue;

        const JsonView index = entry["Index"];
        EventInput input{.data = entry["Data"],
                         .index = index.IsInt() || index.IsUInt() ? index.AsInt() : 0,
                         .action = ActionOf(entry["Action"]),
                         .tail = tail};
        EventRecord& event = events.emplace_back();
        AlarmEventInfo& info = event.info_;
        info.dwSize = sizeof info;
        CopyText(code, info.code);
        info.index = input.index;
        info.action = input.action;
        // Codes without a detail have no builder.
        const DetailBuilder build = kind.Builder();
        if (!build || input.data.Type() != Json::objectValue) continue;
        if (EqualsIgnoreCase(code, "Fingerprint") && !tail.empty()) {
            if (!tailCopy && (tailCopy = CopyOf(tail))) event.packetBytes_ = tail.size();
            event.packets_ = tailCopy;
            input.tailCopy = tailCopy.get();
        }
        build(input, info);
        event.releaseNote_ = kind.typed ? kind.typed->releaseNote : nullptr;
    }
    return VK_OK;
}

void LogNoMemoryFor(size_t size) { LOG_ERROR("Failed to malloc memory, size:%d", static_cast<int>(size)); }

NetTime EventTime(JsonView data) {
    NetTime time{};
    UtcToNetTime(data["UTC"].AsInt(), data["UTCMS"].AsInt(), time);
    return time;
}

bool ParseTimeText(JsonView value, NetTime& time) {
    NetTime read = time;
    const bool whole = TextToNetTime(value.AsText(), read);
    read.dwSize = time.dwSize;
    read.millisecond = time.millisecond;
    time = read;
    return whole;
}

void ReadRealTime(JsonView data, VK_BOOL& valid, NetTime& time) {
    if (!data.Has("RealUTC")) return;
    valid = VK_TRUE;
    UtcToNetTime(data["RealUTC"].AsInt(), data["UTCMS"].AsInt(), time);
}

int32_t WordIndexIgnoringCase(JsonView text, std::initializer_list<std::string_view> words, int32_t first,
                              int32_t otherwise) {
    const std::string_view value = text.AsText();
    const auto found =
        std::ranges::find_if(words, [&](std::string_view word) { return EqualsIgnoreCase(word, value); });
    return found == words.end() ? otherwise : first + static_cast<int32_t>(found - words.begin());
}

TriggerMode ParseTriggerMode(JsonView data) {
    return WordIndexIgnoringCase(data["TriggerMode"], {"", "Net", "Keyboard", "RemoteControl"}, 0);
}

}  // namespace VELKOR
