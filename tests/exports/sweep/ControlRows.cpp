// The structures of VK_ControlDevice and of the commands beside it.
#include <velkor/access.h>
#include <velkor/alarm.h>
#include <velkor/config.h>
#include <velkor/control.h>
#include <velkor/talk.h>
#include <velkor/wireless.h>

#include "exports/sweep/Rows.h"

namespace velkor_test::sweep {
namespace {

void TeachCommands(SimulatedDevice& device) {
    for (const char* method :
         {"magicBox.reboot", "configManager.restore", "configManager.deleteFile", "speak.startPlay",
          "eventManager.confirmEvent", "eventManager.confirmEventByPassword", "eventManager.notify",
          "VideoOutput.deliveryFile", "RemoteUpgrader.selectLock", "accessControlManager.setQRCodeDecodeInfo",
          "accessControlManager.setSafeLevel", "VideoTalkPeer.refuse", "VideoTalkPeer.remoteTalkControl",
          "LowRateWPAN.add", "LowRateWPAN.modify", "LowRateWPAN.remove", "LowRateWPAN.removeAll",
          "alarm.setArmMode"}) {
        device.Answer(method);
    }
    device.Answer("VideoTalkPeer.factory.instance");
    device.Answer("RecordUpdater.insert", R"({"recno": 42})");
    // What stood in the way of arming, and why the speaker did not play.
    device.On("alarm.setArmMode", Reply::Refusal(kDeviceInvalidRequest,
                                                 R"({"detail": {"AlarmSource": [3, 5], "AlarmLink": [7]}})"));
    device.On("speak.startPlay", Reply::Refusal(kDeviceInvalidRequest, R"({"Status": "Busy"})"));
}

void APeripheral(WpanDevice& device) {
    device.id = uint64_t{5} << 32 | 3;
    device.type = VK_WPAN_KEYBOARD;
    Text(device.user, "u7");
    device.enable = VK_TRUE;
    Text(device.name, "Hall");
    device.channel = 6;
    device.mode = VK_WPAN_MODE_POLLING;
    device.senseMethod = VK_WPAN_SENSE_CURTAIN;
    Text(device.serialNumber, "SN1");
    device.taskId = 4000000000U;
    Text(device.roomNumber, "101");
}

void ADelivery(DeliveryFileParam& delivery) {
    delivery.port = 1;
    delivery.mode = VK_DELIVERY_REPEAT;
    delivery.start = {2024, 1, 2, 3, 4, 5};
    delivery.end = {2024, 12, 31, 23, 59, 59};
    delivery.count = 2;
    delivery.entries[0].fileType = VK_DELIVERY_IMAGE;
    Text(delivery.entries[0].url, "http://127.0.0.1/a.png");
    delivery.entries[0].sustain = 10;
    delivery.entries[1].fileType = VK_DELIVERY_VIDEO;
    Text(delivery.entries[1].url, "http://127.0.0.1/b.mp4");
}

// VK_ControlDevice whose result receives something: the detail of an arming that failed.
Call ArmingResult() {
    return [](Case& c) {
        auto* arm = c.Struct<ArmModeExRequest>([](ArmModeExRequest& p) {
            p.mode = VK_ARM_ARM;
            p.password = "1234";
            p.profile = VK_ARM_PROFILE_WHOLE;
        });
        auto* in = c.Struct<ControlDeviceParam>([&](ControlDeviceParam& p) {
            p.type = VK_CONTROL_SET_ARM_MODE_EX;
            p.data = arm;
        });
        const Outcome outcome = Bool(VK_ControlDevice(c.login, in, c.Struct<ControlDeviceResult>(), kWait));
        // The arming fails, but it is the detail that counts.
        return Outcome{.ok = outcome.error == VK_ERROR_FAILED, .error = outcome.error, .value = 0};
    };
}

}  // namespace

std::vector<Row> ControlRows() {
    return {
        SWEPT(ControlDeviceParam,
              {{.name = "VK_ControlDevice, VK_CONTROL_RESTORE_CONFIG",
                .teach = TeachCommands,
                .call =
                    [](Case& c) {
                        auto* names =
                            c.Struct<RestoreConfigParam>([](RestoreConfigParam& p) { p.names = "Network"; });
                        auto* in = c.Struct<ControlDeviceParam>([&](ControlDeviceParam& p) {
                            p.type = VK_CONTROL_RESTORE_CONFIG;
                            p.data = names;
                        });
                        return Bool(VK_ControlDevice(c.login, in, c.Struct<ControlDeviceResult>(), kWait));
                    },
                // No type must not pass for a reboot.
                .required = EndOf(&ControlDeviceParam::type),
                .requiredError = VK_ERROR_INVALID_PARAM}}),
        SWEPT(ControlDeviceResult,
              {{.name = "VK_ControlDevice, VK_CONTROL_SET_ARM_MODE_EX",
                .teach = TeachCommands,
                .call = ArmingResult(),
                .rules = {.unsizedMembers = {OffsetOf(&ControlDeviceResult::armModeDetail)}},
                .expect =
                    [](Case& c) {
                        EXPECT_EQ(c.Subject<ControlDeviceResult>().armModeDetail.alarmLinks[0], 7);
                    }},
               {.name = "VK_ControlDevice, VK_CONTROL_START_SPEAKER",
                .teach = TeachCommands,
                .call =
                    [](Case& c) {
                        auto* play =
                            c.Struct<SpeakerPlayParam>([](SpeakerPlayParam& p) { Text(p.path, "/a.wav"); });
                        auto* in = c.Struct<ControlDeviceParam>([&](ControlDeviceParam& p) {
                            p.type = VK_CONTROL_START_SPEAKER;
                            p.data = play;
                        });
                        const Outcome outcome =
                            Bool(VK_ControlDevice(c.login, in, c.Struct<ControlDeviceResult>(), kWait));
                        return Outcome{.ok = !outcome.ok, .error = outcome.error, .value = 0};
                    },
                .expect = [](Case& c) { EXPECT_STREQ(c.Subject<ControlDeviceResult>().statusText, "Busy"); },
                .keepsObjectsOf = "speak"},
               {.name = "VK_ControlDevice, VK_CONTROL_INSERT_RECORD",
                .teach = TeachCommands,
                .call =
                    [](Case& c) {
                        auto* holiday =
                            c.Struct<RecordHoliday>([](RecordHoliday& h) { Text(h.holidayNumber, "H1"); });
                        auto* record = c.Struct<RecordOperateParam>([&](RecordOperateParam& p) {
                            p.recordType = VK_RECORD_HOLIDAY;
                            p.record = holiday;
                            p.recordLength = sizeof *holiday;
                        });
                        auto* in = c.Struct<ControlDeviceParam>([&](ControlDeviceParam& p) {
                            p.type = VK_CONTROL_INSERT_RECORD;
                            p.data = record;
                        });
                        return Bool(VK_ControlDevice(c.login, in, c.Struct<ControlDeviceResult>(), kWait));
                    },
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<ControlDeviceResult>().recordNumber, 42); }}}),
        SWEPT(RestoreConfigParam,
              {{.name = "VK_ControlDevice, VK_CONTROL_RESTORE_CONFIG",
                .teach = TeachCommands,
                .call = Control<RestoreConfigParam>(
                    VK_CONTROL_RESTORE_CONFIG, [](RestoreConfigParam& p) { p.names = "Network&&Encode"; }),
                .refusedMethod = "configManager.restore",
                .refusalError = VK_ERROR_FAILED}}),
        SWEPT(EventConfirmParam, {{.name = "VK_ControlDevice, VK_CONTROL_CONFIRM_EVENT",
                                   .teach = TeachCommands,
                                   .call = Control<EventConfirmParam>(VK_CONTROL_CONFIRM_EVENT,
                                                                      [](EventConfirmParam& p) {
                                                                          p.index = 1;
                                                                          p.password = "secret";
                                                                          p.code = "AlarmLocal";
                                                                      }),
                                   .refusedMethod = "eventManager.confirmEventByPassword",
                                   .refusalError = VK_ERROR_FAILED}}),
        SWEPT(NotifyToDevParam, {{.name = "VK_SendNotifyToDev",
                                  .teach = TeachCommands,
                                  .call =
                                      [](Case& c) {
                                          auto* in = c.Struct<NotifyToDevParam>(
                                              [](NotifyToDevParam& p) { p.patrolStatus = VK_PATROL_END; });
                                          return Bool(VK_SendNotifyToDev(c.login, VK_NOTIFY_PATROL_STATUS, in,
                                                                         c.Struct<SizeOnlyParam>(), kWait));
                                      }}}),
        SWEPT(SizeOnlyParam, {{.name = "VK_ControlDevice, VK_CONTROL_REMOVE_ALL_WPAN_DEVICES",
                               .teach = TeachCommands,
                               .call = Control<SizeOnlyParam>(VK_CONTROL_REMOVE_ALL_WPAN_DEVICES),
                               .refusedMethod = "LowRateWPAN.removeAll",
                               .refusalError = VK_ERROR_FAILED}}),
        SWEPT(TalkRefuseParam, {{.name = "VK_ControlDevice, VK_CONTROL_REFUSE_CALL",
                                 .teach = TeachCommands,
                                 .call = Control<TalkRefuseParam>(VK_CONTROL_REFUSE_CALL,
                                                                  [](TalkRefuseParam& p) { p.channel = 2; }),
                                 .refusedMethod = "VideoTalkPeer.refuse",
                                 .refusalError = VK_ERROR_FAILED}}),
        SWEPT(TalkControlParam, {{.name = "VK_ControlDevice, VK_CONTROL_REMOTE_TALK",
                                  .teach = TeachCommands,
                                  .call = Control<TalkControlParam>(
                                      VK_CONTROL_REMOTE_TALK, [](TalkControlParam& p) { p.action = 1; }),
                                  .refusedMethod = "VideoTalkPeer.remoteTalkControl",
                                  .refusalError = VK_ERROR_BAD_REPLY}}),
        SWEPT(SafeLevelParam, {{.name = "VK_ControlDevice, VK_CONTROL_SET_SAFETY_LEVEL",
                                .teach = TeachCommands,
                                .call = Control<SafeLevelParam>(VK_CONTROL_SET_SAFETY_LEVEL,
                                                                [](SafeLevelParam& p) { p.level = 7; })}}),
        WITHIN(DeliveryFileEntry, DeliveryFileParam, "an entry of a play list, which is read whole"),
        WITHIN(DateTimeFields, DeliveryFileParam,
               "a time of the play list and of lock users, both read whole"),
        SWEPT(DeliveryFileParam, {{.name = "VK_ControlDevice, VK_CONTROL_DELIVER_FILES",
                                   .teach = TeachCommands,
                                   .call = Control<DeliveryFileParam>(VK_CONTROL_DELIVER_FILES, ADelivery),
                                   .rules = {.whole = true}}}),
        SWEPT(LockSelectParam, {{.name = "VK_SelectLockToUpdate",
                                 .teach = TeachCommands,
                                 .call =
                                     [](Case& c) {
                                         auto* in = c.Struct<LockSelectParam>([](LockSelectParam& p) {
                                             p.count = 2;
                                             p.channels[0] = 1;
                                             p.channels[1] = 4;
                                         });
                                         return Bool(VK_SelectLockToUpdate(c.login, in, nullptr, kWait));
                                     },
                                 .rules = {.whole = true},
                                 .refusedMethod = "RemoteUpgrader.selectLock",
                                 .refusalError = VK_ERROR_BAD_REPLY}}),
        SWEPT(QRCodeDecodeInfo, {{.name = "VK_SetQRCodeDecodeInfo",
                                  .teach = TeachCommands,
                                  .call =
                                      [](Case& c) {
                                          auto* in = c.Struct<QRCodeDecodeInfo>([](QRCodeDecodeInfo& p) {
                                              p.cipher = VK_QR_CIPHER_AES_256;
                                              Text(p.key, "0123456789abcdef");
                                          });
                                          return Bool(VK_SetQRCodeDecodeInfo(c.login, in, nullptr, kWait));
                                      },
                                  .rules = {.whole = true},
                                  .refusedMethod = "accessControlManager.setQRCodeDecodeInfo",
                                  .refusalError = VK_ERROR_BAD_REPLY}}),

        // Wireless peripherals.
        SWEPT(WpanDeviceParam,
              {{.name = "VK_ControlDevice, VK_CONTROL_ADD_WPAN_DEVICE",
                .teach = TeachCommands,
                .call = Control<WpanDeviceParam>(VK_CONTROL_ADD_WPAN_DEVICE,
                                                 [](WpanDeviceParam& p) { APeripheral(p.device); }),
                .refusedMethod = "LowRateWPAN.add",
                .refusalError = VK_ERROR_FAILED},
               {.name = "VK_ControlDevice, VK_CONTROL_MODIFY_WPAN_DEVICE",
                .teach = TeachCommands,
                .call = Control<WpanDeviceParam>(VK_CONTROL_MODIFY_WPAN_DEVICE,
                                                 [](WpanDeviceParam& p) { APeripheral(p.device); }),
                .refusedMethod = "LowRateWPAN.modify",
                .refusalError = VK_ERROR_FAILED}}),
        SWEPT(WpanRemoveParam, {{.name = "VK_ControlDevice, VK_CONTROL_REMOVE_WPAN_DEVICE",
                                 .teach = TeachCommands,
                                 .call = Control<WpanRemoveParam>(VK_CONTROL_REMOVE_WPAN_DEVICE,
                                                                  [](WpanRemoveParam& p) {
                                                                      p.id = 9;
                                                                      Text(p.serialNumber, "SN9");
                                                                  }),
                                 .refusedMethod = "LowRateWPAN.remove",
                                 .refusalError = VK_ERROR_FAILED}}),
    };
}

}  // namespace velkor_test::sweep
