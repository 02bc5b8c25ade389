// VK_ControlDevice and its siblings, against the simulated device.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <velkor/access.h>
#include <velkor/config.h>
#include <velkor/control.h>

#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

using testing::IsEmpty;

const char* const kMethods[] = {
    "magicBox.reboot",
    "magicBox.shutdown",
    "configManager.deleteFile",
    "configManager.restore",
    "speak.startPlay",
    "speak.stopPlay",
    "speak.updateFiles",
    "accessControl.openDoor",
    "accessControl.closeDoor",
    "accessControl.captureFingerprint",
    "accessControl.setDoorWorkMode",
    "eventManager.confirmEvent",
    "eventManager.confirmEventByPassword",
    "eventManager.notify",
    "CabinLed.syncTime",
    "CabinLed.playControl",
    "CabinLed.modifyContent",
    "CabinLed.getContent",
    "CabinLed.setTimeSchedule",
    "CabinLed.getTimeSchedule",
    "CabinLed.getCharacterEncoding",
    "VideoOutput.deliveryFile",
    "magicBox.resetSystem",
    "RemoteUpgrader.selectLock",
    "accessControlManager.setQRCodeDecodeInfo",
    "accessControlManager.setSafeLevel",
};

class ControlDeviceTest : public DeviceTest {
protected:
    ControlDeviceTest() {
        for (const char* method : kMethods) device.Answer(method);
    }

    int Control(int32_t type, const void* data, uint32_t size = sizeof(ControlDeviceParam)) {
        ControlDeviceParam param{size, type, data};
        return ErrorOf(VK_ControlDevice(login, &param, &result, kWait));
    }

    ControlDeviceResult result = Sized<ControlDeviceResult>();
};

struct ControlCase {
    const char* name;
    int32_t type;
    std::function<const void*()> data;
    const char* method;
    const char* params;          // null: none at all
    const char* component = "";  // of the object that the method acts on
};

TEST_F(ControlDeviceTest, EachCommandSendsItsRequestAndLeavesNoObject) {
    auto names = Sized<RestoreConfigParam>();
    names.names = " Network && Encode";
    auto play = Sized<SpeakerPlayParam>();
    std::strcpy(play.path, "/audio/a.wav");
    auto door = Sized<OpenDoorParam>();
    door.doorIndex = 2;
    std::strcpy(door.userId, "u1");
    door.openType = VK_DOOR_OPEN_PASSWORD;
    door.remoteCheckCode = -1;
    auto event = Sized<EventConfirmParam>();
    event.index = 1;
    event.code = "AlarmLocal";
    auto close = Sized<CloseDoorParam>();
    close.channel = 1;
    auto capture = Sized<CaptureFingerprintParam>();
    std::memcpy(capture.readerId, "R1234567890123456789012345678901", 32);  // fills the field: no terminator
    auto files = Sized<SpeakerFileList>();
    files.count = 2;
    std::strcpy(files.entries[0].path, "a.wav");
    files.entries[0].action = VK_SPEAKER_FILE_ADD;
    files.entries[0].save = 1;
    std::strcpy(files.entries[1].path, "b.wav");
    files.entries[1].action = 3;
    auto noFiles = files;
    noFiles.count = 0;
    auto mode = Sized<SetDoorWorkModeParam>();
    mode.mode = VK_DOOR_MODE_SHUT_LOCK;
    auto sizeOnly = Sized<SizeOnlyParam>();
    auto cabinPlay = Sized<CabinLedPlayParam>();
    cabinPlay.action = 9;
    auto content = Sized<CabinLedContent>();
    content.command = 1;
    content.messageId = 2;
    content.duration = 5;
    std::strcpy(content.text, "Floor 3");
    static DeliveryFileParam delivery{};
    delivery.port = 1;
    delivery.mode = VK_DELIVERY_REPEAT;
    delivery.start = {2024, 1, 2, 3, 4, 5};
    delivery.end = {2024, 12, 31, 23, 59, 59};
    delivery.count = 1;
    delivery.entries[0].fileType = VK_DELIVERY_IMAGE;
    std::strcpy(delivery.entries[0].url, "http://127.0.0.1/a.png");
    delivery.entries[0].sustain = 10;

    const ControlCase cases[] = {
        {"reboot", VK_CONTROL_REBOOT, [] { return nullptr; }, "magicBox.reboot", nullptr, "magicBox"},
        {"shutdown", VK_CONTROL_SHUTDOWN, [] { return nullptr; }, "magicBox.shutdown", nullptr, "magicBox"},
        {"restore", VK_CONTROL_RESTORE_CONFIG, [&] { return &names; }, "configManager.restore",
         R"({"names": ["Network", "Encode"]})", "configManager"},
        {"delete", VK_CONTROL_RESTORE_CONFIG, [] { return nullptr; }, "configManager.deleteFile", nullptr,
         "configManager"},
        {"stop speaker", VK_CONTROL_STOP_SPEAKER, [] { return nullptr; }, "speak.stopPlay", nullptr, "speak"},
        {"speaker files", VK_CONTROL_UPDATE_SPEAKER_FILES, [&] { return &files; }, "speak.updateFiles",
         R"({"info": [{"Path": "a.wav", "Action": "Add", "SaveFlag": true},
                      {"Path": "b.wav", "Action": "", "SaveFlag": false}]})",
         "speak"},
        {"no speaker files", VK_CONTROL_UPDATE_SPEAKER_FILES, [&] { return &noFiles; }, "speak.updateFiles",
         "null", "speak"},
        {"open door", VK_CONTROL_OPEN_DOOR, [&] { return &door; }, "accessControl.openDoor",
         R"({"DoorIndex": 2, "UserID": "u1", "Type": "Password"})", "accessControl"},
        {"confirm event", VK_CONTROL_CONFIRM_EVENT, [&] { return &event; }, "eventManager.confirmEvent",
         R"({"index": 1, "code": "AlarmLocal", "name": null})", "eventManager"},
        {"close door", VK_CONTROL_CLOSE_DOOR, [&] { return &close; }, "accessControl.closeDoor", "null",
         "accessControl"},
        {"capture fingerprint", VK_CONTROL_CAPTURE_FINGERPRINT, [&] { return &capture; },
         "accessControl.captureFingerprint", R"({"info": {"ReaderID": "R123456789012345678901234567890"}})",
         "accessControl"},
        {"door work mode", VK_CONTROL_SET_DOOR_WORK_MODE, [&] { return &mode; },
         "accessControl.setDoorWorkMode", R"({"mode": "ShutLock"})", "accessControl"},
        {"cabin time", VK_CONTROL_SYNC_CABIN_LED_TIME, [&] { return &sizeOnly; }, "CabinLed.syncTime",
         nullptr},
        {"cabin play", VK_CONTROL_CABIN_LED_PLAY, [&] { return &cabinPlay; }, "CabinLed.playControl",
         R"({"action": 255})"},
        {"cabin content", VK_CONTROL_MODIFY_CABIN_LED_CONTENT, [&] { return &content; },
         "CabinLed.modifyContent",
         R"({"content": {"Cmd": 1, "MsgId": 2, "Effect": 0, "Speed": 0, "Duration": 5, "Text": "Floor 3"}})"},
        {"deliver files", VK_CONTROL_DELIVER_FILES, [&] { return &delivery; }, "VideoOutput.deliveryFile",
         R"({"Port": 1, "StartTime": "2024-01-02 03:04:05", "EndTime": "2024-12-31 23:59:59", "Mode": "Repeat",
             "FileList": [{"FileType": "Image", "URL": "http://127.0.0.1/a.png", "Sustain": 10,
                           "PlayWithMode": 0}]})"},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        device.Forget();
        ASSERT_EQ(Control(c.type, c.data()), VK_OK);
        const ReceivedRequest request = device.Last(c.method);
        EXPECT_EQ(request.body.isMember("params"), c.params != nullptr);
        if (c.params) {
            EXPECT_EQ(request.params, JsonText(c.params));
        }
        EXPECT_EQ(request.target.component, c.component);
        EXPECT_THAT(device.LiveObjects(), IsEmpty());
    }

    // The door is named as the host said, and the open door's target sits beside the params.
    ASSERT_EQ(Control(VK_CONTROL_OPEN_DOOR, &door), VK_OK);
    EXPECT_EQ(device.Last("accessControl.factory.instance").params, R"({"channel": 2})"_json);
    EXPECT_EQ(device.Last("accessControl.openDoor").body["target"], Json::Value());
}

TEST_F(ControlDeviceTest, PlaybackKeepsItsSpeakerAndARefusalSaysWhy) {
    LeavesOnDevice("speak", "the playback goes on after the call, on the speaker object that it keeps");
    auto play = Sized<SpeakerPlayParam>();
    std::strcpy(play.path, "/audio/a.wav");
    ASSERT_EQ(Control(VK_CONTROL_START_SPEAKER, &play), VK_OK);
    EXPECT_EQ(device.Last("speak.startPlay").params, R"({"path": "/audio/a.wav"})"_json);
    EXPECT_EQ(device.Last("speak.startPlay").target.component, "speak");
    EXPECT_EQ(device.LiveObjects().size(), 1U);

    const std::string status(100, 'x');
    device.On("speak.startPlay",
              Reply::Refusal(kDeviceInvalidRequest, JsonText(R"({"Status": ")" + status + R"("})")));
    play.dwSize = offsetof(SpeakerPlayParam, path);  // an older host's: no path
    EXPECT_NE(Control(VK_CONTROL_START_SPEAKER, &play), VK_OK);
    EXPECT_EQ(device.Last("speak.startPlay").params, R"({"path": ""})"_json);
    EXPECT_EQ(std::string(result.statusText), status.substr(0, 63));
    EXPECT_EQ(device.LiveObjects().size(), 1U);
}

TEST_F(ControlDeviceTest, AFileListIsReadAtItsOwnStrideOrNotAtAll) {
    // Hosts built before the save flag and with one more member than this version has, each with a full list
    // and with one that holds only the entries in use.
    constexpr uint32_t kOlder = offsetof(SpeakerFileEntry, save);
    constexpr uint32_t kNewer = sizeof(SpeakerFileEntry) + 8;
    const struct {
        const char* name;
        uint32_t entrySize;
        int32_t room;
        int error;
    } cases[] = {
        {"older entries", kOlder, VK_MAX_SPEAKER_FILES, VK_OK},
        {"newer entries", kNewer, VK_MAX_SPEAKER_FILES, VK_OK},
        {"older entries in use alone", kOlder, 2, VK_ERROR_INVALID_SIZE},
        {"newer entries in use alone", kNewer, 2, VK_ERROR_INVALID_SIZE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.Forget();
        const uint32_t listSize = offsetof(SpeakerFileList, entries) + c.room * c.entrySize;
        std::vector<unsigned char> memory(listSize + 64, 0xEE);
        const int32_t count = c.room;
        std::memcpy(&memory[0], &listSize, sizeof listSize);
        std::memcpy(&memory[offsetof(SpeakerFileList, count)], &count, sizeof count);
        for (int32_t i = 0; i < c.room; ++i) {
            unsigned char* entry = &memory[offsetof(SpeakerFileList, entries) + i * c.entrySize];
            const int32_t action = i % 2 ? VK_SPEAKER_FILE_DELETE : VK_SPEAKER_FILE_ADD;
            std::memcpy(entry, &c.entrySize, sizeof c.entrySize);
            std::snprintf(reinterpret_cast<char*>(entry + offsetof(SpeakerFileEntry, path)), 260, "%d.wav",
                          i);
            std::memcpy(entry + offsetof(SpeakerFileEntry, action), &action, sizeof action);
        }
        const std::vector<unsigned char> before = memory;
        ASSERT_EQ(Control(VK_CONTROL_UPDATE_SPEAKER_FILES, memory.data()), c.error);
        EXPECT_EQ(memory, before);
        if (c.error != VK_OK) {
            EXPECT_EQ(device.Count("speak.updateFiles"), 0U);
            continue;
        }
        Json::Value files;
        for (int32_t i = 0; i < count; ++i) {
            Json::Value file;
            file["Path"] = std::to_string(i) + ".wav";
            file["Action"] = i % 2 ? "Del" : "Add";
            file["SaveFlag"] = false;
            files["info"].append(file);
        }
        EXPECT_EQ(device.Last("speak.updateFiles").params, files);
    }
}

TEST_F(ControlDeviceTest, InputsThatCannotBeReadSendNothing) {
    auto door = Sized<OpenDoorParam>();
    door.doorIndex = 3;
    auto shortDoor = door;
    shortDoor.dwSize = 4;
    auto noNames = Sized<RestoreConfigParam>();
    noNames.dwSize = 4;
    auto nullNames = Sized<RestoreConfigParam>();
    auto unsizedNames = Sized<RestoreConfigParam>();
    unsizedNames.dwSize = 0;
    auto files = Sized<SpeakerFileList>();
    files.count = 1;
    files.entries[0].dwSize = 0;
    auto event = Sized<EventConfirmParam>();
    event.dwSize = offsetof(EventConfirmParam, code);
    const struct {
        const char* name;
        int32_t type;
        const void* data;
        uint32_t size;
        int error;
    } cases[] = {
        {"unknown type", 37, nullptr, sizeof(ControlDeviceParam), VK_ERROR_INVALID_TYPE},
        {"no type", VK_CONTROL_REBOOT, nullptr, 4, VK_ERROR_INVALID_PARAM},
        {"no data pointer for restoring", VK_CONTROL_RESTORE_CONFIG, &nullNames, 8, VK_ERROR_INVALID_PARAM},
        {"door without index", VK_CONTROL_OPEN_DOOR, &shortDoor, sizeof(ControlDeviceParam),
         VK_ERROR_INVALID_PARAM},
        {"no door", VK_CONTROL_OPEN_DOOR, nullptr, sizeof(ControlDeviceParam), VK_ERROR_INVALID_PARAM},
        {"names not covered", VK_CONTROL_RESTORE_CONFIG, &noNames, sizeof(ControlDeviceParam),
         VK_ERROR_FAILED},
        {"restore without size", VK_CONTROL_RESTORE_CONFIG, &unsizedNames, sizeof(ControlDeviceParam),
         VK_ERROR_INVALID_PARAM},
        {"file entry without size", VK_CONTROL_UPDATE_SPEAKER_FILES, &files, sizeof(ControlDeviceParam),
         VK_ERROR_INVALID_SIZE},
        {"event without code", VK_CONTROL_CONFIRM_EVENT, &event, sizeof(ControlDeviceParam),
         VK_ERROR_INVALID_PARAM},
        {"play without file", VK_CONTROL_START_SPEAKER, nullptr, sizeof(ControlDeviceParam),
         VK_ERROR_INVALID_PARAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Control(c.type, c.data, c.size), c.error);
    }
    for (const char* method : kMethods) EXPECT_EQ(device.Count(method), 0U) << method;
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    // An explicit null deletes.
    EXPECT_EQ(Control(VK_CONTROL_RESTORE_CONFIG, &nullNames), VK_OK);
    EXPECT_EQ(device.Count("configManager.deleteFile"), 1U);
}

TEST_F(ControlDeviceTest, ARefusedOrMissingMethodLeavesNoObject) {
    device.Refuse("magicBox.reboot");
    EXPECT_NE(Control(VK_CONTROL_REBOOT, nullptr), VK_OK);
    device.Refuse("accessControl.openDoor");
    auto door = Sized<OpenDoorParam>();
    EXPECT_NE(Control(VK_CONTROL_OPEN_DOOR, &door), VK_OK);
    device.Refuse("speak.startPlay");
    auto play = Sized<SpeakerPlayParam>();
    EXPECT_NE(Control(VK_CONTROL_START_SPEAKER, &play), VK_OK);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    auto close = Sized<CloseDoorParam>();
    auto capture = Sized<CaptureFingerprintParam>();
    auto mode = Sized<SetDoorWorkModeParam>();
    auto files = Sized<SpeakerFileList>();
    const struct {
        int32_t type;
        const void* data;
        const char* method;
    } refused[] = {
        {VK_CONTROL_CLOSE_DOOR, &close, "accessControl.closeDoor"},
        {VK_CONTROL_CAPTURE_FINGERPRINT, &capture, "accessControl.captureFingerprint"},
        {VK_CONTROL_SET_DOOR_WORK_MODE, &mode, "accessControl.setDoorWorkMode"},
        {VK_CONTROL_UPDATE_SPEAKER_FILES, &files, "speak.updateFiles"},
        {VK_CONTROL_RESTORE_CONFIG, nullptr, "configManager.deleteFile"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.method);
        device.Refuse(r.method);
        EXPECT_NE(Control(r.type, r.data), VK_OK);
        EXPECT_EQ(device.Count(r.method), 1U);
        EXPECT_THAT(device.LiveObjects(), IsEmpty());
    }

    // No magicBox object: nothing to send it to.
    device.On("magicBox.factory.instance", Reply::Result(0));
    device.Forget();
    EXPECT_EQ(Control(VK_CONTROL_SHUTDOWN, nullptr), VK_ERROR_NO_OBJECT);
    EXPECT_EQ(device.Count("magicBox.shutdown"), 0U);
    EXPECT_EQ(device.Count("magicBox.destroy"), 0U);
}

TEST_F(ControlDeviceTest, TheSafetyLevelNeedsNoOutputAndWritesNone) {
    const SafeLevelParam level{sizeof level, 7};
    const ControlDeviceParam command{sizeof command, VK_CONTROL_SET_SAFETY_LEVEL, &level};
    ASSERT_TRUE(VK_ControlDevice(login, &command, nullptr, kWait)) << VK_GetLastError();
    result.recordNumber = 99;
    ASSERT_EQ(Control(VK_CONTROL_SET_SAFETY_LEVEL, &level), VK_OK);
    EXPECT_EQ(result.recordNumber, 99);
    EXPECT_EQ(device.Last("accessControlManager.setSafeLevel").params, R"({"level": 7})"_json);
    EXPECT_EQ(device.Count("accessControlManager.setSafeLevel"), 2U);
}

TEST_F(ControlDeviceTest, AConfirmationWithAPasswordDoesNotCarryItInTheClear) {
    auto event = Sized<EventConfirmParam>();
    event.code = "AlarmLocal";
    event.password = "secret-pw";
    ASSERT_EQ(Control(VK_CONTROL_CONFIRM_EVENT, &event), VK_OK);
    const ReceivedRequest request = device.Last("eventManager.confirmEventByPassword");
    EXPECT_THAT(request.params["password"].asString(), testing::MatchesRegex("[0-9A-F]{32}"));
    EXPECT_EQ(request.text.find("secret-pw"), std::string::npos);
}

TEST_F(ControlDeviceTest, CabinDisplayQueries) {
    device.Answer("CabinLed.getTimeSchedule",
                  R"({"timeSection": ["1 08:00:00-12:00:00", "2 13:30:00-18:00:05"]})");
    device.Answer("CabinLed.getContent", R"({"content": {"MsgId": 4, "Speed": 2, "Text": "Up"}})");
    device.Answer("CabinLed.getCharacterEncoding", R"({"CharacterEncoding": 3})");

    CabinTimeSchedule schedule{sizeof schedule, 6, {}};
    schedule.sections[0] = {1, 8, 0, 0, 12, 0, 0};
    schedule.sections[2] = {2, 13, 30, 0, 18, 0, 5};
    ASSERT_EQ(ErrorOf(VK_ControlCabinLED(login, VK_CABIN_SET_TIME_SCHEDULE, &schedule, nullptr, kWait)),
              VK_OK);
    EXPECT_EQ(device.Last("CabinLed.setTimeSchedule").params,
              R"({"index": 6, "TimeSection": ["1 08:00:00-12:00:00", "2 13:30:00-18:00:05"]})"_json);

    CabinIndexParam index{sizeof index, 6};
    CabinTimeScheduleResult read{sizeof read, {}};
    ASSERT_EQ(ErrorOf(VK_ControlCabinLED(login, VK_CABIN_GET_TIME_SCHEDULE, &index, &read, kWait)), VK_OK);
    EXPECT_EQ(device.Last("CabinLed.getTimeSchedule").params, R"({"index": 6})"_json);
    EXPECT_EQ(read.sections[1].beginMinute, 30);
    EXPECT_EQ(read.sections[1].endSecond, 5);

    CabinMsgIdParam id{sizeof id, 4};
    CabinContentResult content{};
    ASSERT_EQ(ErrorOf(VK_ControlCabinLED(login, VK_CABIN_GET_CONTENT, &id, &content, kWait)), VK_OK);
    EXPECT_EQ(device.Last("CabinLed.getContent").params, R"({"msgId": 4})"_json);
    EXPECT_EQ(content.messageId, 4);
    EXPECT_EQ(content.speed, 2);
    EXPECT_STREQ(content.text, "Up");

    CabinEncodingResult encoding{sizeof encoding, 0};
    ASSERT_EQ(ErrorOf(VK_ControlCabinLED(login, VK_CABIN_GET_CHARACTER_ENCODING, nullptr, &encoding, kWait)),
              VK_OK);
    EXPECT_EQ(encoding.encoding, 3);

    device.Answer("CabinLed.getTimeSchedule", R"({"timeSection": ["1 08:00"]})");
    EXPECT_EQ(ErrorOf(VK_ControlCabinLED(login, VK_CABIN_GET_TIME_SCHEDULE, &index, &read, kWait)),
              VK_ERROR_READ_PARAMS);
    EXPECT_EQ(ErrorOf(VK_ControlCabinLED(login, 3, &index, &read, kWait)), VK_ERROR_INVALID_TYPE);
    EXPECT_EQ(ErrorOf(VK_ControlCabinLED(login, VK_CABIN_GET_CONTENT, &id, nullptr, kWait)),
              VK_ERROR_INVALID_PARAM);
}

TEST_F(ControlDeviceTest, PatrolNotification) {
    NotifyToDevParam notify{sizeof notify, VK_PATROL_END};
    SizeOnlyParam out{sizeof out};
    ASSERT_EQ(ErrorOf(VK_SendNotifyToDev(login, VK_NOTIFY_PATROL_STATUS, &notify, &out, kWait)), VK_OK);
    EXPECT_EQ(device.Last("eventManager.notify").params,
              R"({"code": "PatrolStatus", "action": "Pulse", "index": 0, "param": null,
                  "data": {"Status": "End"}})"_json);
    notify.patrolStatus = 9;
    ASSERT_EQ(ErrorOf(VK_SendNotifyToDev(login, VK_NOTIFY_PATROL_STATUS, &notify, &out, kWait)), VK_OK);
    EXPECT_EQ(device.Last("eventManager.notify").params["data"]["Status"], "");

    EXPECT_EQ(ErrorOf(VK_SendNotifyToDev(login, 2, &notify, &out, kWait)), VK_ERROR_INVALID_TYPE);
    out.dwSize = 0;
    EXPECT_EQ(ErrorOf(VK_SendNotifyToDev(login, VK_NOTIFY_PATROL_STATUS, &notify, &out, kWait)),
              VK_ERROR_INVALID_PARAM);
}

TEST_F(ControlDeviceTest, ResetAndLockSelection) {
    ASSERT_EQ(ErrorOf(VK_ResetSystem(login, kWait)), VK_OK);
    EXPECT_EQ(device.Last("magicBox.resetSystem").target.component, "magicBox");

    LockSelectParam locks{sizeof locks, 40, {}};
    for (int i = 0; i < VK_MAX_SELECTED_LOCKS; ++i) locks.channels[i] = i + 1;
    ASSERT_EQ(ErrorOf(VK_SelectLockToUpdate(login, &locks, nullptr, kWait)), VK_OK);
    const ReceivedRequest select = device.Last("RemoteUpgrader.selectLock");
    EXPECT_EQ(select.params["channel"].size(), 32U);
    EXPECT_EQ(select.params["channel"][31], 32);
    EXPECT_EQ(select.object, 0U);
    for (const int32_t none : {0, -3}) {
        locks.count = none;
        ASSERT_EQ(ErrorOf(VK_SelectLockToUpdate(login, &locks, nullptr, kWait)), VK_OK);
        EXPECT_FALSE(device.Last("RemoteUpgrader.selectLock").params.isMember("channel"));
    }
    EXPECT_EQ(ErrorOf(VK_SelectLockToUpdate(login, nullptr, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(ControlDeviceTest, TheQRCodeKeyTravelsSealedWhereTheDeviceOffersIt) {
    device.EnableEncryption();
    LogInAgain();
    QRCodeDecodeInfo info{sizeof info, VK_QR_CIPHER_AES_256, {}};
    std::memset(info.key, 'K', sizeof info.key);  // fills its field
    ASSERT_EQ(ErrorOf(VK_SetQRCodeDecodeInfo(login, &info, nullptr, kWait)), VK_OK);
    const ReceivedRequest request = device.Last("accessControlManager.setQRCodeDecodeInfo");
    EXPECT_TRUE(request.sealed);
    EXPECT_EQ(request.params, JsonText(R"({"cipher": "AES-256", "key": ")" + std::string(36, 'K') + R"("})"));
    EXPECT_EQ(device.RawBytes().find("KKKKKKKK"), std::string::npos);

    info.cipher = VK_QR_CIPHER_NONE;
    ASSERT_EQ(ErrorOf(VK_SetQRCodeDecodeInfo(login, &info, nullptr, kWait)), VK_OK);
    EXPECT_EQ(device.Last("accessControlManager.setQRCodeDecodeInfo").params["cipher"], "");
    device.Refuse("accessControlManager.setQRCodeDecodeInfo");
    EXPECT_EQ(ErrorOf(VK_SetQRCodeDecodeInfo(login, &info, nullptr, kWait)), VK_ERROR_BAD_REPLY);
}

}  // namespace
}  // namespace velkor_test
