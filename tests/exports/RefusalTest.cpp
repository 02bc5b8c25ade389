// Every request that reads its own reply, refused by the device through the export that sends it. A refusal
// is VK_ERROR_FAILED, the code that the device's refusals have in this library; only the requests that
// hosts know to answer one with VK_ERROR_BAD_REPLY do so. No refused call succeeds, and none mistakes the
// refusal for a reply that made no sense.
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>

#include <velkor/velkor.h>

#include "support/DeviceTest.h"
#include "support/HostCalls.h"

namespace velkor_test {
namespace {

// A device's refusal, as such.
constexpr int kRefused = VK_ERROR_FAILED;
// The requests that answer a refusal as a reply that made no sense.
constexpr int kAsNoAnswer = VK_ERROR_BAD_REPLY;

struct Refusal {
    const char* name;
    const char* method;  // the one that the device refuses
    int error;           // what the call gives then
    // Makes the call. The device has been taught the methods that come before the refused one.
    std::function<int(VK_HANDLE login)> call;
    std::function<void(SimulatedDevice&)> teach = [](SimulatedDevice&) {};

    friend void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }
};

template <class T>
std::unique_ptr<T> New() {
    if constexpr (std::is_integral_v<T>) {
        return std::make_unique<T>();
    } else {
        return std::make_unique<T>(Sized<T>());
    }
}

// A state into a structure of this version.
using velkor_test::State;
template <class T>
int State(VK_HANDLE login, int32_t type, const void* param = nullptr) {
    return State(login, type, *New<T>(), param);
}

template <class T>
int SystemInfo(VK_HANDLE login, int32_t type) {
    const auto caps = New<T>();
    auto param = Sized<SystemInfoParam>();
    param.type = type;
    param.boxFlag = VK_TRUE;
    param.waitMs = kWait;
    param.buffer = caps.get();
    param.bufferSize = sizeof(T);
    return ErrorOf(VK_QuerySystemInfo(login, &param));
}

int Users(VK_HANDLE login, int32_t type, void* data) {
    const OperateUserParam param{sizeof param, type, data, kWait};
    return ErrorOf(VK_OperateUser(login, &param, 0));
}

// A list export's result: its count, or the last error when it failed.
int Listed(int32_t count) { return count < 0 ? VK_GetLastError() : VK_OK; }

VK_HANDLE OpenLogSearch(VK_HANDLE login) {
    auto condition = Sized<LogQueryCondition>();
    std::strcpy(condition.type, "All");
    return VK_QueryLog(login, &condition, 0, kWait);
}

VK_HANDLE OpenRecordSearch(VK_HANDLE login) {
    auto find = Sized<RecordFindParam>();
    find.recordType = VK_RECORD_CARD;
    auto opened = Sized<RecordFindResult>();
    return VK_FindRecordSet(login, &find, &opened, kWait);
}

const Refusal kRows[] = {
    // The alarm panel.
    {"AccessControlCaps", "accessControlManager.getCaps", kRefused,
     [](VK_HANDLE l) { return SystemInfo<AccessControlManagerCaps>(l, VK_SYSTEM_INFO_ACCESS_CONTROL); }},
    {"AlarmCaps", "alarm.getAlarmCaps", kRefused,
     [](VK_HANDLE l) { return SystemInfo<AlarmCaps>(l, VK_SYSTEM_INFO_ALARM); }},
    {"ExAlarmBoxCaps", "alarm.getExAlarmBoxCaps", kRefused,
     [](VK_HANDLE l) { return SystemInfo<ExAlarmBoxCaps>(l, VK_SYSTEM_INFO_EX_ALARM_BOX); }},
    {"ExAlarmCaps", "alarm.getExAlarmCaps", kRefused,
     [](VK_HANDLE l) { return SystemInfo<ExAlarmCaps>(l, VK_SYSTEM_INFO_EX_ALARM); }},
    {"ChannelsState", "alarm.getChannelsState", kRefused,
     [](VK_HANDLE l) {
         int32_t states[1] = {};
         auto query = Sized<AlarmChannelsState>();
         query.type = VK_ALARM_CHANNELS_IN;
         query.inCapacity = 1;
         query.inStates = states;
         return State(l, VK_STATE_ALARM_CHANNELS, query);
     }},
    {"ExAlarmChannels", "alarm.getExAlarmChannels", kRefused,
     [](VK_HANDLE l) { return State<ExAlarmChannels>(l, VK_STATE_EX_ALARM_CHANNELS); }},
    {"BypassModes", "alarm.getBypassMode", kRefused,
     [](VK_HANDLE l) { return State<BypassModeQuery>(l, VK_STATE_BYPASS_MODES); }},
    {"CommPortDevices", "commPort.getDeviceCount", kRefused,
     [](VK_HANDLE l) { return State<CommPortDeviceCount>(l, VK_STATE_COMM_PORT_DEVICES); }},
    {"ActivatedDefenceAreas", "alarm.getActivateDefenceArea", kRefused,
     [](VK_HANDLE l) { return State<ActivatedDefenceAreas>(l, VK_STATE_ACTIVATED_DEFENCE_AREAS); }},
    {"SubSystemActivation", "alarmSubSystem.getActiveStatus", kAsNoAnswer,
     [](VK_HANDLE l) { return State<AlarmSubSystemActive>(l, VK_STATE_SUBSYSTEM_ACTIVATION); }},
    {"SubSystems", "alarm.getSubSystem", kRefused,
     [](VK_HANDLE l) { return State<AlarmSubSystemStates>(l, VK_STATE_SUBSYSTEMS); }},
    {"Faults", "alarm.getFaultState", kRefused,
     [](VK_HANDLE l) {
         const auto query = Sized<AlarmFaultQuery>();
         return State<AlarmFaultState>(l, VK_STATE_FAULTS, &query);
     }},
    {"DefenceAreas", "alarm.getDefenceState", kRefused,
     [](VK_HANDLE l) {
         auto areas = Sized<DefenceChannelList>();
         areas.count = -1;
         return State<DefenceStateList>(l, VK_STATE_DEFENCE_AREAS, &areas);
     }},
    {"SetSubSystemActive", "alarmSubSystem.setActive", kAsNoAnswer,
     [](VK_HANDLE l) {
         const auto active = Sized<AlarmSubSystemActive>();
         return Control(l, VK_CONTROL_SET_SUBSYSTEM_ACTIVE, &active);
     }},
    {"SetArmMode", "alarm.setArmMode", kRefused,
     [](VK_HANDLE l) {
         auto arm = Sized<ArmModeRequest>();
         arm.password = "1234";
         return Control(l, VK_CONTROL_SET_ARM_MODE, &arm);
     }},
    {"SetArmModeEx", "alarm.setArmMode", kRefused,
     [](VK_HANDLE l) {
         auto arm = Sized<ArmModeExRequest>();
         arm.password = "1234";
         arm.profile = VK_ARM_PROFILE_WHOLE;
         return Control(l, VK_CONTROL_SET_ARM_MODE_EX, &arm);
     }},
    {"SetBypassMode", "alarm.setBypassMode", kRefused,
     [](VK_HANDLE l) {
         auto bypass = Sized<BypassModeRequest>();
         bypass.password = "1234";
         bypass.mode = VK_BYPASS_BYPASS;
         return Control(l, VK_CONTROL_SET_BYPASS_MODE, &bypass);
     }},
    {"SetSubsystemArmMode", "alarmSubregion.setArmMode", kRefused,
     [](VK_HANDLE l) {
         auto arm = Sized<SubsystemArmModeParam>();
         arm.mode = VK_AREA_ARMING;
         auto detail = Sized<ArmModeDetail>();
         return ErrorOf(VK_SetSubsystemArmMode(l, &arm, &detail, kWait));
     }},
    {"SetDefenceArmMode", "alarm.setDefenceMode", kAsNoAnswer,
     [](VK_HANDLE l) {
         auto arm = Sized<DefenceArmModeParam>();
         arm.mode = VK_AREA_ARMING;
         SizeOnlyParam out{sizeof out};
         return ErrorOf(VK_SetDefenceArmMode(l, &arm, &out, kWait));
     }},
    {"EventLog", "LogFunc.getEventLog", kAsNoAnswer,
     [](VK_HANDLE l) {
         const EventLogQuery query{sizeof query, 7};
         auto detail = Sized<LogAlarmLocalInfo>();
         auto result = Sized<EventLogResult>();
         result.buffer = &detail;
         result.bufferLength = sizeof detail;
         return ErrorOf(VK_GetEventLog(l, &query, &result, kWait));
     }},

    // Events.
    {"EventManagerCaps", "eventManager.getCaps", kRefused,
     [](VK_HANDLE l) { return SystemInfo<EventManagerCaps>(l, VK_SYSTEM_INFO_EVENT_MANAGER); }},
    {"Subscribe", "eventManager.attach", kRefused,
     [](VK_HANDLE l) {
         auto param = Sized<EventSubscribeParam>();
         std::strcpy(param.codes.codes, "All");
         return ErrorOf(VK_Subscribe(l, &param, nullptr, kWait));
     }},

    // Doors and the rest of the access controller.
    {"OpenDoor", "accessControl.openDoor", kRefused,
     [](VK_HANDLE l) {
         auto door = Sized<OpenDoorParam>();
         door.remoteCheckCode = -1;
         return Control(l, VK_CONTROL_OPEN_DOOR, &door);
     }},
    {"DoorStatus", "accessControl.getDoorStatus", kRefused,
     [](VK_HANDLE l) { return State<DoorStatusParam>(l, VK_STATE_DOOR); }},
    {"DoorWorkMode", "accessControl.getDoorWorkMode", kRefused,
     [](VK_HANDLE l) { return State<DoorWorkModeParam>(l, VK_STATE_DOOR_WORK_MODE); }},
    {"LockVersion", "accessControl.getLockVersion", kRefused,
     [](VK_HANDLE l) {
         const auto lock = Sized<CloseDoorParam>();
         return State<LockVersionInfo>(l, VK_STATE_LOCK_VERSION, &lock);
     }},
    {"SpeakerCaps", "speak.getCaps", kRefused,
     [](VK_HANDLE l) { return SystemInfo<SpeakCapsInfo>(l, VK_SYSTEM_INFO_SPEAKER); }},
    {"StartSpeaker", "speak.startPlay", kRefused,
     [](VK_HANDLE l) {
         auto play = Sized<SpeakerPlayParam>();
         std::strcpy(play.path, "/chime.wav");
         return Control(l, VK_CONTROL_START_SPEAKER, &play);
     }},
    {"AttachOfflineAuth", "SmartLock.attach", kRefused,
     [](VK_HANDLE l) {
         auto attach = Sized<SmartLockAttachParam>();
         std::strcpy(attach.uuid, "lock-1");
         SizeOnlyParam out{sizeof out};
         return ErrorOf(VK_AttachSmartLockOfflineAuth(l, &attach, &out, kWait));
     }},

    // Record sets.
    {"InsertRecord", "RecordUpdater.insert", kRefused,
     [](VK_HANDLE l) {
         auto card = Sized<RecordAccessControlCard>();
         const RecordOperateParam insert{sizeof insert, VK_RECORD_CARD, &card, sizeof card};
         return Control(l, VK_CONTROL_INSERT_RECORD, &insert);
     }},
    {"RemoveRecord", "RecordUpdater.remove", kRefused,
     [](VK_HANDLE l) {
         int32_t number = 3;
         const RecordOperateParam remove{sizeof remove, VK_RECORD_CARD, &number, sizeof number};
         return Control(l, VK_CONTROL_REMOVE_RECORD, &remove);
     }},
    {"GetRecord", "RecordUpdater.get", kRefused,
     [](VK_HANDLE l) {
         auto card = Sized<RecordAccessControlCard>();
         RecordOperateParam get{sizeof get, VK_RECORD_CARD, &card, sizeof card};
         return State(l, VK_STATE_RECORD, get);
     }},
    {"FindRecords", "RecordFinder.startFind", kRefused,
     [](VK_HANDLE l) { return ErrorOf(OpenRecordSearch(l)); }},
    {"FindNextRecords", "RecordFinder.doFind", kRefused,
     [](VK_HANDLE l) {
         const VK_HANDLE search = OpenRecordSearch(l);
         auto card = Sized<RecordAccessControlCard>();
         const RecordFindNextParam next{sizeof next, 1};
         RecordFindNextResult found{sizeof found, &card, 1, 0};
         return ErrorOf(VK_FindNextRecordSet(search, &next, &found, kWait));
     },
     [](SimulatedDevice& d) { d.Answer("RecordFinder.startFind"); }},
    {"RecordSetSize", "RecordFinder.getQuerySize", kRefused,
     [](VK_HANDLE l) {
         auto size = Sized<RecordQuerySizeResult>();
         return ErrorOf(VK_QueryRecordSetSize(OpenRecordSearch(l), nullptr, &size, kWait));
     },
     [](SimulatedDevice& d) { d.Answer("RecordFinder.startFind"); }},

    // Configuration, identity and state.
    {"QueryConfig", "configManager.getConfig", kAsNoAnswer,
     [](VK_HANDLE l) {
         char text[256];
         const QueryConfigParam in{sizeof in, "General", VK_CONFIG_NO_CHANNEL};
         QueryConfigResult out{sizeof out, text, sizeof text, 0};
         return ErrorOf(VK_QueryConfig(l, &in, &out, kWait));
     },
     [](SimulatedDevice& d) { d.Answer("configManager.getMemberNames", R"({"names": ["General"]})"); }},
    {"SetupConfig", "configManager.setConfig", kRefused,
     [](VK_HANDLE l) {
         const SetupConfigParam in{sizeof in, "General", VK_CONFIG_NO_CHANNEL, R"({"Name": "Gate"})"};
         auto out = Sized<SetupConfigResult>();
         return ErrorOf(VK_SetupConfig(l, &in, &out, kWait));
     },
     [](SimulatedDevice& d) { d.Answer("configManager.getMemberNames", R"({"names": ["General"]})"); }},
    {"DeviceTime", "global.getCurrentTime", kRefused,
     [](VK_HANDLE l) {
         const SizeOnlyParam in{sizeof in};
         auto out = Sized<DeviceTimeParam>();
         return ErrorOf(VK_GetDeviceTime(l, &in, &out, kWait));
     }},
    {"CapsByName", "devVideoInput.getCaps", kRefused,
     [](VK_HANDLE l) {
         char text[256];
         NewSystemInfoParam param{sizeof param, "devVideoInput.getCaps", 0, text, sizeof text, kWait};
         return ErrorOf(VK_QueryNewSystemInfo(l, &param));
     }},
    {"AudioFormats", "devAudioEncode.getFormatCaps", kRefused,
     [](VK_HANDLE l) { return State<AudioFormatCapsList>(l, VK_STATE_AUDIO_FORMATS); }},
    {"ApiVersion", "system.getAPIVersion", kRefused,
     [](VK_HANDLE l) { return State<int32_t>(l, VK_STATE_API_VERSION); }},
    {"RemoteDevices", "netApp.getRemoteDeviceStatus", kRefused,
     [](VK_HANDLE l) { return State<RemoteDeviceStatus>(l, VK_STATE_REMOTE_DEVICES); }},
    {"VideoStandards", "magicBox.getProductDefinition", kRefused,
     [](VK_HANDLE l) { return State<int32_t>(l, VK_STATE_VIDEO_STANDARDS); }},
    {"MaxExtraStreams", "magicBox.getProductDefinition", kRefused,
     [](VK_HANDLE l) { return State<int32_t>(l, VK_STATE_MAX_EXTRA_STREAMS); }},
    {"NetInterfaces", "netApp.getNetInterfaces", kRefused,
     [](VK_HANDLE l) { return State<NetInterfaceInfo>(l, VK_STATE_NET_INTERFACES); }},
    {"WorkDirectoryList", "workDirectory.factory.getCollect", kAsNoAnswer,
     [](VK_HANDLE l) { return State<WorkDirectoryList>(l, VK_STATE_WORK_DIRECTORIES); }},
    {"WorkDirectoryInfo", "workDirectory.getInfo", kRefused,
     [](VK_HANDLE l) { return State<WorkDirectoryList>(l, VK_STATE_WORK_DIRECTORIES); },
     [](SimulatedDevice& d) { d.Answer("workDirectory.factory.getCollect", R"({"list": ["/mnt/sd"]})"); }},
    {"Power", "faceBoard.getPowerState", kRefused,
     [](VK_HANDLE l) { return State<PowerStateInfo>(l, VK_STATE_POWER); }},
    {"Services", "system.listService", kRefused,
     [](VK_HANDLE l) { return State<ServiceNameList>(l, VK_STATE_SERVICES); }},
    {"SelfTest", "AccessAppHelper.devSelfTest", kAsNoAnswer,
     [](VK_HANDLE l) {
         const SelfTestInParam in{sizeof in, 1};
         auto out = Sized<SelfTestOutParam>();
         return ErrorOf(VK_GetDevSelfTest(l, &in, &out, kWait));
     }},
    {"Transmit", "magicBox.getSerialNo", kAsNoAnswer,
     [](VK_HANDLE l) {
         const std::string json = R"({"method": "magicBox.getSerialNo", "params": null})";
         char reply[512];
         const TransmitInParam in{sizeof in, json.c_str(), static_cast<int32_t>(json.size()), nullptr, 0, 0};
         TransmitOutParam out{sizeof out, reply, sizeof reply, 0, 0};
         return ErrorOf(VK_TransmitInfo(l, &in, &out, kWait));
     }},

    // Files and the device's log.
    {"FileManagerCaps", "FileManager.getCaps", kRefused,
     [](VK_HANDLE l) { return SystemInfo<FileManagerCaps>(l, VK_SYSTEM_INFO_FILE_MANAGER); }},
    {"FileList", "FileManager.getFileNames", kRefused,
     [](VK_HANDLE l) {
         auto directory = Sized<FileDirectoryParam>();
         std::strcpy(directory.directory, "/");
         auto entry = Sized<RemoteFileInfo>();
         FileListResult list{sizeof list, &entry, 1, 0};
         return ErrorOf(VK_GetFileList(l, &directory, &list, kWait));
     }},
    {"DownloadFile", "FileManager.downloadFile", kRefused,
     [](VK_HANDLE l) {
         auto download = Sized<DownloadFileParam>();
         std::strcpy(download.fileName, "/a.txt");
         return ErrorOf(VK_StartDownLoadFile(l, &download, nullptr, kWait));
     }},
    {"LogCaps", "log.getCaps", kRefused,
     [](VK_HANDLE l) { return SystemInfo<LogCaps>(l, VK_SYSTEM_INFO_LOG); }},
    {"QueryLog", "log.startFind", kRefused, [](VK_HANDLE l) { return ErrorOf(OpenLogSearch(l)); }},
    {"NextLog", "log.doFind", kRefused,
     [](VK_HANDLE l) {
         auto item = Sized<LogItem>();
         const NextLogParam in{sizeof in, 1};
         NextLogResult out{sizeof out, 1, &item, 0};
         return ErrorOf(VK_GetNextLog(OpenLogSearch(l), &in, &out, kWait));
     },
     [](SimulatedDevice& d) { d.Answer("log.startFind", R"({"token": 77})"); }},
    {"LogCount", "log.getCount", kRefused,
     [](VK_HANDLE l) {
         auto count = Sized<LogCountResult>();
         return ErrorOf(VK_QueryLogCount(OpenLogSearch(l), nullptr, &count, kWait));
     },
     [](SimulatedDevice& d) { d.Answer("log.startFind", R"({"token": 77})"); }},

    // Accounts.
    {"UserInfo", "userManager.getUserInfo", kRefused,
     [](VK_HANDLE l) {
         const auto user = New<UserInfo>();
         std::strcpy(user->name, "admin");
         return Users(l, VK_USER_GET_USER_INFO, user.get());
     }},
    {"UserList", "userManager.getUserInfoAll", kRefused,
     [](VK_HANDLE l) { return Listed(VK_GetUserList(l, 1, New<UserInfo>().get(), kWait)); }},
    {"GroupList", "userManager.getGroupInfoAll", kRefused,
     [](VK_HANDLE l) { return Listed(VK_GetUserGroupList(l, 1, New<UserGroupInfo>().get(), kWait)); }},
    {"AuthorityList", "userManager.getAuthorityList", kRefused,
     [](VK_HANDLE l) {
         return Listed(VK_GetUserAuthorityList(l, 1, New<UserAuthorityItem>().get(), kWait));
     }},
    {"ActiveUserList", "userManager.getActiveUserInfoAll", kRefused,
     [](VK_HANDLE l) { return Listed(VK_GetActiveUserList(l, 1, New<ActiveUserInfo>().get(), kWait)); }},

    // Wireless peripherals.
    {"WpanCount", "LowRateWPAN.getCodeIDNum", kRefused,
     [](VK_HANDLE l) { return State<WpanCodeIdCount>(l, VK_STATE_WPAN_DEVICE_COUNT); }},
    {"WpanDevices", "LowRateWPAN.getCodeIDList", kRefused,
     [](VK_HANDLE l) {
         auto entry = Sized<WpanDevice>();
         WPANListParam page{sizeof page, 0, 1, 0, &entry};
         return State(l, VK_STATE_WPAN_DEVICES, page);
     }},
    {"WpanSignals", "LowRateWPAN.getWirelessDevSignal", kRefused,
     [](VK_HANDLE l) {
         auto entry = Sized<WpanSignal>();
         WPANListParam page{sizeof page, 0, 1, 0, &entry};
         return State(l, VK_STATE_WPAN_SIGNALS, page);
     }},
    {"WpanCaps", "LowRateWPAN.getCaps", kRefused,
     [](VK_HANDLE l) {
         const auto query = Sized<WpanCapsQuery>();
         const auto caps = New<WpanCapsResult>();
         const DevCapsParam param{sizeof param, VK_DEV_CAPS_WPAN, &query, caps.get(), kWait};
         return ErrorOf(VK_GetDevCaps(l, &param));
     }},
    {"WpanAttach", "LowRateWPAN.attach", kRefused,
     [](VK_HANDLE l) {
         const WpanAttachParam attach{sizeof attach, nullptr, nullptr};
         SizeOnlyParam out{sizeof out};
         return ErrorOf(VK_AttachLowRateWPAN(l, &attach, &out, kWait));
     }},
};

class RefusalRows : public DeviceTest, public testing::WithParamInterface<Refusal> {
protected:
    // Before the login, which reads some of the method lists.
    RefusalRows() {
        GetParam().teach(device);
        device.Refuse(GetParam().method);
    }
};

TEST_P(RefusalRows, FailWithTheRefusalsCode) {
    EXPECT_EQ(GetParam().call(login), GetParam().error);
    EXPECT_GE(device.Count(GetParam().method), 1u);
}

INSTANTIATE_TEST_SUITE_P(Requests, RefusalRows, testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velkor_test
