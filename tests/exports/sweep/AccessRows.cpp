// The structures of doors, the speaker, cabin displays, smart locks, lifts and capsule cabins.
#include <mutex>
#include <optional>

#include <velkor/access.h>
#include <velkor/capabilities.h>
#include <velkor/state.h>

#include "exports/sweep/Rows.h"
#include "support/Wait.h"

namespace velkor_test::sweep {
namespace {

void TeachDoors(SimulatedDevice& device) {
    device.Answer("accessControl.getDoorStatus", R"({"Info": {"status": "BREAK"}})");
    device.Answer("accessControl.getDoorWorkMode", R"({"mode": "shutlock"})");
    device.Answer("accessControl.getLockVersion",
                  R"({"version": {"Version": "2.1.0", "BuildDate": "2023-04-05 06:07:08"}})");
    for (const char* method : {"accessControl.openDoor", "accessControl.closeDoor",
                               "accessControl.captureFingerprint", "accessControl.setDoorWorkMode"}) {
        device.Answer(method);
    }
}

void TeachSpeaker(SimulatedDevice& device) {
    for (const char* method : {"speak.startPlay", "speak.stopPlay", "speak.updateFiles"})
        device.Answer(method);
    Json::Value formats(Json::arrayValue);
    formats.append(
        R"({"Format": "G.711Mu", "Property": [{"BitRate": 64, "SampleBit": 8, "SampleRate": 8000},
                                               {"BitRate": 128, "SampleBit": 16, "SampleRate": 8000}]})"_json);
    formats.append(
        R"({"Format": "PCM", "Property": [{"BitRate": 256, "SampleBit": 16, "SampleRate": 16000}]})"_json);
    Json::Value params;
    params["caps"]["SupportedAudioFormat"] = formats;
    device.Answer("speak.getCaps", params);
}

void TeachCabin(SimulatedDevice& device) {
    for (const char* method : {"CabinLed.syncTime", "CabinLed.playControl", "CabinLed.modifyContent",
                               "CabinLed.setTimeSchedule"}) {
        device.Answer(method);
    }
    device.Answer("CabinLed.getTimeSchedule",
                  R"({"timeSection": ["1 08:00:00-12:00:00", "2 13:30:00-18:00:05"]})");
    device.Answer("CabinLed.getContent",
                  R"({"content": {"MsgId": 4, "Effect": 1, "Speed": 2, "Text": "Up"}})");
    device.Answer("CabinLed.getCharacterEncoding", R"({"CharacterEncoding": 3})");
}

void TeachLocks(SimulatedDevice& device) {
    for (const char* method :
         {"SmartLock.attach", "SmartLock.detach", "SmartLock.ackOfflineAuth", "SmartLock.updateUser",
          "SmartLock.removeUser", "LiftControl.callLift", "LiftControl.controlLift"}) {
        device.Answer(method);
    }
    device.Answer("accessControl.getLockStatus", R"({"status": "Close", "onLineStatus": "OffLine"})");
    device.Answer("accessControl.getHumanNum", R"({"number": 3})");
}

// The last report that a lock's offline authorisation brought, as the host's callback received it.
struct Reports {
    std::mutex mutex;
    std::optional<OfflineAuthInfo> last;
};
Reports& OfflineReports() {
    static Reports reports;
    return reports;
}

void OnOfflineAuth(VK_HANDLE, VK_HANDLE, const OfflineAuthInfo* info, void*) {
    std::scoped_lock lock(OfflineReports().mutex);
    OfflineReports().last = *info;
}

constexpr const char* kOfflineReport = R"({"SN": "LOCK-7", "ACK": 3, "CredentialInfo": {
    "CredentialHolder": "H1", "ValidDateStart": "2024-01-02 03:04:05", "ValidDateEnd": "2025-06-07 08:09:10",
    "Type": 2, "Index": 9, "CardNo": "C0FFEE"}})";

template <class In, class Out>
Call Cabin(int32_t type, Prepare<In> prepare) {
    return [=](Case& c) {
        auto* in = c.Struct<In>(prepare);
        return Bool(VK_ControlCabinLED(c.login, type, in, c.Struct<Out>(), kWait));
    };
}

Call LockVersion() {
    return StateOf<LockVersionInfo, CloseDoorParam>(VK_STATE_LOCK_VERSION,
                                                    [](CloseDoorParam& p) { p.channel = 4; });
}

}  // namespace

std::vector<Row> AccessRows() {
    return {
        // Doors.
        SWEPT(DoorStatusParam,
              {{.name = "VK_QueryState, VK_STATE_DOOR",
                .teach = TeachDoors,
                .call = State<DoorStatusParam>(VK_STATE_DOOR, [](DoorStatusParam& p) { p.channel = 3; }),
                .lengthBound = true,
                .refusedMethod = "accessControl.getDoorStatus",
                .refusalError = VK_ERROR_FAILED,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<DoorStatusParam>().status, VK_DOOR_BROKEN); }}}),
        SWEPT(
            DoorWorkModeParam,
            {{.name = "VK_QueryState, VK_STATE_DOOR_WORK_MODE",
              .teach = TeachDoors,
              .call = State<DoorWorkModeParam>(VK_STATE_DOOR_WORK_MODE,
                                               [](DoorWorkModeParam& p) { p.channel = 1; }),
              .lengthBound = true,
              .refusedMethod = "accessControl.getDoorWorkMode",
              .refusalError = VK_ERROR_FAILED,
              .expect =
                  [](Case& c) { EXPECT_EQ(c.Subject<DoorWorkModeParam>().mode, VK_DOOR_MODE_SHUT_LOCK); }}}),
        SWEPT(LockVersionInfo,
              {{.name = "VK_QueryState, VK_STATE_LOCK_VERSION",
                .teach = TeachDoors,
                .call = LockVersion(),
                // Taken as far as the host's size reaches, as older hosts expect.
                .rules = {.block = true},
                .lengthBound = true,
                .refusedMethod = "accessControl.getLockVersion",
                .refusalError = VK_ERROR_FAILED,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<LockVersionInfo>().buildDate.second, 8); }}}),
        SWEPT(CloseDoorParam,
              {{.name = "VK_ControlDevice, VK_CONTROL_CLOSE_DOOR",
                .teach = TeachDoors,
                .call =
                    Control<CloseDoorParam>(VK_CONTROL_CLOSE_DOOR, [](CloseDoorParam& p) { p.channel = 1; }),
                .required = EndOf(&CloseDoorParam::channel),
                .requiredError = VK_ERROR_INVALID_PARAM,
                .refusedMethod = "accessControl.closeDoor",
                .refusalError = VK_ERROR_FAILED},
               {.name = "VK_QueryState, VK_STATE_LOCK_VERSION", .teach = TeachDoors, .call = LockVersion()}}),
        SWEPT(OpenDoorParam, {{.name = "VK_ControlDevice, VK_CONTROL_OPEN_DOOR",
                               .teach = TeachDoors,
                               .call = Control<OpenDoorParam>(VK_CONTROL_OPEN_DOOR,
                                                              [](OpenDoorParam& p) {
                                                                  p.doorIndex = 2;
                                                                  p.target = "gate";
                                                                  Text(p.userId, "u1");
                                                                  p.openType = VK_DOOR_OPEN_PASSWORD;
                                                                  p.remoteCheckCode = 77;
                                                              }),
                               .required = EndOf(&OpenDoorParam::doorIndex),
                               .requiredError = VK_ERROR_INVALID_PARAM,
                               .refusedMethod = "accessControl.openDoor",
                               .refusalError = VK_ERROR_FAILED}}),
        SWEPT(SetDoorWorkModeParam, {{.name = "VK_ControlDevice, VK_CONTROL_SET_DOOR_WORK_MODE",
                                      .teach = TeachDoors,
                                      .call = Control<SetDoorWorkModeParam>(
                                          VK_CONTROL_SET_DOOR_WORK_MODE,
                                          [](SetDoorWorkModeParam& p) { p.mode = VK_DOOR_MODE_SHUT_LOCK; }),
                                      .refusedMethod = "accessControl.setDoorWorkMode",
                                      .refusalError = VK_ERROR_FAILED}}),
        SWEPT(CaptureFingerprintParam,
              {{.name = "VK_ControlDevice, VK_CONTROL_CAPTURE_FINGERPRINT",
                .teach = TeachDoors,
                .call = Control<CaptureFingerprintParam>(VK_CONTROL_CAPTURE_FINGERPRINT,
                                                         [](CaptureFingerprintParam& p) {
                                                             p.channel = 2;
                                                             Text(p.readerId, "R1");
                                                         }),
                .required = EndOf(&CaptureFingerprintParam::channel),
                .requiredError = VK_ERROR_INVALID_PARAM,
                .refusedMethod = "accessControl.captureFingerprint",
                .refusalError = VK_ERROR_FAILED}}),

        // The speaker.
        SWEPT(SpeakerPlayParam,
              {{.name = "VK_ControlDevice, VK_CONTROL_START_SPEAKER",
                .teach = TeachSpeaker,
                .call = Control<SpeakerPlayParam>(VK_CONTROL_START_SPEAKER,
                                                  [](SpeakerPlayParam& p) { Text(p.path, "/a.wav"); }),
                .refusedMethod = "speak.startPlay",
                .refusalError = VK_ERROR_FAILED,
                .keepsObjectsOf = "speak"}}),
        WITHIN(SpeakerFileEntry, SpeakerFileList, "an entry of the list"),
        SWEPT(SpeakerFileList,
              {{.name = "VK_ControlDevice, VK_CONTROL_UPDATE_SPEAKER_FILES",
                .teach = TeachSpeaker,
                // As many files as a list holds, so that an entry that is not read shows.
                .call = Control<SpeakerFileList>(VK_CONTROL_UPDATE_SPEAKER_FILES,
                                                 [](SpeakerFileList& list) {
                                                     list.count = VK_MAX_SPEAKER_FILES;
                                                     for (int i = 0; i < VK_MAX_SPEAKER_FILES; ++i) {
                                                         const std::string path =
                                                             "/f" + std::to_string(i) + ".wav";
                                                         Text(list.entries[i].path, path.c_str());
                                                         list.entries[i].action = i % 3;
                                                         list.entries[i].save = i % 2;
                                                     }
                                                 }),
                .refusedMethod = "speak.updateFiles",
                .refusalError = VK_ERROR_FAILED}}),
        WITHIN(SpeakAudioProperty, SpeakCapsInfo, "an entry of the properties of a format"),
        WITHIN(SpeakAudioFormatCaps, SpeakCapsInfo, "an entry of the list of formats"),
        SWEPT(SpeakCapsInfo, {{.name = "VK_QuerySystemInfo, VK_SYSTEM_INFO_SPEAKER",
                               .teach = TeachSpeaker,
                               .call = SystemInfo<SpeakCapsInfo>(VK_SYSTEM_INFO_SPEAKER),
                               .lengthBound = true,
                               .refusedMethod = "speak.getCaps",
                               .refusalError = VK_ERROR_FAILED,
                               .expect =
                                   [](Case& c) {
                                       const auto& caps = c.Subject<SpeakCapsInfo>();
                                       EXPECT_EQ(caps.count, 2);
                                       EXPECT_EQ(caps.entries[0].entries[1].bitRate, 128);
                                       EXPECT_EQ(caps.entries[1].entries[0].sampleRate, 16000);
                                   }}}),

        // Cabin displays: not versioned, each read and written whole.
        SWEPT(CabinLedPlayParam, {{.name = "VK_ControlDevice, VK_CONTROL_CABIN_LED_PLAY",
                                   .teach = TeachCabin,
                                   .call = Control<CabinLedPlayParam>(
                                       VK_CONTROL_CABIN_LED_PLAY, [](CabinLedPlayParam& p) { p.action = 3; }),
                                   .refusedMethod = "CabinLed.playControl",
                                   .refusalError = VK_ERROR_FAILED}}),
        SWEPT(CabinLedContent, {{.name = "VK_ControlDevice, VK_CONTROL_MODIFY_CABIN_LED_CONTENT",
                                 .teach = TeachCabin,
                                 .call = Control<CabinLedContent>(VK_CONTROL_MODIFY_CABIN_LED_CONTENT,
                                                                  [](CabinLedContent& p) {
                                                                      p.command = 1;
                                                                      p.messageId = 2;
                                                                      p.effect = 3;
                                                                      p.speed = 4;
                                                                      p.duration = 5;
                                                                      Text(p.text, "Floor 3");
                                                                  }),
                                 .refusedMethod = "CabinLed.modifyContent",
                                 .refusalError = VK_ERROR_FAILED}}),
        WITHIN(CabinTimeSection, CabinTimeSchedule, "an entry of a schedule, which is read whole"),
        WITHIN(WeekTimeSection, CabinTimeSchedule, "the section of a schedule, under its other name"),
        SWEPT(CabinTimeSchedule, {{.name = "VK_ControlCabinLED, VK_CABIN_SET_TIME_SCHEDULE",
                                   .teach = TeachCabin,
                                   .call =
                                       [](Case& c) {
                                           auto* in = c.Struct<CabinTimeSchedule>([](CabinTimeSchedule& s) {
                                               s.index = 6;
                                               s.sections[0] = {1, 8, 0, 0, 12, 0, 0};
                                               s.sections[2] = {2, 13, 30, 0, 18, 0, 5};
                                           });
                                           return Bool(VK_ControlCabinLED(c.login, VK_CABIN_SET_TIME_SCHEDULE,
                                                                          in, nullptr, kWait));
                                       },
                                   .rules = {.whole = true}}}),
        SWEPT(CabinIndexParam, {{.name = "VK_ControlCabinLED, VK_CABIN_GET_TIME_SCHEDULE",
                                 .teach = TeachCabin,
                                 .call = Cabin<CabinIndexParam, CabinTimeScheduleResult>(
                                     VK_CABIN_GET_TIME_SCHEDULE, [](CabinIndexParam& p) { p.index = 6; }),
                                 .rules = {.whole = true}}}),
        SWEPT(CabinTimeScheduleResult,
              {{.name = "VK_ControlCabinLED, VK_CABIN_GET_TIME_SCHEDULE",
                .teach = TeachCabin,
                .call = Cabin<CabinIndexParam, CabinTimeScheduleResult>(
                    VK_CABIN_GET_TIME_SCHEDULE, [](CabinIndexParam& p) { p.index = 6; }),
                .rules = {.whole = true},
                .expect =
                    [](Case& c) {
                        EXPECT_EQ(c.Subject<CabinTimeScheduleResult>().sections[1].endSecond, 5);
                    }}}),
        SWEPT(CabinMsgIdParam, {{.name = "VK_ControlCabinLED, VK_CABIN_GET_CONTENT",
                                 .teach = TeachCabin,
                                 .call = Cabin<CabinMsgIdParam, CabinContentResult>(
                                     VK_CABIN_GET_CONTENT, [](CabinMsgIdParam& p) { p.messageId = 4; }),
                                 .rules = {.whole = true}}}),
        SWEPT(CabinContentResult,
              {{.name = "VK_ControlCabinLED, VK_CABIN_GET_CONTENT",
                .teach = TeachCabin,
                .call = Cabin<CabinMsgIdParam, CabinContentResult>(
                    VK_CABIN_GET_CONTENT, [](CabinMsgIdParam& p) { p.messageId = 4; }),
                .rules = {.whole = true},
                .expect = [](Case& c) { EXPECT_STREQ(c.Subject<CabinContentResult>().text, "Up"); }}}),
        SWEPT(CabinEncodingResult,
              {{.name = "VK_ControlCabinLED, VK_CABIN_GET_CHARACTER_ENCODING",
                .teach = TeachCabin,
                .call =
                    [](Case& c) {
                        return Bool(VK_ControlCabinLED(c.login, VK_CABIN_GET_CHARACTER_ENCODING, nullptr,
                                                       c.Struct<CabinEncodingResult>(), kWait));
                    },
                .rules = {.whole = true},
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<CabinEncodingResult>().encoding, 3); }}}),

        // Smart-lock offline authorisation.
        SWEPT(SmartLockAttachParam,
              {{.name = "VK_AttachSmartLockOfflineAuth, and a lock's report",
                .teach = TeachLocks,
                .call =
                    [](Case& c) {
                        {
                            std::scoped_lock lock(OfflineReports().mutex);
                            OfflineReports().last.reset();
                        }
                        auto* in = c.Struct<SmartLockAttachParam>([](SmartLockAttachParam& p) {
                            Text(p.uuid, "lock-a");
                            p.callback = OnOfflineAuth;
                        });
                        return Opened(
                            VK_AttachSmartLockOfflineAuth(c.login, in, c.Struct<SizeOnlyParam>(), kWait),
                            [&](VK_HANDLE attachment) {
                                const ReceivedRequest attach = c.device.Last("SmartLock.attach");
                                c.device.Push(CallbackPush("client.notifyOfflineAuth",
                                                           attach.params["proc"].asUInt(), kOfflineReport));
                                // A later request proves that the report has been dealt with.
                                const auto ack = VELKOR::MakeVersioned<SmartLockAckParam>();
                                VK_AckSmartLockOfflineAuth(c.login, &ack, nullptr, 0);
                                VK_DetachSmartLockOfflineAuth(attachment);
                            });
                    },
                .refusedMethod = "SmartLock.attach",
                .refusalError = VK_ERROR_FAILED,
                .expect =
                    [](Case&) {
                        std::scoped_lock lock(OfflineReports().mutex);
                        ASSERT_TRUE(OfflineReports().last.has_value());
                        const OfflineAuthInfo& report = *OfflineReports().last;
                        EXPECT_STREQ(report.credential.cardNo, "C0FFEE");
                        // The report is the library's, filled member by member: it names no version.
                        EXPECT_EQ(report.dwSize, 0U);
                        EXPECT_EQ(report.credential.dwSize, 0U);
                    }}}),
        UNSWEPT(OfflineAuthInfo,
                "the library's report to the host's callback, which sees it only while the callback runs; "
                "what the "
                "callback receives is checked with SmartLockAttachParam"),
        UNSWEPT(OfflineAuthCredential, "a member of OfflineAuthInfo, the library's report"),
        SWEPT(SmartLockAckParam, {{.name = "VK_AckSmartLockOfflineAuth",
                                   .teach = TeachLocks,
                                   .call =
                                       [](Case& c) {
                                           auto* in = c.Struct<SmartLockAckParam>([](SmartLockAckParam& p) {
                                               Text(p.uuid, "lock-a");
                                               Text(p.serialNumber, "LOCK-7");
                                               p.ack = 1;
                                           });
                                           return Bool(VK_AckSmartLockOfflineAuth(c.login, in, nullptr, 0));
                                       },
                                   .refusedMethod = "SmartLock.ackOfflineAuth",
                                   .refusalError = VK_ERROR_FAILED}}),

        // Smart-lock users, lifts and capsule cabins: read and written whole.
        WITHIN(SmartLockCard, SmartLockUser, "an entry of a user, which is read whole"),
        WITHIN(SmartLockPassword, SmartLockUser, "an entry of a user, which is read whole"),
        WITHIN(SmartLockFingerprint, SmartLockUser, "an entry of a user, which is read whole"),
        SWEPT(SmartLockUser, {{.name = "VK_UpdateSmartLockUser",
                               .teach = TeachLocks,
                               .call =
                                   [](Case& c) {
                                       auto* in = c.Struct<SmartLockUser>([](SmartLockUser& u) {
                                           Text(u.serialNumber, "LOCK-7");
                                           Text(u.holder, "H1");
                                           u.validFrom = {2024, 1, 2, 3, 4, 5};
                                           u.validTo = {2025, 1, 1, 0, 0, 0};
                                           u.cardCount = 1;
                                           Text(u.cards[0].cardNo, "C1");
                                           u.passwordCount = 1;
                                           Text(u.passwords[0].password, "9876");
                                           u.fingerprintCount = 1;
                                           u.fingerprints[0].data = "abc";
                                           u.fingerprints[0].dataLength = 3;
                                           u.taskId = 7;
                                       });
                                       return Bool(VK_UpdateSmartLockUser(c.login, in, nullptr, kWait));
                                   },
                               .rules = {.whole = true}}}),
        SWEPT(SmartLockUserRemove, {{.name = "VK_RemoveSmartLockUser",
                                     .teach = TeachLocks,
                                     .call =
                                         [](Case& c) {
                                             auto* in =
                                                 c.Struct<SmartLockUserRemove>([](SmartLockUserRemove& r) {
                                                     Text(r.serialNumber, "LOCK-7");
                                                     Text(r.holder, "H1");
                                                     r.type = 2;
                                                     r.index = 3;
                                                     r.taskId = 4;
                                                 });
                                             return Bool(VK_RemoveSmartLockUser(c.login, in, nullptr, kWait));
                                         },
                                     .rules = {.whole = true}}}),
        SWEPT(LiftCallParam, {{.name = "VK_CallLift",
                               .teach = TeachLocks,
                               .call =
                                   [](Case& c) {
                                       auto* in = c.Struct<LiftCallParam>([](LiftCallParam& p) {
                                           Text(p.floor, "3");
                                           Text(p.roomNo, "101");
                                           Text(p.userId, "u");
                                           Text(p.cardNo, "C9");
                                           p.source = 1;
                                       });
                                       return Bool(VK_CallLift(c.login, in, nullptr, kWait));
                                   },
                               .rules = {.whole = true}}}),
        SWEPT(LiftControlParam, {{.name = "VK_ControlLift",
                                  .teach = TeachLocks,
                                  .call =
                                      [](Case& c) {
                                          auto* in = c.Struct<LiftControlParam>([](LiftControlParam& p) {
                                              p.floorCount = 2;
                                              Text(p.floors[0], "3");
                                              Text(p.floors[1], "12");
                                              Text(p.roomNo, "101");
                                              p.source = 2;
                                          });
                                          return Bool(VK_ControlLift(c.login, in, nullptr, kWait));
                                      },
                                  .rules = {.whole = true}}}),
        SWEPT(ChannelParam,
              {{.name = "VK_GetCapsuleLockState",
                .teach = TeachLocks,
                .call =
                    [](Case& c) {
                        auto* in = c.Struct<ChannelParam>([](ChannelParam& p) { p.channel = 5; });
                        return Bool(VK_GetCapsuleLockState(c.login, in, c.Struct<CapsuleLockState>(), kWait));
                    },
                .rules = {.whole = true}}}),
        SWEPT(CapsuleLockState,
              {{.name = "VK_GetCapsuleLockState",
                .teach = TeachLocks,
                .call =
                    [](Case& c) {
                        auto* in = c.Struct<ChannelParam>([](ChannelParam& p) { p.channel = 5; });
                        return Bool(VK_GetCapsuleLockState(c.login, in, c.Struct<CapsuleLockState>(), kWait));
                    },
                .rules = {.whole = true},
                .expect =
                    [](Case& c) {
                        EXPECT_EQ(c.Subject<CapsuleLockState>().onlineStatus, VK_CAPSULE_OFFLINE);
                    }}}),
        SWEPT(CapsuleHumanNum,
              {{.name = "VK_GetCapsuleHumanNum",
                .teach = TeachLocks,
                .call =
                    [](Case& c) {
                        auto* in = c.Struct<ChannelParam>([](ChannelParam& p) { p.channel = 5; });
                        return Bool(VK_GetCapsuleHumanNum(c.login, in, c.Struct<CapsuleHumanNum>(), kWait));
                    },
                .rules = {.whole = true},
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<CapsuleHumanNum>().number, 3U); }}}),
    };
}

}  // namespace velkor_test::sweep
