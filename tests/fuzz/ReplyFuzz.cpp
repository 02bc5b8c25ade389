// A reply to each family of requests. The first byte picks the request; the rest is the reply's JSON and,
// after a NUL, its binary tail.
#include <functional>
#include <memory>
#include <vector>

#include "IOCP/TPNetworkManager.h"
#include "RTP/talk/VideoTalkPeerRequests.h"
#include "alarm_access/alarm/AlarmObjects.h"
#include "alarm_access/alarm/EventLogRequest.h"
#include "alarm_access/doors/DoorRequests.h"
#include "alarm_access/events/EventRequests.h"
#include "alarm_access/records/FinderRequests.h"
#include "alarm_access/records/RecordSet.h"
#include "alarm_access/records/UpdaterRequests.h"
#include "core/Device.h"
#include "core/Net/TcpSocket.h"
#include "core/login/LoginRequests.h"
#include "core/requests/IdentityRequests.h"
#include "core/requests/MethodRequests.h"
#include "core/requests/TransmitRequests.h"
#include "management/config/AreaArming.h"
#include "management/config/ConfigRequest.h"
#include "management/config/DeviceObjects.h"
#include "management/file/FileRequests.h"
#include "management/log/LogRequests.h"
#include "management/upgrade/UpgradeRequests.h"
#include "management/user/UserRequests.h"
#include "management/wireless/WpanRequests.h"
#include "tests/fuzz/Common.h"

using namespace VELKOR;
using velkor_fuzz::Blank;

namespace {

// The login needs a device to hold its session.
CDevice& LoginDevice() {
    // The manager and the settings come before the device because its construction uses them, and
    // statics are destroyed in reverse order, so they also outlast it. The one device serves every
    // input, so whatever a login reply changes in it is still there for the next.
    static NET_TOOL::TPNetworkManager manager;
    static NetworkSettings settings;
    static const auto device =
        std::make_shared<CDevice>(LoginAccount{}, CTcpSocket::Create(manager, 1), settings);
    return *device;
}

// Where replies that fill the host's memory put it.
template <class Result>
Result& HostResult(int32_t capacity) {
    // The statics exist once for each Result type, and the buffer takes its size from the first
    // call alone: a later call with a larger capacity would get the old, smaller buffer. Each type
    // therefore needs one fixed capacity.
    static std::vector<char> buffer(static_cast<size_t>(capacity));
    // The structure points into the vector, which must not be resized afterwards. The length is
    // left to the caller, because its field has a different name in each type: bufferSize or
    // bufferLength.
    static Result result = [] {
        Result blank = Blank<Result>();
        blank.buffer = buffer.data();
        return blank;
    }();
    return result;
}

using Make = std::function<std::unique_ptr<IPDU>()>;

// Arguments are taken by value, so a string literal arrives as a pointer to static text and a
// structure as a copy. The maker holds them and can run any number of times, building a new
// request at each call.
template <class Request, class... Args>
Make Of(Args... args) {
    return [=] { return std::make_unique<Request>(args...); };
}

// The position in this table is what an input's first byte means: 0 is JsonReqRes, 1 the logout, 2
// the first login step. A new entry in the middle shifts the meaning of saved inputs for all that
// follow it, and one at the end takes a byte value away from FindRecords.
const std::vector<Make>& Requests() {
    // Entries that need the login device are written as lambdas instead of through Of, which would
    // try to copy the device; they also create it only when such a request is first made.
    static const std::vector<Make> requests = {
        Of<JsonReqRes>("fuzz.ask"),
        Of<CReqLogout>(),
        [] { return std::make_unique<CReqLogin>(LoginDevice(), CReqLogin::Step::kFirst); },
        [] { return std::make_unique<CReqLogin>(LoginDevice(), CReqLogin::Step::kSecond); },
        Of<CReqKeepLive>(10u),
        Of<CReqListMethod>("system.listMethod"),
        Of<CReqGetAllMethodList>("system.listMethod"),
        Of<CReqMagicBoxInstance>(),
        Of<CReqGetDeviceClass>(),
        Of<CReqGetDeviceType>(),
        Of<CReqMagicBoxGetSoftwareVersion>(),
        Of<CReqVideoInCollect>(),
        Of<CReqAlarmGetInSlots>(),
        Of<CReqAlarmGetOutSlots>(),
        Of<CReqConfig>("Encode", 0),
        Of<CReqConfig>("AccessControl", -1),
        Of<CReqFileManagerUploadFile>("a.txt", 4),
        Of<CReqFileManagerDownloadFile>("a.txt"),
        Of<CReqFileManagerCap>(),
        Of<CReqFileManagerFileNames>("/", 8),
        Of<CReqLogCap>(),
        Of<CReqLogGetCount>(),
        Of<CReqQueryLogStart>(Blank<LogQueryCondition>()),
        Of<CReqQueryLog>(1u, 8),
        [] { return std::make_unique<CReqUserInfo>(Json::Value()); },
        Of<CReqUserList>(8),
        Of<CReqUserActiveList>(8),
        Of<CReqUserGroupList>(8),
        Of<CReqUserAuthorityList>(8),
        Of<CReqLowRateWPANCodeIDNum>(),
        Of<CReqLowRateWPANCodeIDList>(Blank<WPANListParam>()),
        Of<CReqLowRateWPANGetWirelessDevSignal>(Blank<WPANListParam>()),
        Of<CReqLowRateWPANGetCaps>(Blank<WpanCapsQuery>()),
        Of<CReqUpgradeAppenData>(size_t{16}, uint64_t{64}),
        Of<CReqUpgradeState>(),
        Of<CReqVideoTalkPeerInstance>(0),
        Of<CReqVideoTalkPeerAttachState>(1u, 2u),
        Of<CReqVideoTalkPeerDetachState>(1u, 2u),
        Of<CReqVideoTalkPeerInvite>(Blank<TalkInvitation>()),
        Of<CReqVideoTalkPeerAnswer>(),
        Of<CReqVideoTalkPeerRemoteTalkControl>(),
        Of<CReqRecordFinderCreate>(VK_RECORD_CARD),
        Of<CReqRecordFinderStartFind>(Blank<RecordFindParam>()),
        Of<CReqRecordFinderGetQuerySize>(),
        Of<CReqRecordUpdaterInstance>(VK_RECORD_CARD),
        Of<CReqRecordUpdaterCtlOperate>(0),
        Of<CReqRecordUpdaterOperate>(Blank<RecordOperateParam>()),
        Of<CReqControlOpendoor>(Blank<OpenDoorParam>()),
        Of<CReqEventInstance>(),
        Of<CReqEventAttach>("All"),
        Of<CReqEventDetach>("All", 1u, 1u),
        Of<CReqEventManagerCaps>(),
        [] {
            auto& out = HostResult<TransmitOutParam>(4096);
            // The length must equal the capacity given above, as it tells the request how much it
            // may write. It is set at every call because the structure outlives the request.
            out.bufferSize = 4096;
            return std::make_unique<CReqTransmit>(R"({"method": "fuzz.ask"})", out);
        },
        Of<CReqAccessAppHelperDevSeflTest>(1),
        [] {
            auto& out = HostResult<EventLogResult>(2048);
            out.bufferLength = 2048;
            auto request = std::make_unique<CReqGetAlarmEventLog>(7);
            // The result has to be attached before the caller decodes the reply.
            request->SetResult(out);
            return request;
        },
        [] { return std::make_unique<CReqArmMode>(LoginDevice(), Blank<SubsystemArmModeParam>()); },
        [] { return std::make_unique<CReqSetDefenceArmMode>(LoginDevice(), Blank<DefenceArmModeParam>()); },
        [] {
            return std::make_unique<CReqSetArmModeEx>(LoginDevice(), "", VK_ARM_ARM, VK_ARM_PROFILE_WHOLE);
        },
        Of<CReqSignedInstance>("devStorage.factory.instance"),
    };
    return requests;
}

// Found records are decoded only when they are copied out, as each type of record.
void FindRecords(std::string_view json) {
    // The loop steps through the numbers between the two constants, so a record type numbered
    // outside them is not tried. The same reply is decoded afresh for each type, by a request of
    // its own.
    for (int32_t type = VK_RECORD_CARD; type <= VK_RECORD_QR_CODE; ++type) {
        CReqRecordFinderDoFind request(type, 4);
        // A refusal ends the whole loop, not just this type's turn.
        if (request.Decode(json) != VK_OK) return;
        VisitRecordType(type, [&]<class Record>(std::type_identity<Record>) {
            // The request is made with 4 but the host's array holds 3, so a reply with four
            // records has one more than fits. The copy must then stop at the capacity; a write
            // past it would leave the vector's memory.
            std::vector<Record> records(3, MakeVersioned<Record>());
            RecordFindNextResult result = MakeVersioned<RecordFindNextResult>();
            result.records = records.data();
            result.capacity = static_cast<int32_t>(records.size());
            request.CopyFoundRecords(result);
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is nothing to choose by, and size - 1 below would wrap round to a
    // huge length.
    if (size == 0) return 0;
    const auto [json, tail] = velkor_fuzz::SplitMessage({data + 1, size - 1});
    const auto& requests = Requests();
    // Byte values past the table's end, such as 255, all go to the record finder, which reads the
    // JSON and ignores the tail.
    if (data[0] >= requests.size()) {
        FindRecords(json);
        return 0;
    }
    // A new request for each input keeps decoded state from carrying over; only the login device
    // and the host results are shared between runs.
    const std::unique_ptr<IPDU> request = requests[data[0]]();
    // A reply whose NUL is its last byte also has an empty tail and takes this path, just like one
    // without a NUL.
    if (tail.empty()) {
        (void)request->Decode(json);
    } else {
        (void)request->DecodeWithAttachment(json, tail);
    }
    // The decoders' results are dropped because refusing a malformed reply is a normal outcome; a
    // run fails only by crashing or by tripping a sanitizer.
    return 0;
}
