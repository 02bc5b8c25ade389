// What an alarm panel, its extension boxes and modules, and its access control can do.
#include "alarm_access/AlarmFunMdl.h"
#include "alarm_access/alarm/AlarmObjects.h"
#include "alarm_access/alarm/PanelPeripherals.h"
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

// Compared case and all.
constexpr NameTable kDefenceAreaTypes({{"Intime", VK_DEFENCE_AREA_INTIME},
                                       {"Delay", VK_DEFENCE_AREA_DELAY},
                                       {"Fullday", VK_DEFENCE_AREA_FULLDAY}});

constexpr NameTable kExAlarmSensorNames({{"DoorMagnetism", VK_SENSOR_DOOR_MAGNETISM},
                                         {"PassiveInfrared", VK_SENSOR_PASSIVE_INFRARED},
                                         {"GasSensor", VK_SENSOR_GAS},
                                         {"SmokingSensor", VK_SENSOR_SMOKING},
                                         {"WaterSensor", VK_SENSOR_WATER},
                                         {"ActiveInfrared", VK_SENSOR_ACTIVE_INFRARED},
                                         {"GlassSensor", VK_SENSOR_GLASS},
                                         {"EmergencySwitch", VK_SENSOR_EMERGENCY_SWITCH},
                                         {"ShockSensor", VK_SENSOR_SHOCK},
                                         {"DoubleMethod", VK_SENSOR_DOUBLE_METHOD},
                                         {"ThreeMethod", VK_SENSOR_THREE_METHOD},
                                         {"TempSensor", VK_SENSOR_TEMPERATURE},
                                         {"HumiditySensor", VK_SENSOR_HUMIDITY},
                                         {"WindSensor", VK_SENSOR_WIND},
                                         {"CallButton", VK_SENSOR_CALL_BUTTON},
                                         {"GasPressure", VK_SENSOR_GAS_PRESSURE},
                                         {"GasConcentration", VK_SENSOR_GAS_CONCENTRATION},
                                         {"GasFlow", VK_SENSOR_GAS_FLOW},
                                         {"OtherSensor", VK_SENSOR_OTHER}});

constexpr std::string_view kAlarmBoxProtocol = "QZ_AlarmBox";

// The types stand where the device lists them, so the count is that of the slots filled, known or not.
void ReadAlarmCaps(JsonView params, AlarmCaps& caps) {
    const JsonView json = params["caps"];
    caps.defenceAreaTypeCount = ReadDefenceAreaTypes(json["DefenceAreaTypes"], caps.defenceAreaTypes);
    ReadIfPresent(json["MaxDelay"], caps.maxDelay);
    ReadIfPresent(json["MaxBackupAlarmServer"], caps.maxBackupAlarmServers);
}

void ReadAccessControlCaps(JsonView params, AccessControlManagerCaps& caps) {
    ReadIfPresent(params["caps"]["AccessControlChannels"], caps.channelCount);
}

void ReadExAlarmBoxCaps(JsonView params, ExAlarmBoxCaps& caps) {
    ReadIfPresent(params["caps"]["AlarmIn"], caps.alarmInCount);
    ReadIfPresent(params["caps"]["AlarmOut"], caps.alarmOutCount);
}

// A name that is not known reads as 0, which is also the number of the first one.
int32_t SensorTypeFromName(std::string_view name) {
    return kExAlarmSensorNames.FindIgnoringCase(name).value_or(0);
}

void ReadSenseMethod(JsonView sensors, SenseMethodSet& method) {
    if (sensors.Type() != Json::arrayValue) return;
    method.count = ReadArray(sensors, method.sensorTypes,
                             [](JsonView name, int32_t& type) { type = SensorTypeFromName(name.AsText()); });
}

void ReadExAlarmCaps(JsonView params, ExAlarmCaps& caps) {
    const JsonView json = params["caps"];
    ReadIfPresent(json["AlarmIn"], caps.alarmInCount);
    ReadIfPresent(json["AlarmOut"], caps.alarmOutCount);
    ReadIfPresent(json["MaxDelay"], caps.maxDelay);
    caps.defenceAreaTypeCount = ReadDefenceAreaTypes(json["DefenceAreaTypes"], caps.defenceAreaTypes);
    if (json["SupportSenseMethod"].Type() == Json::arrayValue) {
        caps.senseMethodCount = ReadArray(json["SupportSenseMethod"], caps.senseMethods, ReadSenseMethod);
    }
    if (json["ProtocolList"].Type() == Json::arrayValue) {
        caps.protocolCount = ReadArray(
            json["ProtocolList"], caps.protocols,
            [](JsonView name, int32_t& flag) { flag = name.AsText() == kAlarmBoxProtocol ? 1 : 0; });
    }
}

using CReqAlarmCaps = Query<"alarm.getAlarmCaps", AlarmCaps, ReadAlarmCaps>;
using CReqAccessControlCaps =
    Query<"accessControlManager.getCaps", AccessControlManagerCaps, ReadAccessControlCaps>;
using CReqExAlarmBoxCaps = Query<"alarm.getExAlarmBoxCaps", ExAlarmBoxCaps, ReadExAlarmBoxCaps>;
using CReqExAlarmCaps = Query<"alarm.getExAlarmCaps", ExAlarmCaps, ReadExAlarmCaps>;

// Older panels list the file manager's capabilities in place of their own.
constexpr std::string_view kAlarmCapsStandIn = "FileManager.getCaps";

// Asks on an object made for the question, which goes with it whatever the answer.
template <class Request, Versioned Caps>
int AskCaps(CDevice& device, bool offered, DeviceObject (*open)(CDevice&), Request&& request, Caps* host,
            int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    if (!offered) return VK_ERROR_UNSUPPORTED;
    // Large enough to keep off the stack.
    auto caps = NewVersioned<Caps>();
    if (const int error = open(device).Ask(request, *caps, waitMs)) return error;
    CopyVersioned(*caps, *host);
    return VK_OK;
}

template <class Request, Versioned Caps>
int AskOfferedCaps(CDevice& device, DeviceObject (*open)(CDevice&), Request&& request, Caps* host,
                   int waitMs) {
    const bool offered = HasSize(host) && Offers(device, request, waitMs);
    return AskCaps(device, offered, open, request, host, waitMs);
}

}  // namespace

int32_t ReadDefenceAreaTypes(JsonView names, int32_t (&types)[VK_MAX_DEFENCE_AREA_TYPES]) {
    if (names.Type() != Json::arrayValue) return 0;
    return ReadArray(names, types,
                     [](JsonView name, int32_t& type) { type = kDefenceAreaTypes.ValueOf(name.AsText()); });
}

int CAlarmFunMdl::GetAccessControlCaps(CDevice& device, AccessControlManagerCaps* host, int waitMs) {
    return AskOfferedCaps(device, AccessControlManagerInstance, CReqAccessControlCaps(), host, waitMs);
}

int CAlarmFunMdl::GetAlarmCaps(CDevice& device, AlarmCaps* host, int waitMs) {
    CReqAlarmCaps request;
    const bool offered = HasSize(host) && (IsMethodSupported(device, kAlarmCapsStandIn, waitMs) ||
                                           Offers(device, request, waitMs));
    return AskCaps(device, offered, OpenAlarmObject, request, host, waitMs);
}

int CAlarmFunMdl::GetExAlarmBoxCaps(CDevice& device, ExAlarmBoxCaps* host, int32_t box, int waitMs) {
    return AskOfferedCaps(device, OpenAlarmObject, CReqExAlarmBoxCaps(OneParam("channel", box)), host,
                          waitMs);
}

int CAlarmFunMdl::GetExAlarmCaps(CDevice& device, ExAlarmCaps* host, int waitMs) {
    return AskOfferedCaps(device, OpenAlarmObject, CReqExAlarmCaps(), host, waitMs);
}

}  // namespace VELKOR
