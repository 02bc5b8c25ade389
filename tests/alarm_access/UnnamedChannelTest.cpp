// The operations that act on one door, channel or subsystem, given a structure of a version too short to
// name it: each refuses, where it would otherwise act on number 0. A version that just holds the number
// acts on it. (A bell command without a channel is for every bell, which is no number 0.)
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

#include <velkor/velkor.h>

#include "support/DeviceTest.h"
#include "support/HostCalls.h"

namespace velkor_test {
namespace {

constexpr int32_t kChannel = 7;

struct ChannelRow {
    const char* name;
    const char* method;  // the one that acts on the channel
    // The request that names the channel, and its member that does.
    const char* namedBy;
    const char* key;
    uint32_t channelEnd;  // where the host's structure must end at least
    // Makes the call with the structure's dwSize, and its channel kChannel.
    std::function<int(VK_HANDLE login, uint32_t dwSize)> call;

    friend void PrintTo(const ChannelRow& row, std::ostream* out) { *out << row.name; }
};

// The host's structure: of this version, with the channel set, but of the size given.
template <class T, class M>
T WithChannel(M T::*channel, uint32_t dwSize) {
    T in = Sized<T>();
    in.*channel = kChannel;
    in.dwSize = dwSize;
    return in;
}

template <auto Channel>
std::function<int(VK_HANDLE, uint32_t)> Controls(int32_t type) {
    return [type](VK_HANDLE login, uint32_t dwSize) {
        const auto in = WithChannel(Channel, dwSize);
        return Control(login, type, &in);
    };
}

template <auto Channel>
std::function<int(VK_HANDLE, uint32_t)> Asks(int32_t type) {
    return [type](VK_HANDLE login, uint32_t dwSize) {
        auto in = WithChannel(Channel, dwSize);
        return State(login, type, in);
    };
}

const ChannelRow kRows[] = {
    {"OpenDoor", "accessControl.openDoor", "accessControl.openDoor", "DoorIndex",
     EndOf(&OpenDoorParam::doorIndex), Controls<&OpenDoorParam::doorIndex>(VK_CONTROL_OPEN_DOOR)},
    {"CloseDoor", "accessControl.closeDoor", "accessControl.factory.instance", "channel",
     EndOf(&CloseDoorParam::channel), Controls<&CloseDoorParam::channel>(VK_CONTROL_CLOSE_DOOR)},
    {"CaptureFingerprint", "accessControl.captureFingerprint", "accessControl.factory.instance", "channel",
     EndOf(&CaptureFingerprintParam::channel),
     Controls<&CaptureFingerprintParam::channel>(VK_CONTROL_CAPTURE_FINGERPRINT)},
    {"DoorStatus", "accessControl.getDoorStatus", "accessControl.factory.instance", "channel",
     EndOf(&DoorStatusParam::channel), Asks<&DoorStatusParam::channel>(VK_STATE_DOOR)},
    {"DoorWorkMode", "accessControl.getDoorWorkMode", "accessControl.factory.instance", "channel",
     EndOf(&DoorWorkModeParam::channel), Asks<&DoorWorkModeParam::channel>(VK_STATE_DOOR_WORK_MODE)},
    {"LockVersion", "accessControl.getLockVersion", "accessControl.factory.instance", "channel",
     EndOf(&CloseDoorParam::channel),
     [](VK_HANDLE login, uint32_t dwSize) {
         const auto lock = WithChannel(&CloseDoorParam::channel, dwSize);
         auto version = Sized<LockVersionInfo>();
         return State(login, VK_STATE_LOCK_VERSION, version, &lock);
     }},
    {"SetAlarmOut", "alarm.setAlarmOut", "alarm.setAlarmOut", "channel", EndOf(&AlarmOutParam::channel),
     Controls<&AlarmOutParam::channel>(VK_CONTROL_SET_ALARM_OUT)},
    {"SetSubSystemActive", "alarmSubSystem.setActive", "alarmSubSystem.factory.instance", "channel",
     EndOf(&AlarmSubSystemActive::subsystem),
     Controls<&AlarmSubSystemActive::subsystem>(VK_CONTROL_SET_SUBSYSTEM_ACTIVE)},
    {"SubSystemActivation", "alarmSubSystem.getActiveStatus", "alarmSubSystem.factory.instance", "channel",
     EndOf(&AlarmSubSystemActive::subsystem),
     Asks<&AlarmSubSystemActive::subsystem>(VK_STATE_SUBSYSTEM_ACTIVATION)},
    {"RefuseCall", "VideoTalkPeer.refuse", "VideoTalkPeer.factory.instance", "Channel",
     EndOf(&TalkRefuseParam::channel), Controls<&TalkRefuseParam::channel>(VK_CONTROL_REFUSE_CALL)},
};

class UnnamedChannel : public DeviceTest, public testing::WithParamInterface<ChannelRow> {
protected:
    // Before the login, which reads the alarm's method list.
    UnnamedChannel() {
        device.Answer(GetParam().method, R"({"active": true})");
        device.Answer("VideoTalkPeer.factory.instance");
    }
};

TEST_P(UnnamedChannel, IsRefusedAndANamedOneActedOn) {
    const ChannelRow& row = GetParam();
    EXPECT_EQ(row.call(login, row.channelEnd - 1), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(device.Count(row.method), 0u);
    EXPECT_THAT(device.LiveObjects(), testing::IsEmpty());

    ASSERT_EQ(row.call(login, row.channelEnd), VK_OK);
    const Json::Value named = device.Last(row.namedBy).params[row.key];
    EXPECT_EQ(named.isString() ? std::stoi(named.asString()) : named.asInt(), kChannel);
}

INSTANTIATE_TEST_SUITE_P(Operations, UnnamedChannel, testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velkor_test
