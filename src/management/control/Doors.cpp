// Opening doors, the queries of lift cabin displays and play lists for video outputs.
#include "alarm_access/doors/DoorRequests.h"
#include "converters/TimeText.h"
#include "core/Transaction.h"
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"
#include "management/control/ControlFunMdl.h"

namespace VELKOR {
namespace {

constexpr std::string_view kPlayModes[] = {"", "Once", "Repeat"};
constexpr std::string_view kDeliveryFileTypes[] = {"", "Video", "Image", "Audio"};
// The older lists know no audio.
constexpr std::string_view kScheduleFileTypes[] = {"", "Video", "Image"};

}  // namespace

Json::Value DeliveryFileToJson(const DeliveryFileParam& list) {
    Json::Value params;
    params["Port"] = list.port;
    DateTimeToJson(params["StartTime"], list.start);
    DateTimeToJson(params["EndTime"], list.end);
    params["Mode"] = EnumToName(list.mode, kPlayModes);
    Json::Value& files = params["FileList"] = Json::Value(Json::arrayValue);
    // The device's old reading of the count: unsigned, so a negative count sends the whole list.
    WriteArray(files, FirstOf(list.entries, static_cast<uint32_t>(list.count)),
               [](Json::Value& file, const DeliveryFileEntry& entry) {
                   file["FileType"] = EnumToName(entry.fileType, kDeliveryFileTypes);
                   Write(file["URL"], entry.url);
                   file["Sustain"] = entry.sustain;
                   file["PlayWithMode"] = entry.playWithMode;
               });
    return params;
}

Json::Value DeliveryScheduleToJson(const DeliverySchedule& schedule) {
    Json::Value params;
    params["Port"] = schedule.port;
    params["Mode"] = EnumToName(schedule.mode, kPlayModes);
    if (schedule.count < 1) return params;
    WriteArray(params["FileList"], FirstOf(schedule.entries, schedule.count),
               [](Json::Value& file, const DeliveryScheduleEntry& entry) {
                   file["FileType"] = EnumToName(entry.fileType, kScheduleFileTypes);
                   Write(file["URL"], entry.url);
                   file["Sustain"] = entry.sustain;
                   DateTimeToJson(file["StartTime"], entry.start);
                   DateTimeToJson(file["EndTime"], entry.end);
               });
    return params;
}

Json::Value CabinTimeScheduleToJson(const CabinTimeSchedule& schedule) {
    Json::Value params;
    params["index"] = schedule.index;
    for (const CabinTimeSection& section : schedule.sections) {
        if (section.enable > 0) BuildWeekSection(params["TimeSection"].append(Json::Value()), section);
    }
    return params;
}

bool CabinTimeScheduleFromJson(JsonView params, CabinTimeScheduleResult& schedule) {
    JsonView sections = params["timeSection"];
    if (sections.IsNull() || !sections.IsArray()) return false;
    const int count = std::min(sections.Size(), VK_MAX_CABIN_TIME_SECTIONS);
    for (int i = 0; i < count; ++i) {
        if (!ParseWeekSectionText(sections[i].AsCString(), schedule.sections[i])) return false;
    }
    return true;
}

namespace {

Json::Value CabinIndexToJson(const CabinIndexParam& index) { return OneParam("index", index.index); }

Json::Value CabinMsgIdToJson(const CabinMsgIdParam& id) { return OneParam("msgId", id.messageId); }

void CabinEncodingFromJson(JsonView params, CabinEncodingResult& encoding) {
    encoding.encoding = params["CharacterEncoding"].AsInt();
}

}  // namespace

void CabinContentFromJson(JsonView params, CabinContentResult& content) {
    JsonView in = params["content"];
    content.messageId = in["MsgId"].AsInt();
    content.effect = in["Effect"].AsInt();
    content.speed = in["Speed"].AsInt();
    content.duration = in["Duration"].AsInt();
    ReadBytes(in["Text"], content.text);
}

int CControlFunMdl::OpenDoor(CDevice& device, const OpenDoorParam* in, int waitMs) {
    // A structure too short to name the door would open door 0.
    if (!in || !Covers(*in, &OpenDoorParam::doorIndex)) return VK_ERROR_INVALID_PARAM;
    const OpenDoorParam param = WorkingCopy(*in);
    CReqControlOpendoor request(param);
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    const DeviceObject door = AccessControlInstance(device, param.doorIndex);
    // A door station that makes no object still opens its door.
    if (!door) return SendRequestSync(device, request, waitMs);
    return door.Send(request, waitMs);
}

int CControlFunMdl::DeliveryFile(CDevice& device, const DeliveryFileParam* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    JsonReqRes request("VideoOutput.deliveryFile");
    request.SetParams(DeliveryFileToJson(*in));
    return SendRequestSync(device, request, waitMs);
}

namespace {

// Sends a cabin display's question or setting without a device object, and reads what comes back with `read`,
// which is false for a reply that does not read.
template <class Read>
int AskCabin(CDevice& device, std::string_view method, Json::Value params, Read read, int waitMs) {
    JsonReqRes request(method);
    if (!params.isNull()) request.SetParams(std::move(params));
    if (const int error = SendRequestSync(device, request, waitMs)) return error;
    return read(request.GetResult()) ? VK_OK : VK_ERROR_READ_PARAMS;
}

bool NothingToRead(JsonView) { return true; }

}  // namespace

int CControlFunMdl::CabinLedGetContent(CDevice& device, const CabinMsgIdParam* in, CabinContentResult* out,
                                       int waitMs) {
    if (!in || !out) return VK_ERROR_INVALID_PARAM;
    const auto read = [out](JsonView params) {
        CabinContentFromJson(params, *out);
        return true;
    };
    return AskCabin(device, "CabinLed.getContent", CabinMsgIdToJson(*in), read, waitMs);
}

int CControlFunMdl::CabinLedSetTimeSchedule(CDevice& device, const CabinTimeSchedule* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    return AskCabin(device, "CabinLed.setTimeSchedule", CabinTimeScheduleToJson(*in), NothingToRead, waitMs);
}

int CControlFunMdl::CabinLedGetTimeSchedule(CDevice& device, const CabinIndexParam* in,
                                            CabinTimeScheduleResult* out, int waitMs) {
    if (!in || !out) return VK_ERROR_INVALID_PARAM;
    const auto read = [out](JsonView params) { return CabinTimeScheduleFromJson(params, *out); };
    return AskCabin(device, "CabinLed.getTimeSchedule", CabinIndexToJson(*in), read, waitMs);
}

int CControlFunMdl::CabinLedGetCharacterEncoding(CDevice& device, CabinEncodingResult* out, int waitMs) {
    if (!out) return VK_ERROR_INVALID_PARAM;
    const auto read = [out](JsonView params) {
        CabinEncodingFromJson(params, *out);
        return true;
    };
    return AskCabin(device, "CabinLed.getCharacterEncoding", Json::Value(), read, waitMs);
}

int CControlFunMdl::ControlCabinLED(CDevice& device, int32_t type, const void* in, void* out, int waitMs) {
    switch (type) {
        case VK_CABIN_GET_CONTENT:
            return CabinLedGetContent(device, static_cast<const CabinMsgIdParam*>(in),
                                      static_cast<CabinContentResult*>(out), waitMs);
        case VK_CABIN_SET_TIME_SCHEDULE:
            return CabinLedSetTimeSchedule(device, static_cast<const CabinTimeSchedule*>(in), waitMs);
        case VK_CABIN_GET_TIME_SCHEDULE:
            return CabinLedGetTimeSchedule(device, static_cast<const CabinIndexParam*>(in),
                                           static_cast<CabinTimeScheduleResult*>(out), waitMs);
        case VK_CABIN_GET_CHARACTER_ENCODING:
            return CabinLedGetCharacterEncoding(device, static_cast<CabinEncodingResult*>(out), waitMs);
        default: return VK_ERROR_INVALID_TYPE;
    }
}

}  // namespace VELKOR
