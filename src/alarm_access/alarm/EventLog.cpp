// One stored event of the device's event log, decoded into the detail structure of its code, and the
// device's self-inspection.
#include <cstring>
#include <optional>
#include <vector>

#include "alarm_access/AlarmFunMdl.h"
#include "alarm_access/alarm/EventLogRequest.h"
#include "alarm_access/events/EventCodeTable.h"
#include "converters/UtcTime.h"
#include "core/Transaction.h"
#include "foundation/JsonFields.h"
#include "foundation/Log.h"
#include "foundation/NameTable.h"
#include "foundation/Names.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

constexpr std::string_view kDefenceAreaTypes[] = {
    "",          "Intime",    "Delay",  "Fullday",      "Follow",
    "Medical",   "Panic",     "Fire",   "FulldaySound", "FulldaySlient",
    "Entrance1", "Entrance2", "Inside", "Outside",      "PeopleDetect"};
constexpr NameTable kPtzLinkTypes({{"None", 0}, {"Preset", 1}, {"Tour", 2}, {"Pattern", 3}});
constexpr uint32_t kHandlerActions = 251;

// What every code's structure takes from the event.
struct CommonPart {
    int32_t index = 0;
    int32_t action = 0;  // 0 for an event that starts
    char name[128] = {};
    uint32_t eventId = 0;
    DateTimeFields time{};
    int32_t realTimeValid = 0;
    DateTimeFieldsMs realTime{};
};

int32_t ReadIndex(JsonView index) {
    if (index.IsUInt()) return static_cast<int32_t>(index.AsUInt());
    return index.IsInt() ? index.AsInt() : 0;
}

DateTimeFieldsMs UtcTime(JsonView seconds, JsonView milliseconds) {
    DateTimeFieldsMs time = UtcSecondsToTime(static_cast<int32_t>(seconds.AsUInt()));
    time.millisecond = milliseconds.AsInt();
    return time;
}

CommonPart ReadCommon(JsonView info) {
    CommonPart common;
    common.index = ReadIndex(info["Index"]);
    common.action = EqualsIgnoreCase(info["Action"].AsText(), "Start") ? 0 : 1;
    const JsonView data = info["Data"];
    ReadIfPresent(data["Name"], common.name);
    ReadIfPresent(data["EventID"], common.eventId);
    if (data.Has("UTC")) {
        const DateTimeFieldsMs utc = UtcTime(data["UTC"], data["UTCMS"]);
        common.time = {utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second};
    }
    if (data.Has("RealUTC")) {
        common.realTimeValid = 1;
        common.realTime = UtcTime(data["RealUTC"], data["UTCMS"]);
    }
    return common;
}

// Only an array lists channels: an object's members would each read as channel 0.
template <size_t N>
void ReadChannels(JsonView indexes, uint8_t (&channels)[N]) {
    for (const JsonView index : indexes.AsArray()) {
        const int32_t channel = index.AsInt();
        if (channel >= 0 && channel < static_cast<int32_t>(N)) channels[channel] = 1;
    }
}

void ReadSwitch(JsonView value, uint8_t& flag) {
    if (value.IsBool()) flag = value.AsBool() ? 1 : 0;
}

void ReadActionFlag(JsonView value, uint32_t bit, uint32_t& flags) {
    if (!value.IsBool()) return;
    flags = value.AsBool() ? flags | bit : flags & ~bit;
}

// An item that is missing, or of another type, keeps what the link before it had.
void ReadPtzLinks(JsonView links, PtzLinkInfo (&out)[32]) {
    std::string type;
    int32_t value = 0;
    int32_t channel = 0;
    for (const JsonView link : links) {
        if (link[0].IsString()) type = link[0].AsText();
        if (link[1].IsInt() || link[1].IsUInt()) value = link[1].AsInt();
        if (link[4].IsInt() || link[4].IsUInt()) channel = link[4].AsInt();
        if (channel >= 0 && channel < 32) out[channel] = {kPtzLinkTypes.ValueOf(type), value};
    }
}

void DecodeEventHandler(JsonView json, EventHandlerInfo& handler) {
    constexpr std::pair<const char*, uint32_t> kActions[] = {
        {"RecordEnable", 0x2},    {"PtzLinkEnable", 0x4}, {"MailEnable", 0x8},    {"TipEnable", 0x20},
        {"AlarmOutEnable", 0x40}, {"BeepEnable", 0x100},  {"VoiceEnable", 0x200}, {"SnapshotEnable", 0x400}};
    for (const auto& [key, bit] : kActions) ReadActionFlag(json[key], bit, handler.actionFlags);
    ReadActionFlag(json["MonitorTour"][0]["Enable"], 0x10, handler.actionFlags);
    ReadChannels(json["AlarmOutChannels"], handler.alarmOutChannels);
    Read(json["AlarmOutLatch"], handler.alarmOutLatch);
    ReadChannels(json["RecordChannels"], handler.recordChannels);
    Read(json["RecordLatch"], handler.recordLatch);
    ReadChannels(json["SnapshotChannels"], handler.snapshotChannels);
    ReadChannels(json["MonitorTour"][0]["Channels"], handler.tourChannels);
    ReadPtzLinks(json["PtzLink"], handler.ptzLinks);
    Read(json["Dejitter"], handler.dejitter);
    ReadSwitch(json["MessageEnable"], handler.messageEnable);
    ReadSwitch(json["MMSEnable"], handler.mmsEnable);
    ReadSwitch(json["MatrixEnable"], handler.matrixEnable);
    ReadSwitch(json["LogEnable"], handler.logEnable);
    handler.snapshotPeriod = static_cast<uint8_t>(json["SnapshotPeriod"].AsInt());
    const JsonView mail = json["MailDetail"];
    if (mail["AttachmentType"].IsString()) {
        handler.mailAttachment = EqualsIgnoreCase(mail["AttachmentType"].AsText(), "video") ? 1 : 0;
    }
    handler.mailMaxSizeKb = static_cast<uint8_t>(mail["MaxSize"].AsInt() / 1024);
    handler.mailMaxTime = static_cast<uint8_t>(mail["MaxTimeLength"].AsInt());
}

template <class T>
std::vector<uint8_t> BytesOf(const T& detail) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&detail);
    return {bytes, bytes + sizeof detail};
}

// A zeroed structure of the code, with what every code takes from the event. On the heap, as the largest
// is large.
template <class T>
std::unique_ptr<T> NewDetail(const CommonPart& common) {
    auto d = std::make_unique<T>();
    std::memset(d.get(), 0, sizeof *d);
    d->dwSize = sizeof *d;
    if constexpr (requires { d->index; }) d->index = common.index;
    if constexpr (requires { d->action; }) d->action = common.action;
    if constexpr (requires { d->name; }) CopyText(FieldText(common.name), d->name);
    d->time = common.time;
    d->eventId = common.eventId;
    if constexpr (requires { d->realTime; }) {
        d->realTimeValid = common.realTimeValid;
        d->realTime = common.realTime;
    }
    return d;
}

std::vector<uint8_t> AlarmLocal(JsonView info, const CommonPart& common) {
    auto d = NewDetail<LogAlarmLocalInfo>(common);
    const JsonView data = info["Data"];
    if (data.Has("SenseMethod")) d->senseMethod = ParseSensorType(data["SenseMethod"].AsText());
    if (info.Has("EventHandler")) {
        d->handler.actionMask = kHandlerActions;
        DecodeEventHandler(info["EventHandler"], d->handler);
    }
    d->defenceAreaType = EnumFromJson(data["DefenceAreaType"], kDefenceAreaTypes);
    return BytesOf(*d);
}

std::vector<uint8_t> ChassisIntruded(JsonView info, const CommonPart& common) {
    auto d = NewDetail<LogChassisIntrudedInfo>(common);
    ReadIfPresent(info["Data"]["ReaderID"], d->readerId);
    ReadIfPresent(info["Data"]["SN"], d->serialNumber);
    return BytesOf(*d);
}

template <class T>
std::vector<uint8_t> CommonOnly(JsonView, const CommonPart& common) {
    return BytesOf(*NewDetail<T>(common));
}

std::vector<uint8_t> RepeatEnter(JsonView info, const CommonPart& common) {
    auto d = NewDetail<LogRepeatEnterInfo>(common);
    ReadIfPresent(info["Data"]["CardNo"], d->cardNo);
    return BytesOf(*d);
}

std::vector<uint8_t> Duress(JsonView info, const CommonPart& common) {
    auto d = NewDetail<LogDuressInfo>(common);
    const JsonView data = info["Data"];
    ReadIfPresent(data["CardNo"], d->cardNo);
    ReadIfPresent(data["SN"], d->serialNumber);
    ReadIfPresent(data["UserID"], d->userId);
    return BytesOf(*d);
}

struct DetailRow {
    std::string_view code;
    std::vector<uint8_t> (*decode)(JsonView info, const CommonPart& common);
};

constexpr DetailRow kDetails[] = {{"AlarmLocal", AlarmLocal},
                                  {"ChassisIntruded", ChassisIntruded},
                                  {"DoorNotClosed", CommonOnly<LogDoorNotClosedInfo>},
                                  {"BreakIn", CommonOnly<LogBreakInInfo>},
                                  {"RepeatEnter", RepeatEnter},
                                  {"Duress", Duress}};

// The detail structure of the event, as the host receives it; nothing for an event without "Data" or of
// another code.
std::optional<std::vector<uint8_t>> DecodeEventLogInfo(JsonView info, int32_t& alarmType) {
    const std::string_view code = info["Code"].AsText();
    alarmType = GetEventCodeTable().GetAlarmType(code);
    if (info["Data"].IsNull()) return std::nullopt;
    const auto* row = std::ranges::find(kDetails, code, &DetailRow::code);
    if (row == std::end(kDetails)) return std::nullopt;
    return row->decode(info, ReadCommon(info));
}

}  // namespace

bool CReqGetAlarmEventLog::FillParams(Json::Value& root) const {
    root["object"] = Head().object;
    root["params"]["eventID"] = eventId_;
    return true;
}

int CReqGetAlarmEventLog::OnReply(JsonView root) {
    const JsonView info = root["params"]["eventInfo"];
    int32_t alarmType = 0;
    const auto detail = DecodeEventLogInfo(info, alarmType);
    if (!detail) return VK_ERROR_BAD_REPLY;
    result_.alarmType = alarmType;
    const auto size = static_cast<int32_t>(detail->size());
    // No memory counts as too little. The returned length names only what was copied, so it stays as the
    // host left it; the alarm type tells the host which structure, and so how much room, the event needs.
    if (!result_.buffer || result_.bufferLength < size) {
        LOG_ERROR("Failed to copy alarm event data, user buffer len = %d and event data len = %d",
                  result_.bufferLength, size);
        return VK_ERROR_BAD_REPLY;
    }
    std::memcpy(result_.buffer, detail->data(), detail->size());
    result_.returnedLength = size;
    return VK_OK;
}

int CAlarmFunMdl::GetEventLog(CDevice& device, const EventLogQuery* in, EventLogResult* out, int waitMs) {
    if (!in || !out) return VK_ERROR_INVALID_PARAM;
    const EventLogQuery query = WorkingCopy(*in);
    CReqGetAlarmEventLog request(query.eventId);
    request.SetResult(WorkingCopy(*out));
    const int error = SendRequestSyncWithAttachment(device, request, waitMs);
    const EventLogResult& result = request.GetResult();
    // The host learns the event's code, and so the structure that it needs, also when the buffer was too
    // small.
    if (Covers(*out, &EventLogResult::alarmType)) out->alarmType = result.alarmType;
    if (Covers(*out, &EventLogResult::returnedLength)) out->returnedLength = result.returnedLength;
    return error;
}

int CAlarmFunMdl::TriggerAutoInspection(CDevice& device, int waitMs) {
    JsonReqRes request("RPCTest.autoInspection");
    request.SetParams(Json::Value(Json::objectValue));
    return SendRequestSync(device, request, waitMs);
}

}  // namespace VELKOR
