// The structures of VK_QueryState that the configuration module fills.
#include <velkor/state.h>

#include "exports/sweep/Rows.h"

namespace velkor_test::sweep {
namespace {

// The replies that together make up one DeviceVersionInfo. The values differ from one another, and
// so do the month and the day of the build date (05 and 06), so a value that lands in the wrong
// member can be told apart. The API version is an array of numbers, where the other versions are
// text.
const Answers kVersionAnswers = {
    {"magicBox.getSerialNo", R"({"sn": "SN0001"})"},
    {"system.getAPIVersion", R"({"version": [4, 2, 3]})"},
    {"magicBox.getSoftwareVersion",
     R"({"version": {"Version": "4.0.1", "WebVersion": "3.2", "BuildDate": "2024-05-06"}})"},
    {"magicBox.getHardwareVersion", R"({"version": "1.00"})"},
};

// Each list fills more than one entry, so that an entry that lands in the wrong place shows.
const Answers kListAnswers = {
    {"devAudioEncode.getFormatCaps",
     R"({"formats": [{"Compression": "G.711Mu", "Frequency": 8000, "Depth": 16, "PacketPeriod": 20},
                     {"Compression": "AAC", "Frequency": 16000, "Depth": 8, "PacketPeriod": 40}]})"},
    {"netApp.getRemoteDeviceStatus",
     R"({"status": [{"Online": true, "Device": "cam1", "Error": 0},
                    {"Online": false, "Device": "cam2", "Error": 7}]})"},
    {"netApp.getNetInterfaces",
     R"({"netInterface": [{"Name": "eth0", "Valid": true, "Speed": 1000, "DHCP": "Success",
                           "Type": "Standard", "PhysicalAddress": "00:11:22:33:44:55", "ApSSID": "ap"},
                          {"Name": "eth1", "Valid": true, "Virtual": true, "Speed": 100, "Type": "Wireless"}]})"},
    {"netApp.getDialInfo",
     R"({"IPAddress": "10.0.0.2", "SubnetMask": "255.0.0.0", "DefaultGateway": "10.0.0.1",
         "DnsServers": ["10.0.0.1", "10.0.0.3"], "Vendor": "Acme"})"},
    {"workDirectory.factory.getCollect", R"({"list": ["/mnt/sd", "/mnt/usb"]})"},
    {"workDirectory.getInfo",
     R"({"info": {"Path": "/mnt/sd", "Group": "g1", "IsCurrent": true, "IsError": true, "FreeSpace": 1024.75,
                  "TotalSpace": 4000787030016}})"},
    {"faceBoard.getPowerState",
     R"({"state": {"Power": [{"Switch": "On", "CurrentState": "OverCurrent "},
                             {"Switch": "On", "CurrentState": "normal"}],
                   "Battery": [{"Percent": 80, "Charging": true, "BatExist": "Exist", "State": "Low"},
                               {"Percent": 30, "Charging": false, "BatExist": "Missing", "State": "Normal"}]}})"},
    {"system.listService", R"({"service": ["eventManager", "magicBox", "configManager"]})"},
    {"redundantPower.getState", R"({"state": [{"Switch": "On"}, {"Switch": "OnFault"}]})"},
};

}  // namespace

// Must not run before this file's answer lists are constructed: a call from another file's static
// initializer could find them still empty. Answer takes its list by value, so each row that
// teaches owns a full copy, even though its query needs just one or two of the methods. A
// refusedMethod has to be spelled exactly as in the list, since the names are matched as plain
// text. The rows for trade types and session counts teach nothing, because their checks rest on no
// reply from these lists.
std::vector<Row> StateRows() {
    return {
        SWEPT(QueryStateInParam, {{.name = "VK_QueryState, VK_STATE_SESSION_COUNTS",
                                   .teach = Answer(kVersionAnswers),
                                   .call =
                                       [](Case& c) {
                                           auto* buffer = c.Struct<DeviceVersionInfo>();
                                           auto* in = c.Struct<QueryStateInParam>([](QueryStateInParam& p) {
                                               p.type = VK_STATE_SESSION_COUNTS;
                                           });
                                           auto* out =
                                               c.Struct<QueryStateOutParam>([&](QueryStateOutParam& p) {
                                                   p.buffer = buffer;
                                                   p.bufferLength = c.LengthOf(buffer);
                                               });
                                           return Bool(VK_QueryState(c.login, in, out, kWait));
                                       }}}),
        SWEPT(QueryStateOutParam, {{.name = "VK_QueryState, VK_STATE_SESSION_COUNTS",
                                    .call = State<SessionCounts>(VK_STATE_SESSION_COUNTS),
                                    .expect =
                                        [](Case& c) {
                                            // The subject here is the out parameter, not the
                                            // buffer it points to. State puts a SessionCounts in
                                            // that buffer, so the length reported back has to be
                                            // the full size of our version of that structure. The
                                            // cast matches the signed type of the member and
                                            // avoids a comparison of signed with unsigned.
                                            EXPECT_EQ(c.Subject<QueryStateOutParam>().returnedLength,
                                                      static_cast<int32_t>(sizeof(SessionCounts)));
                                        }}}),
        SWEPT(DeviceVersionInfo, {{.name = "VK_QueryState, VK_STATE_VERSION",
                                   .teach = Answer(kVersionAnswers),
                                   .call = State<DeviceVersionInfo>(VK_STATE_VERSION),
                                   .rules = {.unsizedMembers = {OffsetOf(&DeviceVersionInfo::buildDate)}},
                                   .lengthBound = true,
                                   .expect =
                                       [](Case& c) {
                                           const auto& info = c.Subject<DeviceVersionInfo>();
                                           // The serial number and the web version come from
                                           // different methods, magicBox.getSerialNo and
                                           // magicBox.getSoftwareVersion, so these checks show
                                           // that separate replies end up in one structure.
                                           EXPECT_STREQ(info.serialNumber, "SN0001");
                                           EXPECT_STREQ(info.webVersion, "3.2");
                                           // The device sends the date as the text 2024-05-06, so
                                           // the day is 6; a parser that swapped month and day
                                           // would give 5 here.
                                           EXPECT_EQ(info.buildDate.day, 6);
                                       }}}),
        WITHIN(NetTime, DeviceVersionInfo,
               "a member of many structures, swept as the build date of a version"),
        WITHIN(AudioFormatCaps, AudioFormatCapsList, "an entry of the list"),
        SWEPT(AudioFormatCapsList, {{.name = "VK_QueryState, VK_STATE_AUDIO_FORMATS",
                                     .teach = Answer(kListAnswers),
                                     .call = State<AudioFormatCapsList>(VK_STATE_AUDIO_FORMATS),
                                     .lengthBound = true,
                                     .refusedMethod = "devAudioEncode.getFormatCaps",
                                     .refusalError = VK_ERROR_FAILED,
                                     .expect =
                                         [](Case& c) {
                                             const auto& list = c.Subject<AudioFormatCapsList>();
                                             // Two formats were taught, so the count is 2. The
                                             // check then looks at the second entry, whose 16000
                                             // differs from the 8000 of the first: an entry
                                             // written at the wrong offset, or the first one
                                             // written twice, would not pass.
                                             EXPECT_EQ(list.count, 2);
                                             EXPECT_EQ(list.entries[1].frequency, 16000);
                                         }}}),
        WITHIN(TradeType, TradeTypeList, "an entry of the list"),
        SWEPT(TradeTypeList,
              {{.name = "VK_QueryState, VK_STATE_TRADE_TYPES",
                .call = State<TradeTypeList>(VK_STATE_TRADE_TYPES),
                .lengthBound = true,
                .expect =
                    [](Case& c) { EXPECT_STREQ(c.Subject<TradeTypeList>().entries[4].name, "Deposit"); }}}),
        SWEPT(SessionCounts, {{.name = "VK_QueryState, VK_STATE_SESSION_COUNTS",
                               .call = State<SessionCounts>(VK_STATE_SESSION_COUNTS),
                               .lengthBound = true,
                               .expect =
                                   [](Case& c) {
                                       // Compared with the simulated device's own constant rather
                                       // than a number, so the check follows the device if its
                                       // count of inputs changes.
                                       EXPECT_EQ(c.Subject<SessionCounts>().videoInputCount,
                                                 SimulatedDevice::kVideoInputs);
                                   }}}),
        SWEPT(RemoteDeviceStatus, {{.name = "VK_QueryState, VK_STATE_REMOTE_DEVICES",
                                    .teach = Answer(kListAnswers),
                                    .call = StateArray<RemoteDeviceStatus>(VK_STATE_REMOTE_DEVICES, 2),
                                    .lengthBound = true,
                                    .refusedMethod = "netApp.getRemoteDeviceStatus",
                                    .refusalError = VK_ERROR_FAILED,
                                    .expect =
                                        [](Case& c) {
                                            // The subject is the first element of the array that
                                            // StateArray allocated, so its address gives access to
                                            // the rest. The array was made with 2 entries, which
                                            // makes 1 the last index that may be read. Indexing
                                            // steps by our version's size of RemoteDeviceStatus,
                                            // so the check relies on entries laid out at that
                                            // size.
                                            const auto* devices = &c.Subject<RemoteDeviceStatus>();
                                            EXPECT_STREQ(devices[1].device, "cam2");
                                            // The first device reports error 0 and the second 7,
                                            // so an entry left at zero or copied from the first
                                            // would fail.
                                            EXPECT_EQ(devices[1].error, 7u);
                                        }}}),
        SWEPT(NetInterfaceInfo, {{.name = "VK_QueryState, VK_STATE_NET_INTERFACES",
                                  .teach = Answer(kListAnswers),
                                  .call = StateArray<NetInterfaceInfo>(VK_STATE_NET_INTERFACES, 2),
                                  .lengthBound = true,
                                  .refusedMethod = "netApp.getNetInterfaces",
                                  .refusalError = VK_ERROR_FAILED,
                                  .expect =
                                      [](Case& c) {
                                          const auto* interfaces = &c.Subject<NetInterfaceInfo>();
                                          EXPECT_STREQ(interfaces[0].dnsServers[1], "10.0.0.3");
                                          // The second interface is taught with fewer members than
                                          // the first, without DHCP, PhysicalAddress or ApSSID, so
                                          // the row also covers an entry with members absent.
                                          EXPECT_STREQ(interfaces[1].name, "eth1");
                                      }}}),
        WITHIN(WorkDirectoryInfo, WorkDirectoryList, "an entry of the list"),
        SWEPT(WorkDirectoryList, {{.name = "VK_QueryState, VK_STATE_WORK_DIRECTORIES",
                                   .teach = Answer(kListAnswers),
                                   .call = State<WorkDirectoryList>(VK_STATE_WORK_DIRECTORIES),
                                   .lengthBound = true,
                                   .refusedMethod = "workDirectory.getInfo",
                                   .refusalError = VK_ERROR_FAILED,
                                   .expect =
                                       [](Case& c) {
                                           const auto& list = c.Subject<WorkDirectoryList>();
                                           // The count follows the two paths that
                                           // workDirectory.factory.getCollect lists. The simulated
                                           // device has a single taught answer for
                                           // workDirectory.getInfo, with the path /mnt/sd, so the
                                           // path could not tell the two entries apart.
                                           EXPECT_EQ(list.count, 2);
                                           // The total is larger than 32 bits can hold: cut to 32
                                           // bits, 4000787030016 would become 2172477440. The
                                           // check therefore covers the full width of the member
                                           // as well as the place of the second entry.
                                           EXPECT_EQ(list.entries[1].totalSpace, 4'000'787'030'016U);
                                       }}}),
        WITHIN(PowerSupplyInfo, PowerStateInfo, "an entry of its list"),
        WITHIN(BatteryInfo, PowerStateInfo, "an entry of its list"),
        SWEPT(PowerStateInfo, {{.name = "VK_QueryState, VK_STATE_POWER",
                                .teach = Answer(kListAnswers),
                                .call = State<PowerStateInfo>(VK_STATE_POWER),
                                .lengthBound = true,
                                .refusedMethod = "faceBoard.getPowerState",
                                .refusalError = VK_ERROR_FAILED,
                                .expect =
                                    [](Case& c) {
                                        const auto& state = c.Subject<PowerStateInfo>();
                                        // The power supplies and the batteries are two lists in
                                        // one reply, each with two entries. This checks the length
                                        // of the first list, and the next line an entry of the
                                        // second.
                                        EXPECT_EQ(state.powerSupplyCount, 2);
                                        // The device sends text and the structure holds a
                                        // constant: Missing becomes VK_BATTERY_MISSING. The first
                                        // battery is taught as Exist, so reading the wrong entry
                                        // would show.
                                        EXPECT_EQ(state.batteries[1].presence, VK_BATTERY_MISSING);
                                    }}}),
        WITHIN(ServiceName, ServiceNameList, "an entry of the list"),
        SWEPT(ServiceNameList, {{.name = "VK_QueryState, VK_STATE_SERVICES",
                                 .teach = Answer(kListAnswers),
                                 .call = State<ServiceNameList>(VK_STATE_SERVICES),
                                 .lengthBound = true,
                                 .refusedMethod = "system.listService",
                                 .refusalError = VK_ERROR_FAILED,
                                 .expect =
                                     [](Case& c) {
                                         const auto& list = c.Subject<ServiceNameList>();
                                         // Three services were taught, and the name checked next
                                         // is the last of them, so a list cut short by one fails
                                         // on both lines.
                                         EXPECT_EQ(list.count, 3);
                                         EXPECT_STREQ(list.entries[2].name, "configManager");
                                     }}}),
        SWEPT(PowerSwitchStateList, {{.name = "VK_QueryState, VK_STATE_REDUNDANT_POWER",
                                      .teach = Answer(kListAnswers),
                                      .call = State<PowerSwitchStateList>(VK_STATE_REDUNDANT_POWER),
                                      .rules = {.whole = true},
                                      .lengthBound = true,
                                      .expect =
                                          [](Case& c) {
                                              // The second switch is taught as OnFault and the
                                              // first as On. Since OnFault begins with On, a
                                              // comparison of the first letters alone could take
                                              // the fault for a plain On; the check on the second
                                              // entry tells the two apart.
                                              EXPECT_EQ(c.Subject<PowerSwitchStateList>().states[1],
                                                        VK_POWER_SWITCH_ON_FAULT);
                                          }}}),
    };
}

}  // namespace velkor_test::sweep
