// The structures of the configuration, capabilities by name and by input, authorities, files, the device's
// log, upgrades and wireless peripherals.
#include <filesystem>
#include <fstream>
#include <string>

#include <velkor/authorities.h>
#include <velkor/capabilities.h>
#include <velkor/config.h>
#include <velkor/files.h>
#include <velkor/logs.h>
#include <velkor/state.h>
#include <velkor/upgrade.h>
#include <velkor/wireless.h>

#include "exports/sweep/Rows.h"

namespace velkor_test::sweep {
namespace {

void TeachDevice(SimulatedDevice& device) {
    device.Answer("configManager.getMemberNames", R"({"names": ["General", "Encode"]})");
    device.Answer("configManager.getConfig", R"({"table": {"Name": "Gate"}})");
    device.Answer("configManager.setConfig", R"({"options": ["NeedReboot"]})");
    device.Answer("global.getCurrentTime", R"({"time": "2024-02-29 23:59:07"})");
    device.Answer("global.setCurrentTime");
    device.Answer("devVideoAnalyse.getCaps", R"({"caps": {"MaxRules": 8}})");
    device.Answer("LowRateWPANConfig.getconfig", R"({"table": [{"Mode": "Clean"}, {"Mode": "Normal"}]})");
    device.Answer("LowRateWPANConfig.setconfig", R"({"options": ["NeedReboot"]})");
    Json::Value caps;
    for (int i = 0; i < 3; ++i) {
        Json::Value row;
        row["MaxFpAmount"] = i + 1;
        row["MaxPwdAmount"] = 100 + i;
        row["MaxCardAmount"] = 200 + i;
        caps["ModuleCaps"]["SmartLocker"].append(row);
    }
    device.Answer("LowRateWPAN.getCaps", caps);
    device.Answer("userAuth.getClassify",
                  R"({"list": {"Monitor_03": "AuthPtzCtr", "PTZ_12": "AuthSysCfg"}})");
}

void TeachFiles(SimulatedDevice& device) {
    for (const char* method : {"FileManager.uploadFile", "FileManager.removeFiles"}) device.Answer(method);
    device.On("FileManager.downloadFile", Reply::Success(R"({"fileLength": 3})").WithBinary("abc"));
    device.Answer("FileManager.getFileNames",
                  R"({"fileInfo": [{"fileName": "a.wav"}, {"fileName": "b.wav"}, {"fileName": "c.wav"}]})");
    device.Answer("FileManager.getCaps", R"({"caps": {"MaxUploadFileSize": 5000000000}})");
}

void TeachLog(SimulatedDevice& device) {
    device.Answer("log.startFind", R"({"token": 77})");
    device.Answer("log.getCount", R"({"count": 12})");
    device.Answer("log.stopFind");
    device.Answer("log.doFind", R"({"items": [
        {"Time": "2022-07-13 08:09:10", "User": "admin", "Type": "Reboot", "Detail": {"Reason": "Power"}},
        {"Time": "2022-07-14 01:02:03", "User": "system", "Type": "Login"}]})");
    device.Answer("log.getCaps", R"({"caps": {"MaxSize": 1024, "SupportTimeFilter": true}})");
}

void TeachWireless(SimulatedDevice& device) {
    device.Answer("LowRateWPAN.getCodeIDNum", R"({"totalNum": 12})");
    device.Answer("LowRateWPAN.getCodeIDList", R"({"info": [
        {"ID": 1, "IDH": 2, "Type": "keyboard", "Name": "Hall", "User": "u1", "Enable": true, "SN": "S1",
         "Channel": 3, "Mode": "Normal", "SenseMethod": "GasSensor", "TaskID": 9, "RoomNo": "101", "MaxFp": 5,
         "MaxCard": 6, "MaxPwd": 7},
        {"ID": 7, "Type": "SmartLock", "Name": "Door", "SN": "S2"}]})");
    device.Answer("LowRateWPAN.getWirelessDevSignal",
                  R"({"info": [{"SN": "A", "Signal": -40}, {"SN": "B", "Signal": -70}]})");
    device.Answer("LowRateWPAN.attach", R"({"SID": 55})");
    device.Answer("LowRateWPAN.detach");
}

Call QueryConfig() {
    return [](Case& c) {
        auto* in = c.Struct<QueryConfigParam>([](QueryConfigParam& p) {
            p.name = "General";
            p.channel = VK_CONFIG_NO_CHANNEL;
        });
        char* buffer = c.Buffer(256);
        auto* out = c.Struct<QueryConfigResult>([&](QueryConfigResult& p) {
            p.buffer = buffer;
            p.bufferSize = 256;
        });
        return Bool(VK_QueryConfig(c.login, in, out, kWait));
    };
}

Call SetupConfig() {
    return [](Case& c) {
        auto* in = c.Struct<SetupConfigParam>([](SetupConfigParam& p) {
            p.name = "General";
            p.channel = 1;
            p.table = R"({"Name": "Gate"})";
        });
        return Bool(VK_SetupConfig(c.login, in, c.Struct<SetupConfigResult>(), kWait));
    };
}

Call GetTime() {
    return [](Case& c) {
        return Bool(VK_GetDeviceTime(c.login, c.Struct<SizeOnlyParam>(), c.Struct<DeviceTimeParam>(), kWait));
    };
}

Call SetTime() {
    return [](Case& c) {
        auto* in = c.Struct<DeviceTimeParam>(
            [](DeviceTimeParam& p) { p.time = {sizeof(NetTime), 2024, 2, 29, 23, 59, 7, 0}; });
        return Bool(VK_SetDeviceTime(c.login, in, c.Struct<SizeOnlyParam>(), kWait));
    };
}

Call QueryWpanConfig() {
    return [](Case& c) {
        auto* items = c.Array<WpanConfigItem>(2);
        return Bool(VK_QueryWPANConfig(c.login, VK_WPAN_CONFIG_ACCESS_WORK_MODE, "SN1", items,
                                       c.LengthOf(items), kWait, nullptr));
    };
}

Call SetupWpanConfig() {
    return [](Case& c) {
        auto* items = c.Array<WpanConfigItem>(
            2, [](WpanConfigItem& item, int i) { item.accessWorkMode = VK_ACCESS_WORK_MODE_NORMAL + i; });
        auto* flags = c.Bytes<ConfigOptionFlags>(1);
        return Bool(VK_SetupWPANConfig(c.login, VK_WPAN_CONFIG_ACCESS_WORK_MODE, "SN1", items,
                                       c.LengthOf(items), kWait, flags, nullptr));
    };
}

Call CapsByName() {
    return [](Case& c) {
        char* buffer = c.Buffer(256);
        auto* param = c.Struct<NewSystemInfoParam>([&](NewSystemInfoParam& p) {
            p.method = "devVideoAnalyse.getCaps";
            p.channel = 1;
            p.buffer = buffer;
            p.bufferLength = 256;
            p.waitMs = kWait;
        });
        return Bool(VK_QueryNewSystemInfo(c.login, param));
    };
}

Call WpanCaps() {
    return [](Case& c) {
        auto* query = c.Struct<WpanCapsQuery>([](WpanCapsQuery& q) {
            Text(q.moduleSerialNumbers[0], "L0");
            Text(q.moduleSerialNumbers[2], "L2");
            Text(q.moduleSerialNumbers[15], "L15");
        });
        auto* result = c.Struct<WpanCapsResult>();
        auto* param = c.Struct<DevCapsParam>([&](DevCapsParam& p) {
            p.type = VK_DEV_CAPS_WPAN;
            p.input = query;
            p.output = result;
            p.waitMs = kWait;
        });
        return Bool(VK_GetDevCaps(c.login, param));
    };
}

Call Upload() {
    return [](Case& c) {
        static const std::string data = "some bytes";
        auto* in = c.Struct<UploadFileParam>([](UploadFileParam& p) {
            Text(p.fileName, "/audio/a.wav");
            p.dataLength = static_cast<int32_t>(data.size());
            p.data = data.data();
        });
        return Opened(VK_StartUpLoadFile(c.login, in, nullptr, kWait),
                      [](VK_HANDLE transfer) { VK_StopUpLoadFile(transfer, nullptr); });
    };
}

void OnDownloaded(VK_HANDLE, const void*, int32_t, int32_t, void*) {}

Call Download() {
    return [](Case& c) {
        auto* in = c.Struct<DownloadFileParam>([](DownloadFileParam& p) {
            Text(p.fileName, "/audio/a.wav");
            p.data = OnDownloaded;
        });
        return Opened(VK_StartDownLoadFile(c.login, in, nullptr, kWait),
                      [](VK_HANDLE transfer) { VK_StopDownLoadFile(transfer, nullptr); });
    };
}

Call FileList() {
    return [](Case& c) {
        auto* in = c.Struct<FileDirectoryParam>([](FileDirectoryParam& p) { Text(p.directory, "/audio"); });
        auto* entries = c.Array<RemoteFileInfo>(4);
        auto* out = c.Struct<FileListResult>([&](FileListResult& p) {
            p.entries = entries;
            p.capacity = 4;
        });
        return Bool(VK_GetFileList(c.login, in, out, kWait));
    };
}

Call RemoveFiles() {
    return [](Case& c) {
        static const char* const names[] = {"/audio/a.wav", "/audio/b.wav"};
        auto* in = c.Struct<RemoveFilesParam>([](RemoveFilesParam& p) {
            p.names = names;
            p.count = 2;
        });
        return Bool(VK_RemoveRemoteFiles(c.login, in, c.Struct<SizeOnlyParam>(), kWait));
    };
}

// A search of the device's log that reads one page and ends.
Call LogPage() {
    return [](Case& c) {
        auto* condition = c.Struct<LogQueryCondition>([](LogQueryCondition& q) {
            q.startTime = {sizeof(NetTime), 2022, 7, 3, 9, 5, 0, 0};
            q.endTime = {sizeof(NetTime), 2022, 7, 13, 23, 59, 59, 0};
            Text(q.type, "Alarm");
            q.startNo = 3;
        });
        const VK_HANDLE query = VK_QueryLog(c.login, condition, 0, kWait);
        if (!query) return Opened(nullptr, {});
        auto* in = c.Struct<NextLogParam>([](NextLogParam& p) { p.count = 3; });
        auto* items = c.Array<LogItem>(3);
        auto* out = c.Struct<NextLogResult>([&](NextLogResult& p) {
            p.capacity = 3;
            p.items = items;
        });
        const Outcome outcome = Bool(VK_GetNextLog(query, in, out, kWait));
        VK_StopQueryLog(query);
        return outcome;
    };
}

Call LogCount() {
    return [](Case& c) {
        auto* condition = c.Struct<LogQueryCondition>([](LogQueryCondition& q) { Text(q.type, "All"); });
        const VK_HANDLE query = VK_QueryLog(c.login, condition, 0, kWait);
        if (!query) return Opened(nullptr, {});
        const Outcome outcome = Bool(VK_QueryLogCount(query, nullptr, c.Struct<LogCountResult>(), kWait));
        VK_StopQueryLog(query);
        return outcome;
    };
}

Call StartUpgrade() {
    return [](Case& c) {
        static const std::string path = [] {
            const auto file =
                std::filesystem::temp_directory_path() / ("sweep-image-" + std::to_string(::getpid()));
            std::ofstream(file, std::ios::binary) << std::string(100, 'I');
            return file.string();
        }();
        auto* in = c.Struct<UpgradeStartParam>([](UpgradeStartParam& p) { p.filePath = path.c_str(); });
        return Opened(VK_StartUpgrade(c.login, in, nullptr, kWait),
                      [](VK_HANDLE upgrade) { VK_StopUpgrade(upgrade); });
    };
}

template <class Entry>
Call WpanList(int32_t type) {
    return [=](Case& c) {
        auto* entries = c.Array<Entry>(3);
        return State<WPANListParam>(type, [&](WPANListParam& p) {
            p.startIndex = 1;
            p.maxCount = 3;
            p.entries = entries;
        })(c);
    };
}

Call WpanAttach() {
    return [](Case& c) {
        auto* in = c.Struct<WpanAttachParam>();
        return Opened(VK_AttachLowRateWPAN(c.login, in, c.Struct<SizeOnlyParam>(), kWait),
                      [](VK_HANDLE attachment) { VK_DetachLowRateWPAN(attachment); });
    };
}

}  // namespace

std::vector<Row> OtherRows() {
    return {
        // Configuration.
        SWEPT(QueryConfigParam, {{.name = "VK_QueryConfig", .teach = TeachDevice, .call = QueryConfig()}}),
        SWEPT(QueryConfigResult,
              {{.name = "VK_QueryConfig",
                .teach = TeachDevice,
                .call = QueryConfig(),
                .refusedMethod = "configManager.getConfig",
                .refusalError = VK_ERROR_BAD_REPLY,
                .expect = [](Case& c) { EXPECT_GT(c.Subject<QueryConfigResult>().returnedLength, 0); }}}),
        SWEPT(SetupConfigParam, {{.name = "VK_SetupConfig", .teach = TeachDevice, .call = SetupConfig()}}),
        SWEPT(SetupConfigResult, {{.name = "VK_SetupConfig",
                                   .teach = TeachDevice,
                                   .call = SetupConfig(),
                                   .refusedMethod = "configManager.setConfig",
                                   .refusalError = VK_ERROR_FAILED,
                                   .expect =
                                       [](Case& c) {
                                           EXPECT_EQ(c.Subject<SetupConfigResult>().optionFlags,
                                                     VK_CONFIG_NEED_REBOOT);
                                       }}}),
        SWEPT(DeviceTimeParam,
              {{.name = "VK_GetDeviceTime",
                .teach = TeachDevice,
                .call = GetTime(),
                .refusedMethod = "global.getCurrentTime",
                .refusalError = VK_ERROR_FAILED,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<DeviceTimeParam>().time.second, 7); }},
               {.name = "VK_SetDeviceTime",
                .teach = TeachDevice,
                .call = SetTime(),
                .refusedMethod = "global.setCurrentTime",
                .refusalError = VK_ERROR_FAILED}}),
        SWEPT(WpanConfigItem, {{.name = "VK_QueryWPANConfig",
                                .teach = TeachDevice,
                                .call = QueryWpanConfig(),
                                .lengthBound = true,
                                .expect =
                                    [](Case& c) {
                                        EXPECT_EQ((&c.Subject<WpanConfigItem>())[1].accessWorkMode,
                                                  VK_ACCESS_WORK_MODE_NORMAL);
                                    }},
                               {.name = "VK_SetupWPANConfig",
                                .teach = TeachDevice,
                                .call = SetupWpanConfig(),
                                .lengthBound = true,
                                .refusedMethod = "LowRateWPANConfig.setconfig",
                                .refusalError = VK_ERROR_BAD_REPLY}}),

        // Capabilities.
        SWEPT(NewSystemInfoParam,
              {{.name = "VK_QueryNewSystemInfo", .teach = TeachDevice, .call = CapsByName()}}),
        SWEPT(DevCapsParam,
              {{.name = "VK_GetDevCaps, VK_DEV_CAPS_WPAN", .teach = TeachDevice, .call = WpanCaps()}}),
        SWEPT(WpanCapsQuery, {{.name = "VK_GetDevCaps, VK_DEV_CAPS_WPAN",
                               .teach = TeachDevice,
                               .call = WpanCaps(),
                               .rules = {.whole = true}}}),
        WITHIN(WpanModuleCaps, WpanCapsResult, "a row of the capabilities, each copied whole"),
        SWEPT(WpanCapsResult,
              {{.name = "VK_GetDevCaps, VK_DEV_CAPS_WPAN",
                .teach = TeachDevice,
                .call = WpanCaps(),
                .rules = {.rowMembers = {{OffsetOf(&WpanCapsResult::modules), sizeof(WpanModuleCaps)}}},
                .refusedMethod = "LowRateWPAN.getCaps",
                .refusalError = VK_ERROR_FAILED,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<WpanCapsResult>().modules[2].maxCards, 202); }}}),
        WITHIN(AuthClassifyItem, AuthClassifyList, "an entry of the list, which is written whole"),
        SWEPT(AuthClassifyList,
              {{.name = "VK_GetAuthClassifyList",
                .teach = TeachDevice,
                .call =
                    [](Case& c) {
                        return Bool(
                            VK_GetAuthClassifyList(c.login, nullptr, c.Struct<AuthClassifyList>(), kWait));
                    },
                .rules = {.whole = true},
                .refusedMethod = "userAuth.getClassify",
                .refusalError = VK_ERROR_BAD_REPLY,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<AuthClassifyList>().count, 2); }}}),

        // Files.
        SWEPT(UploadFileParam, {{.name = "VK_StartUpLoadFile",
                                 .teach = TeachFiles,
                                 .call = Upload(),
                                 .refusedMethod = "FileManager.uploadFile",
                                 .refusalError = VK_ERROR_FAILED}}),
        SWEPT(DownloadFileParam, {{.name = "VK_StartDownLoadFile", .teach = TeachFiles, .call = Download()}}),
        SWEPT(FileDirectoryParam, {{.name = "VK_GetFileList", .teach = TeachFiles, .call = FileList()}}),
        SWEPT(RemoteFileInfo,
              {{.name = "VK_GetFileList",
                .teach = TeachFiles,
                .call = FileList(),
                .fixedStride = true,
                .expect = [](Case& c) { EXPECT_STREQ((&c.Subject<RemoteFileInfo>())[2].name, "c.wav"); }}}),
        SWEPT(FileListResult, {{.name = "VK_GetFileList",
                                .teach = TeachFiles,
                                .call = FileList(),
                                .refusedMethod = "FileManager.getFileNames",
                                .refusalError = VK_ERROR_FAILED,
                                .expect = [](Case& c) { EXPECT_EQ(c.Subject<FileListResult>().count, 3); }}}),
        SWEPT(RemoveFilesParam, {{.name = "VK_RemoveRemoteFiles",
                                  .teach = TeachFiles,
                                  .call = RemoveFiles(),
                                  .refusedMethod = "FileManager.removeFiles",
                                  .refusalError = VK_ERROR_FAILED}}),
        SWEPT(FileManagerCaps, {{.name = "VK_QuerySystemInfo, VK_SYSTEM_INFO_FILE_MANAGER",
                                 .teach = TeachFiles,
                                 .call = SystemInfo<FileManagerCaps>(VK_SYSTEM_INFO_FILE_MANAGER),
                                 .lengthBound = true,
                                 .refusedMethod = "FileManager.getCaps",
                                 .refusalError = VK_ERROR_FAILED,
                                 .expect =
                                     [](Case& c) {
                                         EXPECT_EQ(c.Subject<FileManagerCaps>().maxUploadFileSize,
                                                   5'000'000'000);
                                     }}}),

        // The device's log.
        SWEPT(LogQueryCondition, {{.name = "VK_QueryLog",
                                   .teach = TeachLog,
                                   .call = LogPage(),
                                   .rules = {.wholeMembers = {OffsetOf(&LogQueryCondition::startTime),
                                                              OffsetOf(&LogQueryCondition::endTime)}},
                                   .refusedMethod = "log.startFind",
                                   .refusalError = VK_ERROR_FAILED}}),
        SWEPT(NextLogParam, {{.name = "VK_GetNextLog", .teach = TeachLog, .call = LogPage()}}),
        SWEPT(NextLogResult,
              {{.name = "VK_GetNextLog",
                .teach = TeachLog,
                .call = LogPage(),
                .refusedMethod = "log.doFind",
                .refusalError = VK_ERROR_FAILED,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<NextLogResult>().returned, 2); }}}),
        WITHIN(LogDetailText, LogItem, "the detail of a record of the device's log"),
        SWEPT(LogItem, {{.name = "VK_GetNextLog",
                         .teach = TeachLog,
                         .call = LogPage(),
                         .expect = [](Case& c) { EXPECT_STREQ((&c.Subject<LogItem>())[1].type, "Login"); }}}),
        SWEPT(LogCountResult,
              {{.name = "VK_QueryLogCount",
                .teach = TeachLog,
                .call = LogCount(),
                .refusedMethod = "log.getCount",
                .refusalError = VK_ERROR_FAILED,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<LogCountResult>().count, 12); }}}),
        SWEPT(LogCaps, {{.name = "VK_QuerySystemInfo, VK_SYSTEM_INFO_LOG",
                         .teach = TeachLog,
                         .call = SystemInfo<LogCaps>(VK_SYSTEM_INFO_LOG),
                         .lengthBound = true,
                         .refusedMethod = "log.getCaps",
                         .refusalError = VK_ERROR_FAILED,
                         .expect = [](Case& c) { EXPECT_EQ(c.Subject<LogCaps>().maxSize, 1024); }}}),

        // Upgrades.
        SWEPT(
            UpgradeStartParam,
            {{.name = "VK_StartUpgrade",
              .teach = Answer({{"upgrader.prepare", {}}, {"upgrader.cancel", {}}, {"upgrader.getState", {}}}),
              .call = StartUpgrade(),
              .refusedMethod = "upgrader.prepare",
              .refusalError = VK_ERROR_FAILED}}),
        UNSWEPT(UpgradeProgress,
                "the library's report to the host's callback, valid while it runs; no host version reaches "
                "the library"),

        // Wireless peripherals.
        SWEPT(WpanCodeIdCount,
              {{.name = "VK_QueryState, VK_STATE_WPAN_DEVICE_COUNT",
                .teach = TeachWireless,
                .call = State<WpanCodeIdCount>(VK_STATE_WPAN_DEVICE_COUNT),
                .lengthBound = true,
                .refusedMethod = "LowRateWPAN.getCodeIDNum",
                .refusalError = VK_ERROR_FAILED,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<WpanCodeIdCount>().totalNumber, 12U); }}}),
        SWEPT(WPANListParam,
              {{.name = "VK_QueryState, VK_STATE_WPAN_DEVICES",
                .teach = TeachWireless,
                .call = WpanList<WpanDevice>(VK_STATE_WPAN_DEVICES),
                .lengthBound = true,
                .refusedMethod = "LowRateWPAN.getCodeIDList",
                .refusalError = VK_ERROR_FAILED,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<WPANListParam>().returnedCount, 2); }},
               {.name = "VK_QueryState, VK_STATE_WPAN_SIGNALS",
                .teach = TeachWireless,
                .call = WpanList<WpanSignal>(VK_STATE_WPAN_SIGNALS),
                .lengthBound = true}}),
        SWEPT(WpanDevice,
              {{.name = "VK_QueryState, VK_STATE_WPAN_DEVICES",
                .teach = TeachWireless,
                .call = WpanList<WpanDevice>(VK_STATE_WPAN_DEVICES),
                .expect = [](Case& c) { EXPECT_EQ((&c.Subject<WpanDevice>())[0].maxPasswords, 7); }}}),
        SWEPT(WpanSignal,
              {{.name = "VK_QueryState, VK_STATE_WPAN_SIGNALS",
                .teach = TeachWireless,
                .call = WpanList<WpanSignal>(VK_STATE_WPAN_SIGNALS),
                .refusedMethod = "LowRateWPAN.getWirelessDevSignal",
                .refusalError = VK_ERROR_FAILED,
                .expect = [](Case& c) { EXPECT_EQ((&c.Subject<WpanSignal>())[1].signal, -70); }}}),
        SWEPT(WpanAttachParam, {{.name = "VK_AttachLowRateWPAN",
                                 .teach = TeachWireless,
                                 .call = WpanAttach(),
                                 .refusedMethod = "LowRateWPAN.attach",
                                 .refusalError = VK_ERROR_FAILED}}),
    };
}

}  // namespace velkor_test::sweep
