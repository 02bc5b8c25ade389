// What a reply may cost. A device may send any number of elements in a list, each as small as "{}", and a
// record that one element fills may be ten thousand times its size. However a reply is made up, reading it
// takes no more than its parsed document, plus kBytesPerReplyByte for each of its bytes, plus what the host's
// own buffers hold, plus a fixed kFixedBytes for the call itself. The document is weighed beside the reply,
// as it is the parser's and not the readers' to make smaller: up to 68 bytes for each byte of the text, for
// arrays nested in arrays. Every request class that reads a list is weighed: those that other code may make
// through their reader, and the rest, and the calls that decide how many records the host can take, through
// the exports against the simulated device.
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <velkor/velkor.h>

#include "IOCP/StreamBuffer.h"
#include "RTP/talk/VideoTalkPeerRequests.h"
#include "Rtsp/RtspClient.h"
#include "Rtsp/RtspTcpClient.h"
#include "alarm_access/AlarmFunMdl.h"
#include "alarm_access/alarm/AlarmObjects.h"
#include "alarm_access/alarm/EventLogRequest.h"
#include "alarm_access/events/EventPushAssembler.h"
#include "alarm_access/records/FinderRequests.h"
#include "alarm_access/records/RecordSet.h"
#include "alarm_access/records/UpdaterRequests.h"
#include "core/Operate.h"
#include "core/login/LoginRequests.h"
#include "core/requests/MethodRequests.h"
#include "core/requests/TransmitRequests.h"
#include "exports/Export.h"
#include "management/config/AreaArming.h"
#include "management/config/ConfigRequest.h"
#include "management/file/FileRequests.h"
#include "management/log/LogRequests.h"
#include "management/user/UserRequests.h"
#include "management/wireless/WpanRequests.h"
#include "support/AllocationCount.h"
#include "support/DeviceTest.h"
#include "support/device/EventPushes.h"

namespace velkor_test {
namespace {

// Beside the document: about what the text itself takes, and twice over a list of names, each kept as a
// string of a few dozen bytes.
constexpr size_t kBytesPerReplyByte = 16;
constexpr size_t kFixedBytes = 64 * 1024;
// 40,000 elements of "{}".
constexpr size_t kReplyBytes = 120'000;
// How many records the host has room for.
constexpr int32_t kRoom = 4;
// Deep enough for most of the depth that the parser takes, with room for the levels of a reply around it.
constexpr size_t kNesting = 200;

// A list of about `bytes` bytes, and how many elements it has.
struct List {
    std::string text;
    size_t count = 0;
};

struct Shape {
    const char* name;
    std::string (*element)(size_t index);
    char open;
    char close;
};

// The smallest of each kind: records, texts, nested lists and the members of an object.
const Shape kShapes[] = {
    {"objects", [](size_t) { return std::string("{}"); }, '[', ']'},
    {"texts", [](size_t) { return std::string(R"("")"); }, '[', ']'},
    {"lists", [](size_t) { return std::string("[]"); }, '[', ']'},
    {"members", [](size_t index) { return '"' + std::to_string(index) + R"(":0)"; }, '{', '}'},
    // One element, a text of the whole length, which each reader of a text may copy and convert.
    {"long text", [](size_t) { return '"' + std::string(kReplyBytes, 'x') + '"'; }, '[', ']'},
    // Each level is a value of its own, and a styled text indents each by its depth.
    {"nested", [](size_t) { return std::string(kNesting, '[') + std::string(kNesting, ']'); }, '[', ']'},
};

List ListOf(const Shape& shape, size_t bytes) {
    List list{std::string(1, shape.open)};
    while (list.text.size() < bytes) {
        if (list.count > 0) list.text += ',';
        list.text += shape.element(list.count++);
    }
    list.text += shape.close;
    return list;
}

// The text with its "@" replaced by the list, and its "#" by the number of elements.
std::string Fill(std::string_view pattern, const List& list) {
    std::string text;
    for (const char c : pattern) {
        if (c == '@') {
            text += list.text;
        } else if (c == '#') {
            text += std::to_string(list.count);
        } else {
            text += c;
        }
    }
    return text;
}

// The host's structures of one call, in memory that is there before the count begins: what a call takes of
// it is what the host's buffers hold.
class HostMemory {
public:
    HostMemory() : memory_(std::make_unique<std::byte[]>(kSize)) {}

    // Zeroed, with their sizes set if they have any.
    template <class T>
    T* Take(size_t count = 1) {
        used_ =
            (used_ + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
        if (used_ + count * sizeof(T) > kSize) throw std::bad_alloc();
        T* first = reinterpret_cast<T*>(memory_.get() + used_);
        for (size_t i = 0; i < count; ++i) new (first + i) T(VELKOR::EmptyRecord<T>());
        used_ += count * sizeof(T);
        return first;
    }

    char* TakeBytes(size_t count) { return Take<char>(count); }
    size_t Used() const { return used_; }

    void Clear() {
        std::memset(memory_.get(), 0, used_);
        used_ = 0;
    }

private:
    static constexpr size_t kSize = 1 << 20;

    std::unique_ptr<std::byte[]> memory_;
    size_t used_ = 0;
};

struct Weight {
    size_t peak;
    size_t total;
};

template <class Call>
Weight Weigh(Call call) {
    const AllocationCount count;
    call();
    return {count.Peak(), count.Total()};
}

// What parsing the text takes at its peak.
size_t DocumentOf(std::string_view text) {
    return Weigh([&] {
               Json::Value document;
               (void)VELKOR::ParseJson(text, document);
           })
        .peak;
}

// A reply that the library parses, or any message.
enum class Text { kJson, kAny };

// A JSON reply must also have been read: taking much less than its document, it proves nothing. (Reading it
// takes about the document, give or take a parser that the pool lends.)
void ExpectLight(const Weight& weight, std::string_view reply, size_t hostBytes, Text text = Text::kJson) {
    const size_t document = DocumentOf(reply);
    if (text == Text::kJson) {
        EXPECT_GE(weight.peak, document / 2) << "a reply of " << reply.size() << " bytes was not read";
    }
    const size_t budget = document + kBytesPerReplyByte * reply.size() + hostBytes + kFixedBytes;
    EXPECT_LE(weight.peak, budget) << "a reply of " << reply.size() << " bytes, whose document takes "
                                   << document << ", took " << weight.peak << " at once (" << weight.total
                                   << " in all), where the host holds " << hostBytes;
}

class ReplyWeightTest : public DeviceTest {
protected:
    HostMemory host;
};

// A request as other code makes it, and how a reply reaches its reader.

struct ReaderRow {
    const char* name;
    // The whole reply, "@" where the list goes.
    const char* reply;
    std::function<std::unique_ptr<VELKOR::IPDU>(VELKOR::CDevice&, HostMemory&)> make;
    // The host's array that the records go to, for a request that keeps them for its caller.
    size_t room = 0;
    // What the caller does with the reply after the exchange, for a request that keeps it to read later.
    std::function<void(VELKOR::IPDU&, HostMemory&)> after = nullptr;

    friend void PrintTo(const ReaderRow& row, std::ostream* out) { *out << row.name; }
};

template <class Record>
constexpr size_t kRoomFor = kRoom * sizeof(Record);

template <class Request, class... Args>
auto Make(Args... args) {
    return [=](VELKOR::CDevice&, HostMemory&) -> std::unique_ptr<VELKOR::IPDU> {
        return std::make_unique<Request>(args...);
    };
}

WPANListParam Page() {
    auto page = Sized<WPANListParam>();
    page.maxCount = kRoom;
    return page;
}

const ReaderRow kReaders[] = {
    {"Generic", R"({"result": true, "params": @})", Make<VELKOR::JsonReqRes>("any.method")},
    {"KeepAlive", R"({"result": true, "params": @})", Make<VELKOR::CReqKeepLive>(10U)},
    {"SelfTest", R"({"result": true, "params": @})", Make<VELKOR::CReqAccessAppHelperDevSeflTest>(1)},
    {"MethodList", R"({"result": true, "params": {"method": @}})",
     Make<VELKOR::CReqListMethod>("system.listMethod")},
    {"WholeMethodList", R"({"result": true, "params": {"method": @}})",
     Make<VELKOR::CReqGetAllMethodList>("system.listMethod")},
    {"FileNames", R"({"result": true, "params": {"fileInfo": @}})",
     Make<VELKOR::CReqFileManagerFileNames>("/", kRoom), kRoomFor<RemoteFileInfo>},
    {"LogPage", R"({"result": true, "params": {"items": @}})", Make<VELKOR::CReqQueryLog>(1U, kRoom),
     kRoomFor<LogItem>},
    {"LogDetail", R"({"result": true, "params": {"items": [{"Detail": @}]}})",
     Make<VELKOR::CReqQueryLog>(1U, kRoom), kRoomFor<LogItem>},
    {"UserAuthorities", R"({"result": true, "params": {"user": {"AuthorityList": @}}})",
     Make<VELKOR::CReqUserInfo>(Json::Value())},
    {"UserChannels", R"({"result": true, "params": {"user": {"AuthorityDetail": {"AccessControl": @}}}})",
     Make<VELKOR::CReqUserInfo>(Json::Value())},
    {"Users", R"({"result": true, "params": {"users": @}})", Make<VELKOR::CReqUserList>(kRoom),
     kRoomFor<UserInfo>},
    {"ActiveUsers", R"({"result": true, "params": {"users": @}})", Make<VELKOR::CReqUserActiveList>(kRoom),
     kRoomFor<ActiveUserInfo>},
    {"Groups", R"({"result": true, "params": @})", Make<VELKOR::CReqUserGroupList>(kRoom),
     kRoomFor<UserGroupInfo>},
    {"Authorities", R"({"result": true, "params": @})", Make<VELKOR::CReqUserAuthorityList>(kRoom),
     kRoomFor<UserAuthorityItem>},
    {"WpanDevices", R"({"result": true, "params": {"info": @}})",
     Make<VELKOR::CReqLowRateWPANCodeIDList>(Page()), kRoomFor<WpanDevice>},
    {"WpanSignals", R"({"result": true, "params": {"info": @}})",
     Make<VELKOR::CReqLowRateWPANGetWirelessDevSignal>(Page()), kRoomFor<WpanSignal>},
    {"WpanCaps", R"({"result": true, "params": {"ModuleCaps": {"SmartLocker": @}}})",
     Make<VELKOR::CReqLowRateWPANGetCaps>(Sized<WpanCapsQuery>())},
    {"TalkNumbers", R"({"method": "client.notifyTalkState", "params": {"state": {"Numbers": @}}})",
     Make<VELKOR::CReqVideoTalkPeerInvite>(VELKOR::TalkInvitation{})},
    {"TalkAttach", R"({"result": true, "params": {"state": {"Numbers": @}}})",
     Make<VELKOR::CReqVideoTalkPeerAttachState>(1U, 2U)},
    {"ConfigOptions", R"({"result": true, "params": {"options": @}})", Make<VELKOR::CReqConfig>("Encode", 0)},
    {"FoundRecords", R"({"result": true, "params": {"found": #, "records": @}})",
     Make<VELKOR::CReqRecordFinderDoFind>(VK_RECORD_CARD, kRoom), 0,
     [](VELKOR::IPDU& request, HostMemory& host) {
         auto result = Sized<RecordFindNextResult>();
         result.records = host.Take<RecordAccessControlCard>(kRoom);
         result.capacity = kRoom;
         static_cast<VELKOR::CReqRecordFinderDoFind&>(request).CopyFoundRecords(result);
     }},
    {"RecordDoors", R"({"result": true, "params": {"record": {"Doors": @}}})",
     [](VELKOR::CDevice&, HostMemory& host) -> std::unique_ptr<VELKOR::IPDU> {
         auto param = Sized<RecordOperateParam>();
         param.recordType = VK_RECORD_CARD;
         param.record = host.Take<RecordAccessControlCard>();
         param.recordLength = sizeof(RecordAccessControlCard);
         return std::make_unique<VELKOR::CReqRecordUpdaterOperate>(param);
     }},
    {"Transmit", R"({"result": true, "params": @})",
     [](VELKOR::CDevice&, HostMemory& host) -> std::unique_ptr<VELKOR::IPDU> {
         auto* out = host.Take<TransmitOutParam>();
         out->bufferSize = 2 * kReplyBytes;
         out->buffer = host.TakeBytes(out->bufferSize);
         return std::make_unique<VELKOR::CReqTransmit>(R"({"method": "any.method"})", *out);
     }},
    {"EventLog",
     R"({"result": true, "params": {"eventInfo": {"Code": "AlarmLocal", "Data": {},
                                                  "EventHandler": {"AlarmOutChannels": @}}}})",
     [](VELKOR::CDevice&, HostMemory& host) -> std::unique_ptr<VELKOR::IPDU> {
         auto result = Sized<EventLogResult>();
         result.bufferLength = sizeof(LogAlarmLocalInfo);
         result.buffer = host.TakeBytes(result.bufferLength);
         auto request = std::make_unique<VELKOR::CReqGetAlarmEventLog>(7);
         request->SetResult(result);
         return request;
     }},
    {"SubsystemArming", R"({"result": true, "params": {"detail": {"AlarmSource": @}}})",
     [](VELKOR::CDevice& device, HostMemory&) -> std::unique_ptr<VELKOR::IPDU> {
         return std::make_unique<VELKOR::CReqArmMode>(device, Sized<SubsystemArmModeParam>());
     }},
    {"PanelArming", R"({"result": true, "params": {"detail": {"AlarmLink": @}}})",
     [](VELKOR::CDevice& device, HostMemory&) -> std::unique_ptr<VELKOR::IPDU> {
         return std::make_unique<VELKOR::CReqSetArmModeEx>(device, "", VK_ARM_ARM, VK_ARM_PROFILE_WHOLE);
     }},
};

class ReplyReaderWeightTest : public ReplyWeightTest, public testing::WithParamInterface<ReaderRow> {};

TEST_P(ReplyReaderWeightTest, ReadsNoMoreThanItsReplyWeighs) {
    const ReaderRow& row = GetParam();
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    ASSERT_TRUE(held);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const std::string reply = Fill(row.reply, ListOf(shape, kReplyBytes));
        host.Clear();
        const std::unique_ptr<VELKOR::IPDU> request = row.make(*held, host);
        // What the caller reads out goes to the host's own buffers, which are there before the reply.
        HostMemory afterwards;
        const Weight weight = Weigh([&] {
            (void)request->Decode(reply);
            if (row.after) row.after(*request, afterwards);
        });
        ExpectLight(weight, reply, row.room + host.Used() + afterwards.Used());
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, ReplyReaderWeightTest, testing::ValuesIn(kReaders),
                         [](const auto& row) { return std::string(row.param.name); });

// A call through the exports, which decides how many records the host can take, or which reaches a request
// that no other code can make.

struct CallRow {
    const char* name;
    // Answered with the list.
    const char* method;
    // Its params, "@" where the list goes.
    std::string params;
    std::function<void(VK_HANDLE, HostMemory&)> call;

    friend void PrintTo(const CallRow& row, std::ostream* out) { *out << row.name; }
};

void QueryState(VK_HANDLE login, int32_t type, void* buffer, size_t length, const void* param = nullptr) {
    const QueryStateInParam in{sizeof in, type, param};
    QueryStateOutParam out{sizeof out, buffer, static_cast<int32_t>(length), 0};
    (void)VK_QueryState(login, &in, &out, kWait);
}

template <class T>
auto State(int32_t type) {
    return [type](VK_HANDLE login, HostMemory& host) { QueryState(login, type, host.Take<T>(), sizeof(T)); };
}

// As many as the host has room for.
template <class T>
auto StateArray(int32_t type) {
    return [type](VK_HANDLE login, HostMemory& host) {
        QueryState(login, type, host.Take<T>(kRoom), kRoom * sizeof(T));
    };
}

template <class Entry>
auto WpanPage(int32_t type) {
    return [type](VK_HANDLE login, HostMemory& host) {
        auto* page = host.Take<WPANListParam>();
        page->maxCount = kRoom;
        page->entries = host.Take<Entry>(kRoom);
        QueryState(login, type, page, sizeof *page);
    };
}

template <class T>
auto SystemInfo(int32_t type) {
    return [type](VK_HANDLE login, HostMemory& host) {
        auto* param = host.Take<SystemInfoParam>();
        param->type = type;
        param->waitMs = kWait;
        param->buffer = host.Take<T>();
        param->bufferSize = sizeof(T);
        (void)VK_QuerySystemInfo(login, param);
    };
}

void FindCards(VK_HANDLE login, HostMemory& host) {
    auto* find = host.Take<RecordFindParam>();
    find->recordType = VK_RECORD_CARD;
    const VK_HANDLE search = VK_FindRecordSet(login, find, host.Take<RecordFindResult>(), kWait);
    if (!search) return;
    auto* next = host.Take<RecordFindNextParam>();
    next->count = kRoom;
    auto* found = host.Take<RecordFindNextResult>();
    found->records = host.Take<RecordAccessControlCard>(kRoom);
    found->capacity = kRoom;
    (void)VK_FindNextRecordSet(search, next, found, kWait);
    (void)VK_FindCloseRecordSet(search);
}

constexpr const char* kKeyMethod = "Security.getEncryptInfo";

std::vector<CallRow> Calls() {
    return {
        {"Users", "userManager.getUserInfoAll", R"({"users": @})",
         [](VK_HANDLE login, HostMemory& host) {
             (void)VK_GetUserList(login, kRoom, host.Take<UserInfo>(kRoom), kWait);
         }},
        {"ActiveUsers", "userManager.getActiveUserInfoAll", R"({"users": @})",
         [](VK_HANDLE login, HostMemory& host) {
             (void)VK_GetActiveUserList(login, kRoom, host.Take<ActiveUserInfo>(kRoom), kWait);
         }},
        {"Groups", "userManager.getGroupInfoAll", "@",
         [](VK_HANDLE login, HostMemory& host) {
             (void)VK_GetUserGroupList(login, kRoom, host.Take<UserGroupInfo>(kRoom), kWait);
         }},
        {"Authorities", "userManager.getAuthorityList", "@",
         [](VK_HANDLE login, HostMemory& host) {
             (void)VK_GetUserAuthorityList(login, kRoom, host.Take<UserAuthorityItem>(kRoom), kWait);
         }},
        {"Log", "log.doFind", R"({"items": @})",
         [](VK_HANDLE login, HostMemory& host) {
             const VK_HANDLE query = VK_QueryLog(login, host.Take<LogQueryCondition>(), 0, kWait);
             if (!query) return;
             auto* in = host.Take<NextLogParam>();
             in->count = kRoom;
             auto* out = host.Take<NextLogResult>();
             out->items = host.Take<LogItem>(kRoom);
             out->capacity = kRoom;
             (void)VK_GetNextLog(query, in, out, kWait);
             (void)VK_StopQueryLog(query);
         }},
        {"Files", "FileManager.getFileNames", R"({"fileInfo": @})",
         [](VK_HANDLE login, HostMemory& host) {
             auto* in = host.Take<FileDirectoryParam>();
             std::strcpy(in->directory, "/");
             auto* out = host.Take<FileListResult>();
             out->entries = host.Take<RemoteFileInfo>(kRoom);
             out->capacity = kRoom;
             (void)VK_GetFileList(login, in, out, kWait);
         }},
        {"NetInterfaces", "netApp.getNetInterfaces", R"({"netInterface": @})",
         StateArray<NetInterfaceInfo>(VK_STATE_NET_INTERFACES)},
        // Of the one interface that the device has.
        {"DialInfo", "netApp.getDialInfo", R"({"DnsServers": @})",
         StateArray<NetInterfaceInfo>(VK_STATE_NET_INTERFACES)},
        {"RemoteDevices", "netApp.getRemoteDeviceStatus", R"({"status": @})",
         StateArray<RemoteDeviceStatus>(VK_STATE_REMOTE_DEVICES)},
        {"AudioFormats", "devAudioEncode.getFormatCaps", R"({"formats": @})",
         State<AudioFormatCapsList>(VK_STATE_AUDIO_FORMATS)},
        {"PowerSupplies", "faceBoard.getPowerState", R"({"state": {"Power": @}})",
         State<PowerStateInfo>(VK_STATE_POWER)},
        {"Batteries", "faceBoard.getPowerState", R"({"state": {"Battery": @}})",
         State<PowerStateInfo>(VK_STATE_POWER)},
        {"RedundantPower", "redundantPower.getState", R"({"state": @})",
         State<PowerSwitchStateList>(VK_STATE_REDUNDANT_POWER)},
        {"Services", "system.listService", R"({"service": @})", State<ServiceNameList>(VK_STATE_SERVICES)},
        {"WorkDirectories", "workDirectory.factory.getCollect", R"({"list": @})",
         State<WorkDirectoryList>(VK_STATE_WORK_DIRECTORIES)},
        {"VideoStandards", "magicBox.getProductDefinition", R"({"definition": @})",
         State<int32_t>(VK_STATE_VIDEO_STANDARDS)},
        {"ConfigNames", "configManager.getMemberNames", R"({"names": @})",
         [](VK_HANDLE login, HostMemory& host) {
             const QueryConfigParam in{sizeof in, "General", VK_CONFIG_NO_CHANNEL};
             auto* out = host.Take<QueryConfigResult>();
             out->bufferSize = 4096;
             out->buffer = host.TakeBytes(out->bufferSize);
             (void)VK_QueryConfig(login, &in, out, kWait);
         }},
        {"AuthClasses", "userAuth.getClassify", R"({"list": @})",
         [](VK_HANDLE login, HostMemory& host) {
             (void)VK_GetAuthClassifyList(login, nullptr, host.Take<AuthClassifyList>(), kWait);
         }},
        {"AlarmChannels", "alarm.getChannelsState", R"({"states": {"In": @}})",
         [](VK_HANDLE login, HostMemory& host) {
             auto* state = host.Take<AlarmChannelsState>();
             state->type = VK_ALARM_CHANNELS_IN;
             state->inCapacity = kRoom;
             state->inStates = host.Take<int32_t>(kRoom);
             QueryState(login, VK_STATE_ALARM_CHANNELS, state, sizeof *state);
         }},
        {"ExAlarmChannels", "alarm.getExAlarmChannels", R"({"in": @})",
         [](VK_HANDLE login, HostMemory& host) {
             auto* channels = host.Take<ExAlarmChannels>();
             channels->inCapacity = kRoom;
             channels->inChannels = host.Take<ExAlarmChannel>(kRoom);
             QueryState(login, VK_STATE_EX_ALARM_CHANNELS, channels, sizeof *channels);
         }},
        {"BypassModes", "alarm.getBypassMode", R"({"modes": {"Local": @}})",
         [](VK_HANDLE login, HostMemory& host) {
             auto* query = host.Take<BypassModeQuery>();
             query->localCount = kRoom;
             query->localChannels = host.Take<int32_t>(kRoom);
             query->localModes = host.Take<int32_t>(kRoom);
             QueryState(login, VK_STATE_BYPASS_MODES, query, sizeof *query);
         }},
        {"ActivatedAreas", "alarm.getActivateDefenceArea", R"({"defenceAreas": @})",
         [](VK_HANDLE login, HostMemory& host) {
             auto* areas = host.Take<ActivatedDefenceAreas>();
             areas->localCapacity = kRoom;
             areas->localAreas = host.Take<DefenceAreaActivation>(kRoom);
             QueryState(login, VK_STATE_ACTIVATED_DEFENCE_AREAS, areas, sizeof *areas);
         }},
        {"Subsystems", "alarm.getSubSystem", R"({"State": @})",
         State<AlarmSubSystemStates>(VK_STATE_SUBSYSTEMS)},
        {"Faults", "alarm.getFaultState", R"({"faultState": {"KbFault": @}})",
         [](VK_HANDLE login, HostMemory& host) {
             QueryState(login, VK_STATE_FAULTS, host.Take<AlarmFaultState>(), sizeof(AlarmFaultState),
                        host.Take<AlarmFaultQuery>());
         }},
        {"DefenceAreas", "alarm.getDefenceState", R"({"state": @})",
         [](VK_HANDLE login, HostMemory& host) {
             auto* channels = host.Take<DefenceChannelList>();
             channels->count = -1;
             QueryState(login, VK_STATE_DEFENCE_AREAS, host.Take<DefenceStateList>(),
                        sizeof(DefenceStateList), channels);
         }},
        {"WpanDevices", "LowRateWPAN.getCodeIDList", R"({"info": @})",
         WpanPage<WpanDevice>(VK_STATE_WPAN_DEVICES)},
        {"WpanSignals", "LowRateWPAN.getWirelessDevSignal", R"({"info": @})",
         WpanPage<WpanSignal>(VK_STATE_WPAN_SIGNALS)},
        {"WpanSettings", "LowRateWPANConfig.getconfig", R"({"table": @})",
         [](VK_HANDLE login, HostMemory& host) {
             (void)VK_QueryWPANConfig(login, VK_WPAN_CONFIG_ACCESS_WORK_MODE, "SN1",
                                      host.Take<WpanConfigItem>(kRoom), kRoom * sizeof(WpanConfigItem), kWait,
                                      nullptr);
         }},
        {"SubsystemArmStates", "alarm.getSubSystem", R"({"State": @})",
         [](VK_HANDLE login, HostMemory& host) {
             (void)VK_GetSubsystemArmMode(login, host.Take<SizeOnlyParam>(), host.Take<ArmStateList>(),
                                          kWait);
         }},
        {"DefenceArmModes", "alarm.getDefenceArmMode", R"({"State": @})",
         [](VK_HANDLE login, HostMemory& host) {
             (void)VK_GetDefenceArmMode(login, host.Take<ChannelListParam>(), host.Take<ArmStateList>(),
                                        kWait);
         }},
        {"AlarmCaps", "alarm.getAlarmCaps", R"({"caps": {"DefenceAreaTypes": @}})",
         SystemInfo<AlarmCaps>(VK_SYSTEM_INFO_ALARM)},
        {"ExAlarmCaps", "alarm.getExAlarmCaps", R"({"caps": {"SupportSenseMethod": @}})",
         SystemInfo<ExAlarmCaps>(VK_SYSTEM_INFO_EX_ALARM)},
        {"SpeakerCaps", "speak.getCaps", R"({"caps": {"SupportedAudioFormat": @}})",
         SystemInfo<SpeakCapsInfo>(VK_SYSTEM_INFO_SPEAKER)},
        // Sealed, so the reply is opened before it is read.
        {"SealedRecords", "RecordFinder.doFind", R"({"found": #, "records": @})", FindCards},
        {"Ciphers", kKeyMethod,
         R"({"asymmetric": "RSA", "pub": )" + ToJsonText(Json::Value(DevicePublicKeyText())) +
             R"(, "cipher": @})",
         FindCards},
    };
}

class ReplyCallWeightTest : public ReplyWeightTest, public testing::WithParamInterface<CallRow> {
protected:
    ReplyCallWeightTest() {
        device.EnableEncryption();
        // The device gives its key by itself.
        for (const CallRow& row : Calls()) {
            if (std::string_view(row.method) != kKeyMethod) device.Answer(row.method);
        }
        device.Answer("netApp.getNetInterfaces", R"({"netInterface": [{"Name": "eth0"}]})");
        device.Answer("log.startFind", R"({"token": 5})");
        device.Answer("log.stopFind");
        device.Answer("RecordFinder.startFind");
        device.Answer("RecordFinder.stopFind");
    }
};

TEST_P(ReplyCallWeightTest, TakesNoMoreThanTheReplyWeighs) {
    const CallRow& row = GetParam();
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const JsonText params(Fill(row.params, ListOf(shape, kReplyBytes)));
        device.On(row.method, Reply::Success(params));
        // A session of its own, which has read nothing of the device yet.
        LogInAgain();
        host.Clear();
        const Weight weight = Weigh([&] { row.call(login, host); });
        ASSERT_FALSE(device.Requests(row.method).empty());
        ExpectLight(weight, ToJsonText(params), host.Used());
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, ReplyCallWeightTest, testing::ValuesIn(Calls()),
                         [](const auto& row) { return std::string(row.param.name); });

// Events that a device pushes. The host receives a detail of up to some 3 KB for each known event, of as
// little as a few dozen bytes, so a push may take its document, the details that the host receives, the
// packets of its tail, and kBytesPerEvent for the record of each event in the queue; nothing for the elements
// that are no known event, and no more than one copy of the tail, however many fingerprints point to it.
constexpr size_t kBytesPerEvent = 256;

// A host whose callback takes its time: while it is held, the first event keeps the event thread, and the
// rest wait in the queue. The callback runs on a library thread, so it counts what it receives without
// allocating.
class SlowHost {
public:
    static constexpr int32_t kLastIndex = 1'000'000;

    EventSubscribeParam Param() {
        auto param = Sized<EventSubscribeParam>();
        std::strcpy(param.codes.codes, "All");
        param.callback = &SlowHost::OnEvent;
        param.user = this;
        return param;
    }

    void Hold() { held_ = true; }
    void LetGo() {
        held_ = false;
        held_.notify_all();
    }

    size_t Events() const { return events_; }
    size_t DetailBytes() const { return detailBytes_; }
    // Whether the event of kLastIndex has come, which a test pushes last.
    bool HasHadLast() const { return hadLast_; }

private:
    static void OnEvent(VK_HANDLE, const char*, const AlarmEventInfo* info, void* user) {
        auto& host = *static_cast<SlowHost*>(user);
        host.detailBytes_ += info->detailSize;
        if (info->index == kLastIndex) host.hadLast_ = true;
        ++host.events_;
        host.held_.wait(true);
    }

    std::atomic<bool> held_ = false;
    std::atomic<size_t> events_ = 0;
    std::atomic<size_t> detailBytes_ = 0;
    std::atomic<bool> hadLast_ = false;
};

struct PushRow {
    const char* name;
    // Elements of the list, as many as fit in a push beside the tail.
    const char* element;
    size_t tailBytes = 0;
    bool known = true;  // whether each element is an event that the host receives

    friend void PrintTo(const PushRow& row, std::ostream* out) { *out << row.name; }
};

struct EventPush {
    WireMessage message;
    size_t events = 0;  // that the host receives
};

constexpr const char* kLastEvent = R"({"Code": "AlarmLocal", "Index": 1000000, "Data": {}})";

// A push of the row's elements and then the event of kLastIndex, as long as a push may be.
EventPush PushOf(const PushRow& row) {
    const std::string head = R"({"method": "client.notifyEventStream", "params": {"SID": 1, "eventList": [)";
    const std::string end = std::string(kLastEvent) + "]}}";
    EventPush push{{head, std::string(row.tailBytes, 'p')}, 1};
    const size_t room = VELKOR::kMaxEventPushSize - row.tailBytes - end.size();
    while (push.message.json.size() + std::strlen(row.element) + 1 <= room) {
        push.message.json += row.element;
        push.message.json += ',';
        push.events += row.known ? 1 : 0;
    }
    push.message.json += end;
    return push;
}

class EventWeightTest : public ReplyWeightTest {
protected:
    void SetUp() override {
        ReplyWeightTest::SetUp();
        AcceptSubscriptions(device);
        const EventSubscribeParam param = host.Param();
        subscription = VK_Subscribe(login, &param, nullptr, kWait);
        ASSERT_NE(subscription, nullptr);
    }

    // Lets the host go, and waits for the event thread to have delivered all that it has. A push may find a
    // full queue, so the last event goes out once the host has had `delivered` events: once it has had one
    // more than it held, the queue has room again.
    void Drain(size_t delivered) {
        host.LetGo();
        ASSERT_TRUE(WaitUntil([&] { return host.Events() >= delivered; }));
        device.Push(PushOf({"last", "", 0, false}).message);
        ASSERT_TRUE(WaitUntil([&] { return host.HasHadLast(); }));
    }

    SlowHost host;
    VK_HANDLE subscription = nullptr;
};

class EventPushWeightTest : public EventWeightTest, public testing::WithParamInterface<PushRow> {};

TEST_P(EventPushWeightTest, TakesItsDocumentAndTheDetailsThatTheHostReceives) {
    const PushRow& row = GetParam();
    const EventPush push = PushOf(row);
    host.Hold();
    const Weight weight = Weigh([&] {
        device.Push(push.message);
        // The whole push is queued before the first of its events is delivered.
        EXPECT_TRUE(WaitUntil([&] { return host.Events() > 0; }));
    });
    Drain(push.events);

    const std::string_view json = push.message.json;
    const size_t budget = DocumentOf(json) + kBytesPerReplyByte * (json.size() + row.tailBytes) +
                          host.DetailBytes() + push.events * kBytesPerEvent + row.tailBytes + kFixedBytes;
    EXPECT_LE(weight.peak, budget) << "a push of " << push.events << " events in " << json.size()
                                   << " bytes took " << weight.peak << ", their details "
                                   << host.DetailBytes();
}

const PushRow kPushes[] = {
    {"Unknown", "0", 0, false},
    {"Heaviest", R"({"Code":"WirelessLogInfo","Data":{}})"},
    {"Fingerprints", R"({"Code":"Fingerprint","Data":{}})", VELKOR::kMaxEventPushSize / 2},
};

INSTANTIATE_TEST_SUITE_P(Pushes, EventPushWeightTest, testing::ValuesIn(kPushes),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EventWeightTest, ASlowHostHoldsNoMoreEventsThanTheQueueTakes) {
    const EventPush push = PushOf(kPushes[1]);
    // Twice as many as the queue takes.
    const size_t pushes =
        2 * VELKOR::CAlarmFunMdl::kMaxQueuedEventBytes / (push.events * sizeof(WirelessLogEventInfo));
    host.Hold();
    const Weight weight = Weigh([&] {
        for (size_t i = 0; i < pushes; ++i) device.Push(push.message);
        // Answered behind the pushes, so that they have all been taken when it returns.
        EXPECT_EQ(AskDeviceType(login), VK_OK);
    });
    // The slots of the queue may take as much again as the events in them.
    EXPECT_LE(weight.peak, 2 * VELKOR::CAlarmFunMdl::kMaxQueuedEventBytes + kFixedBytes);
    Drain(2);
    EXPECT_LT(host.Events(), pushes * push.events);
}

// A length that a message claims is only the peer's word: memory for it comes as its bytes do.

struct ClaimRow {
    const char* name;
    // Its first bytes, which claim the length.
    std::string message;
    std::function<void(VELKOR::Bytes message)> take;
};

VELKOR::Bytes AsMessage(const std::string& text) { return VELKOR::AsBytes(text.data(), text.size()); }

// Takes the bytes one by one into a buffer of the live-view connection's size.
std::function<void(VELKOR::Bytes)> RtspStream() {
    return [](VELKOR::Bytes message) {
        NET_TOOL::StreamBuffer stream;
        ASSERT_TRUE(stream.Resize(VELKOR::CRtspClient::kReceiveBufferSize));
        const Weight weight = Weigh([&] {
            for (const uint8_t byte : message) {
                (void)stream.Append({&byte, 1});
                EXPECT_TRUE(VELKOR::CRtspTcpClient::CutMessage(stream).empty());
            }
        });
        ExpectLight(weight, VELKOR::AsText(message), 0, Text::kAny);
    };
}

std::string InterleavedHeader(uint32_t length) {
    std::string header{VELKOR::CRtspTcpClient::kInterleaveMark, 0};
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(length >> shift);
    return header + "the first bytes of the payload";
}

TEST(ClaimedLengthWeightTest, TakesNoMoreThanWhatArrived) {
    constexpr uint32_t kClaimed = VELKOR::CRtspTcpClient::kMaxPacketLength - 1024;
    const ClaimRow rows[] = {
        {"RTSP reply",
         "RTSP/1.0 200 OK\r\nCSeq: 3\r\nContent-Length: " + std::to_string(kClaimed) + "\r\n\r\nv=0",
         RtspStream()},
        {"RTSP media", InterleavedHeader(kClaimed), RtspStream()},
        {"device reply", std::string(64, '{'),
         [](VELKOR::Bytes body) {
             VELKOR::MessageHeader header;
             header.requestId = 1;
             header.chunkLength = static_cast<uint32_t>(body.size());
             header.jsonLength = INT32_MAX;
             VELKOR::COperateCommon operation(nullptr);
             const Weight weight = Weigh([&] { operation.OnData({header, body}); });
             ExpectLight(weight, VELKOR::AsText(body), 0, Text::kAny);
         }},
    };
    for (const ClaimRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.take(AsMessage(row.message));
    }
}

}  // namespace
}  // namespace velkor_test
