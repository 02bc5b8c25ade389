#include "management/config/DeviceState.h"

#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"
#include "foundation/Names.h"
#include "management/config/DeviceObjects.h"
#include "management/config/HostQuery.h"
#include "management/matrix/MatrixFunMdl.h"

namespace VELKOR {
namespace {

constexpr NameTable kDhcpStates({{"Disable", VK_DHCP_DISABLED},
                                 {"Working", VK_DHCP_WORKING},
                                 {"Success", VK_DHCP_SUCCEEDED}});
constexpr NameTable kCurrentStates({{"OverCurrent", VK_SUPPLY_CURRENT_OVER},
                                    {"OverCurrent ", VK_SUPPLY_CURRENT_OVER},
                                    {"Normal", VK_SUPPLY_CURRENT_NORMAL},
                                    {"UnderCurrent", VK_SUPPLY_CURRENT_UNDER}});
constexpr NameTable kBatteryPresences({{"Exist", VK_BATTERY_PRESENT}, {"Missing", VK_BATTERY_MISSING}});
constexpr NameTable kBatteryLevels({{"Normal", VK_BATTERY_LEVEL_NORMAL}, {"Low", VK_BATTERY_LEVEL_LOW}});

void ReadRecord(JsonView json, NetInterfaceInfo& info) {
    ReadFlag(json["Valid"], info.isValid);
    ReadFlag(json["Virtual"], info.isVirtual);
    Read(json["Speed"], info.speed);
    info.dhcpState = kDhcpStates.FromJson(json["DHCP"]);
    Read(json["Name"], info.name);
    Read(json["Type"], info.type);
    Read(json["PhysicalAddress"], info.physicalAddress);
    Read(json["ApSSID"], info.apSsid);
}

void ReadRecord(JsonView json, RemoteDeviceStatus& status) {
    ReadFlag(json["Online"], status.online);
    Read(json["Device"], status.device);
    Read(json["Error"], status.error);
}

void ReadRecord(JsonView json, PowerSupplyInfo& supply) {
    supply.switchedOn = json["Switch"].AsText() == "On";
    supply.currentState =
        kCurrentStates.FindIgnoringCase(json["CurrentState"].AsText()).value_or(VK_SUPPLY_CURRENT_UNKNOWN);
}

void ReadRecord(JsonView json, BatteryInfo& battery) {
    Read(json["Percent"], battery.percent);
    ReadFlag(json["Charging"], battery.charging);
    battery.presence =
        kBatteryPresences.FindIgnoringCase(json["BatExist"].AsText()).value_or(VK_BATTERY_PRESENCE_UNKNOWN);
    battery.state =
        kBatteryLevels.FindIgnoringCase(json["State"].AsText()).value_or(VK_BATTERY_LEVEL_UNKNOWN);
}

void ReadRecord(JsonView json, AudioFormatCaps& caps) {
    caps.format = AudioFormatFromName(json["Compression"].AsText());
    Read(json["Frequency"], caps.frequency);
    Read(json["Depth"], caps.depth);
    Read(json["PacketPeriod"], caps.packetPeriod);
}

template <class Record>
void ReadList(JsonView list, int64_t limit, std::vector<Record>& records) {
    ReadRecords(list, limit, records, [](JsonView json, Record& record) { ReadRecord(json, record); });
}

template <MethodName Key, class Record>
void ReadListAt(JsonView parent, int64_t limit, std::vector<Record>& records) {
    ReadList(parent[Key.text], limit, records);
}

template <MethodName Method, MethodName Key, class Record>
using StateList = ListQuery<Method, Record, ReadListAt<Key, Record>>;

struct PowerState {
    std::vector<PowerSupplyInfo> supplies;
    std::vector<BatteryInfo> batteries;
};

void ReadPowerState(JsonView params, PowerState& state) {
    ReadList(params["state"]["Power"], VK_MAX_POWER_SUPPLIES, state.supplies);
    ReadList(params["state"]["Battery"], VK_MAX_BATTERIES, state.batteries);
}

using CReqNetAppGetNetInterfaces = StateList<"netApp.getNetInterfaces", "netInterface", NetInterfaceInfo>;
using CReqNetAppGetRemoteDevStatus = StateList<"netApp.getRemoteDeviceStatus", "status", RemoteDeviceStatus>;
using CReqAudioEncDevFormatCaps = StateList<"devAudioEncode.getFormatCaps", "formats", AudioFormatCaps>;
using CReqGetPowerState = Query<"faceBoard.getPowerState", PowerState, ReadPowerState>;

class CReqNetAppGetDialInfo : public PlainRequest<"netApp.getDialInfo"> {
public:
    explicit CReqNetAppGetDialInfo(NetInterfaceInfo& info)
        : NamedRequest(OneParam("Name", AnsiToUtf8String(FieldText(info.name)))), info_(info) {}

private:
    int ReadReply(JsonView params) override {
        if (params.Type() != Json::objectValue) return VK_OK;
        ReadBytes(params["IPAddress"], info_.ipAddress);
        ReadBytes(params["SubnetMask"], info_.subnetMask);
        ReadBytes(params["DefaultGateway"], info_.defaultGateway);
        Read(params["Vendor"], info_.vendor);
        ReadArray(params["DnsServers"], info_.dnsServers);
        return VK_OK;
    }

    NetInterfaceInfo& info_;
};

}  // namespace

int GetNetInterfaces(CDevice& device, std::vector<NetInterfaceInfo>& interfaces, int32_t maxCount,
                     int waitMs) {
    const DeviceObject netApp = NetAppInstance(device);
    if (const int error = netApp.Ask(CReqNetAppGetNetInterfaces(maxCount), interfaces, waitMs)) return error;
    // An interface that does not dial is no reason to fail.
    for (NetInterfaceInfo& info : interfaces) GetDialInfo(netApp, info, waitMs);
    return VK_OK;
}

int GetDialInfo(const DeviceObject& netApp, NetInterfaceInfo& info, int waitMs) {
    if (!netApp) return VK_ERROR_INVALID_PARAM;
    CReqNetAppGetDialInfo request(info);
    return netApp.Send(request, waitMs);
}

int GetRemoteDeviceStatus(CDevice& device, std::vector<RemoteDeviceStatus>& devices, int32_t maxCount,
                          int waitMs) {
    return NetAppInstance(device).Ask(CReqNetAppGetRemoteDevStatus(maxCount), devices, waitMs);
}

int GetPowerState(CDevice& device, PowerStateInfo& host, int waitMs) {
    PowerState state;
    if (const int error =
            CMatrixFunMdl::CreateFaceBoardInstance(device).Ask(CReqGetPowerState(), state, waitMs)) {
        return error;
    }
    // The host's batteries lie behind its power supplies, as long as its own supplies are.
    auto info = MakeVersioned<PowerStateInfo>();
    info.powerSupplyCount = EntriesOf(info, &PowerStateInfo::powerSupplies).Fill(state.supplies);
    info.batteryCount = EntriesOf(info, &PowerStateInfo::batteries).Fill(state.batteries);
    CopyVersioned(info, host);
    return VK_OK;
}

int GetAudioEncodeFormatCaps(CDevice& device, int32_t channel, int32_t streamType,
                             std::vector<AudioFormatCaps>& formats, int waitMs) {
    const DeviceObject encoder = AudioEncodeInstance(device, channel, streamType);
    return encoder ? encoder.Ask(CReqAudioEncDevFormatCaps(VK_MAX_AUDIO_FORMATS), formats, waitMs)
                   : VK_ERROR_NO_OBJECT;
}

}  // namespace VELKOR
