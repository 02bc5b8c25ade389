#include "management/wireless/WpanRequests.h"

#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

constexpr std::string_view kWpanTypeNames[] = {"", "KeyBoard", "Defence", "RemoteControl", "Magnetomer"};
constexpr std::string_view kWpanModeNames[] = {"", "Normal", "Polling"};
constexpr std::string_view kWpanSenseMethodNames[] = {"", "DoorMagnetism", "GasSensor", "CurtainSensor",
                                                      "MobileSensor"};

// Devices report types in any case, and lists also name smart locks, which cannot be set.
constexpr NameTable kReportedTypes({{"KeyBoard", VK_WPAN_KEYBOARD},
                                    {"Defence", VK_WPAN_DEFENCE},
                                    {"RemoteControl", VK_WPAN_REMOTE_CONTROL},
                                    {"Magnetomer", VK_WPAN_MAGNETOMER},
                                    {"SmartLock", VK_WPAN_SMART_LOCK}});

constexpr std::string_view kPushMethod = "client.notifyLowRateWPAN";

constexpr NameTable kPushErrors({{"AlreadyExist", VK_WPAN_NOTIFY_ALREADY_EXIST},
                                 {"Other", VK_WPAN_NOTIFY_OTHER}});

int32_t ReportedType(JsonView name, bool smartLocks) {
    const int32_t type = kReportedTypes.FindIgnoringCase(name.AsText()).value_or(VK_WPAN_OTHER);
    return type == VK_WPAN_SMART_LOCK && !smartLocks ? VK_WPAN_OTHER : type;
}

void WriteId(Json::Value& info, uint64_t id) {
    info["ID"] = static_cast<uint32_t>(id);
    info["IDH"] = static_cast<uint32_t>(id >> 32);
}

// What add and modify share.
Json::Value CommonInfo(const WpanDevice& device) {
    Json::Value info;
    WriteId(info, device.id);
    Write(info["Name"], device.name);
    Write(info["SN"], device.serialNumber);
    info["Type"] = EnumToName(device.type, kWpanTypeNames);
    info["SenseMethod"] = EnumToName(device.senseMethod, kWpanSenseMethodNames);
    info["TaskID"] = device.taskId;
    Write(info["RoomNo"], device.roomNumber);
    return info;
}

}  // namespace

Json::Value WpanAddParams(const WpanDevice& device) {
    Json::Value info = CommonInfo(device);
    info["Channel"] = device.channel;
    return OneParam("info", std::move(info));
}

Json::Value WpanModifyParams(const WpanDevice& device) {
    Json::Value info = CommonInfo(device);
    Write(info["User"], device.user);
    info["Enable"] = device.enable == 1;
    info["Mode"] = EnumToName(device.mode, kWpanModeNames);
    return OneParam("info", std::move(info));
}

Json::Value WpanRemoveParams(const WpanRemoveParam& remove) {
    Json::Value params;
    WriteId(params, remove.id);
    Write(params["SN"], remove.serialNumber);
    return params;
}

void ReadWpanCodeIdCount(JsonView params, WpanCodeIdCount& count) {
    Read(params["totalNum"], count.totalNumber);
}

void ReadWpanListEntry(JsonView entry, WpanDevice& device) {
    ReadFlag(entry["Enable"], device.enable);
    device.type = ReportedType(entry["Type"], true);
    if (entry.Has("ID") && entry.Has("IDH"))
        device.id = uint64_t{entry["IDH"].AsUInt()} << 32 | entry["ID"].AsUInt();
    device.mode = EnumFromJson(entry["Mode"], kWpanModeNames);
    Read(entry["Channel"], device.channel);
    Read(entry["User"], device.user);
    Read(entry["Name"], device.name);
    Read(entry["SN"], device.serialNumber);
    device.senseMethod = EnumFromJson(entry["SenseMethod"], kWpanSenseMethodNames);
    Read(entry["TaskID"], device.taskId);
    Read(entry["RoomNo"], device.roomNumber);
    Read(entry["MaxFingerprints"], device.maxFingerprints);
    Read(entry["MaxCards"], device.maxCards);
    Read(entry["MaxPwd"], device.maxPasswords);
}

void ReadWpanSignal(JsonView entry, WpanSignal& signal) {
    Read(entry["Signal"], signal.signal);
    Read(entry["SN"], signal.serialNumber);
}

bool CReqLowRateWPANGetCaps::FillParams(Json::Value& root) const {
    if (query_.noParams) return true;
    Json::Value& params = root["params"];
    params["ModuleType"] = "SmartLock";
    for (size_t i = 0; i < std::size(query_.moduleSerialNumbers); ++i) {
        if (query_.moduleSerialNumbers[i][0] == '\0') continue;
        Write(Element(params["ModuleSNList"], static_cast<Json::ArrayIndex>(i)),
              query_.moduleSerialNumbers[i]);
    }
    return true;
}

int CReqLowRateWPANGetCaps::OnReply(JsonView root) {
    if (!root["result"].AsBool() || !root.Has("params")) return VK_ERROR_FAILED;
    if (query_.noParams) return VK_OK;
    caps_.count = ReadArray(root["params"]["ModuleCaps"]["SmartLocker"], caps_.modules,
                            [](JsonView element, WpanModuleCaps& module) {
                                Read(element["MaxFpAmount"], module.maxFingerprints);
                                Read(element["MaxPwdAmount"], module.maxPasswords);
                                Read(element["MaxCardAmount"], module.maxCards);
                            });
    return VK_OK;
}

int ReadWpanPush(JsonView root, WpanDevice& device, int32_t& error) {
    if (!EqualsIgnoreCase(root["method"].AsText(), kPushMethod)) return VK_ERROR_FAILED;
    const JsonView params = root["params"];
    error = kPushErrors.FindIgnoringCase(params["error"].AsText()).value_or(VK_WPAN_NOTIFY_OK);

    const JsonView info = params["info"][0];
    if (info.IsNull()) return VK_OK;
    if (info.Has("ID")) device.id = info["ID"].AsUInt();
    if (info.Has("IDH")) device.id |= uint64_t{info["IDH"].AsUInt()} << 32;
    if (info.Has("Type")) device.type = ReportedType(info["Type"], false);
    ReadIfPresent(info["User"], device.user);
    if (info.Has("Enable")) ReadFlag(info["Enable"], device.enable);
    ReadIfPresent(info["SN"], device.serialNumber);
    if (info.Has("SenseMethod"))
        device.senseMethod = EnumFromJson(info["SenseMethod"], kWpanSenseMethodNames);
    Read(info["TaskID"], device.taskId);
    Read(info["RoomNo"], device.roomNumber);
    return VK_OK;
}

}  // namespace VELKOR
