// Whatever a logged-in device answers to the questions that hosts ask most: its states, capabilities and
// system information, its users, its clock and its event log, each written into host memory of exactly the
// size of its structures, so that a write past them is caught. A simulated device over loopback answers
// every method that the library names with the input: the first byte picks the question, the rest is the
// whole reply's JSON (the device adds its id and session) and, after a NUL, its binary tail.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <velkor/velkor.h>

#include "alarm_access/records/RecordSet.h"
#include "foundation/Versioned.h"
#include "support/HostLogin.h"
#include "support/SimulatedDevice.h"
#include "tests/fuzz/Common.h"

using velkor_test::Reply;
using velkor_test::SimulatedDevice;

namespace {

// Every quoted "component.method" in the library's sources, gathered when the build is configured.
const char* const kMethodNames[] = {
#include "MethodNames.inc"
};

constexpr int32_t kWaitMs = 500;

// Host memory of exactly the size of what it holds, so that a write past it is caught.
class HostMemory {
public:
    // Of bytes that hold no structure.
    explicit HostMemory(size_t size) : size_(size), bytes_(std::make_unique<char[]>(size)) {}

    // Of `count` Ts, each with its sizes set as a host sets them.
    template <class T>
    static HostMemory Of(size_t count = 1) {
        HostMemory memory(sizeof(T) * count);
        for (size_t i = 0; i < count; ++i) {
            const T blank = velkor_fuzz::Blank<T>();
            std::memcpy(memory.bytes_.get() + i * sizeof(T), &blank, sizeof(T));
        }
        return memory;
    }

    void* data() const { return bytes_.get(); }
    int32_t size() const { return static_cast<int32_t>(size_); }
    template <class T>
    T& As() const {
        return *reinterpret_cast<T*>(bytes_.get());
    }

private:
    size_t size_;
    std::unique_ptr<char[]> bytes_;
};

// The device's side: one login, kept for the whole run.
struct Session {
    Session() {
        VK_Startup(2);
        device = std::make_unique<SimulatedDevice>(velkor_test::SimulatedDeviceOptions{.record = false});
        for (const char* method : kMethodNames) {
            const std::string name = method;
            // Objects are made and destroyed as a device does, so that the questions get as far as their
            // answers.
            if (name.ends_with(".factory.instance") || name.ends_with(".destroy") ||
                name.ends_with(".listMethod") || name == "global.login") {
                continue;
            }
            device->On(name, [this](const velkor_test::ReceivedRequest&) {
                std::scoped_lock lock(mutex);
                return answer;
            });
        }
        login = velkor_test::LogInAsHost(*device, false);
        if (!login) {
            std::fprintf(stderr, "no login to the simulated device: %#x\n", VK_GetLastError());
            std::abort();
        }
    }

    void Answer(Reply reply) {
        std::scoped_lock lock(mutex);
        answer = std::move(reply);
    }

    std::unique_ptr<SimulatedDevice> device;
    VK_HANDLE login = nullptr;
    std::mutex mutex;
    Reply answer = Reply::Success();  // guarded by mutex
};

Session& TheSession() {
    static Session* const session = new Session;  // lives as long as the process: the device thread uses it
    return *session;
}

void QueryState(int32_t type, const HostMemory& buffer, const void* param = nullptr) {
    QueryStateInParam in{sizeof in, type, param};
    QueryStateOutParam out{sizeof out, buffer.data(), buffer.size(), 0};
    VK_QueryState(TheSession().login, &in, &out, kWaitMs);
}

void QuerySystemInfo(int32_t type, const HostMemory& buffer) {
    SystemInfoParam param{.dwSize = sizeof param,
                          .type = type,
                          .boxFlag = VK_TRUE,
                          .boxChannel = 1,
                          .waitMs = kWaitMs,
                          .buffer = buffer.data(),
                          .bufferSize = buffer.size(),
                          .returnedSize = 0};
    VK_QuerySystemInfo(TheSession().login, &param);
}

template <class T>
std::function<void()> State(int32_t type, size_t count = 1) {
    return [=] { QueryState(type, HostMemory::Of<T>(count)); };
}

template <class T, class Param>
std::function<void()> StateOf(int32_t type) {
    return [=] {
        const auto param = velkor_fuzz::Blank<Param>();
        QueryState(type, HostMemory::Of<T>(), &param);
    };
}

template <class T>
std::function<void()> SystemInfo(int32_t type) {
    return [=] { QuerySystemInfo(type, HostMemory::Of<T>()); };
}

template <class Entry>
std::function<void()> WpanList(int32_t type) {
    return [=] {
        const HostMemory entries = HostMemory::Of<Entry>(4);
        const HostMemory list = HostMemory::Of<WPANListParam>();
        list.As<WPANListParam>().maxCount = 4;
        list.As<WPANListParam>().entries = entries.data();
        QueryState(type, list);
    };
}

std::function<void()> Record(int32_t stateType, int32_t recordType) {
    return [=] {
        VELKOR::VisitRecordType(recordType, [&]<class T>(std::type_identity<T>) {
            const HostMemory record = HostMemory::Of<T>();
            const HostMemory operation = HostMemory::Of<RecordOperateParam>();
            operation.As<RecordOperateParam>().recordType = recordType;
            operation.As<RecordOperateParam>().record = record.data();
            operation.As<RecordOperateParam>().recordLength = record.size();
            QueryState(stateType, operation);
        });
    };
}

template <class Entry>
std::function<void()> UserList(int32_t (*list)(VK_HANDLE, int32_t, Entry*, int32_t)) {
    return [=] {
        constexpr int32_t kEntries = 4;
        const HostMemory entries = HostMemory::Of<Entry>(kEntries);
        list(TheSession().login, kEntries, &entries.As<Entry>(), kWaitMs);
    };
}

void AskTime() {
    const SizeOnlyParam in{sizeof in};
    const HostMemory time = HostMemory::Of<DeviceTimeParam>();
    VK_GetDeviceTime(TheSession().login, &in, &time.As<DeviceTimeParam>(), kWaitMs);
}

void AskEventLog() {
    const EventLogQuery query{sizeof query, 1};
    const HostMemory detail(4096);
    const HostMemory result = HostMemory::Of<EventLogResult>();
    result.As<EventLogResult>().buffer = detail.data();
    result.As<EventLogResult>().bufferLength = detail.size();
    VK_GetEventLog(TheSession().login, &query, &result.As<EventLogResult>(), kWaitMs);
}

void AskWpanCaps() {
    const auto query = velkor_fuzz::Blank<WpanCapsQuery>();
    const HostMemory caps = HostMemory::Of<WpanCapsResult>();
    const DevCapsParam param{sizeof param, VK_DEV_CAPS_WPAN, &query, caps.data(), kWaitMs};
    VK_GetDevCaps(TheSession().login, &param);
}

const std::vector<std::function<void()>>& Questions() {
    static const std::vector<std::function<void()>> questions = {
        State<DeviceVersionInfo>(VK_STATE_VERSION),
        State<AudioFormatCapsList>(VK_STATE_AUDIO_FORMATS),
        State<int32_t>(VK_STATE_API_VERSION),
        State<TradeTypeList>(VK_STATE_TRADE_TYPES),
        State<SessionCounts>(VK_STATE_SESSION_COUNTS),
        State<RemoteDeviceStatus>(VK_STATE_REMOTE_DEVICES, 4),
        State<int32_t>(VK_STATE_VIDEO_STANDARDS),
        State<int32_t>(VK_STATE_MAX_EXTRA_STREAMS),
        State<NetInterfaceInfo>(VK_STATE_NET_INTERFACES, 4),
        State<WorkDirectoryList>(VK_STATE_WORK_DIRECTORIES),
        State<PowerStateInfo>(VK_STATE_POWER),
        State<ServiceNameList>(VK_STATE_SERVICES),
        State<AlarmChannelsState>(VK_STATE_ALARM_CHANNELS),
        State<ExAlarmChannels>(VK_STATE_EX_ALARM_CHANNELS),
        State<BypassModeQuery>(VK_STATE_BYPASS_MODES),
        State<CommPortDeviceCount>(VK_STATE_COMM_PORT_DEVICES),
        State<ActivatedDefenceAreas>(VK_STATE_ACTIVATED_DEFENCE_AREAS),
        Record(VK_STATE_RECORD, VK_RECORD_CARD),
        Record(VK_STATE_RECORD, VK_RECORD_PASSWORD),
        Record(VK_STATE_RECORD, VK_RECORD_CARD_REC),
        Record(VK_STATE_RECORD, VK_RECORD_HOLIDAY),
        State<DoorStatusParam>(VK_STATE_DOOR),
        State<AlarmSubSystemActive>(VK_STATE_SUBSYSTEM_ACTIVATION),
        State<AlarmSubSystemStates>(VK_STATE_SUBSYSTEMS),
        StateOf<AlarmFaultState, AlarmFaultQuery>(VK_STATE_FAULTS),
        StateOf<DefenceStateList, DefenceChannelList>(VK_STATE_DEFENCE_AREAS),
        State<WpanCodeIdCount>(VK_STATE_WPAN_DEVICE_COUNT),
        WpanList<WpanDevice>(VK_STATE_WPAN_DEVICES),
        Record(VK_STATE_RECORD_EX, VK_RECORD_CARD),
        StateOf<LockVersionInfo, CloseDoorParam>(VK_STATE_LOCK_VERSION),
        State<DoorWorkModeParam>(VK_STATE_DOOR_WORK_MODE),
        State<PowerSwitchStateList>(VK_STATE_REDUNDANT_POWER),
        WpanList<WpanSignal>(VK_STATE_WPAN_SIGNALS),
        SystemInfo<AccessControlManagerCaps>(VK_SYSTEM_INFO_ACCESS_CONTROL),
        SystemInfo<AlarmCaps>(VK_SYSTEM_INFO_ALARM),
        SystemInfo<EventManagerCaps>(VK_SYSTEM_INFO_EVENT_MANAGER),
        SystemInfo<SpeakCapsInfo>(VK_SYSTEM_INFO_SPEAKER),
        SystemInfo<FileManagerCaps>(VK_SYSTEM_INFO_FILE_MANAGER),
        SystemInfo<LogCaps>(VK_SYSTEM_INFO_LOG),
        SystemInfo<ExAlarmBoxCaps>(VK_SYSTEM_INFO_EX_ALARM_BOX),
        SystemInfo<ExAlarmCaps>(VK_SYSTEM_INFO_EX_ALARM),
        UserList(VK_GetUserList),
        UserList(VK_GetUserGroupList),
        UserList(VK_GetUserAuthorityList),
        UserList(VK_GetActiveUserList),
        AskTime,
        AskEventLog,
        AskWpanCaps,
    };
    return questions;
}

// The device writes what the input means in its own way; text that is not JSON is the reply fuzzer's.
Reply AnswerOf(std::string_view json, VELKOR::Bytes tail) {
    std::optional<Json::Value> body = velkor_test::TryParseJsonText(json);
    if (!body || !body->isObject()) return Reply::Refusal(velkor_test::kDeviceUnknownMethod);
    Reply reply = Reply::Body(std::move(*body));
    if (!tail.empty()) reply.WithBinary(std::string(VELKOR::AsText(tail)));
    return reply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Session& session = TheSession();
    const auto& questions = Questions();
    const auto [json, tail] = velkor_fuzz::SplitMessage({data + 1, size - 1});
    session.Answer(AnswerOf(json, tail));
    questions[data[0] % questions.size()]();
    return 0;
}
