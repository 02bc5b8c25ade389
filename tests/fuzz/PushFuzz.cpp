// A push that a device sends unasked: its JSON and, after a NUL, the binary tail that pictures and
// fingerprints come in. Each decoder of pushes reads it; all but one refuse it by its method.
#include <vector>

#include "RTP/talk/VideoTalkPeerRequests.h"
#include "alarm_access/events/EventRecord.h"
#include "alarm_access/smartlock/OfflineAuth.h"
#include "management/wireless/WpanRequests.h"
#include "tests/fuzz/Common.h"

using namespace VELKOR;
using velkor_fuzz::Blank;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [json, tail] = velkor_fuzz::SplitMessage({data, size});
    Json::Value root;
    if (!ParseJson(json, root)) return 0;

    std::vector<EventRecord> events;
    (void)DecodeEventPush(root, tail, events);
    TalkStateInfo talk = Blank<TalkStateInfo>();
    (void)CReqVideoTalkPeerNotifyState::Decode(root, talk);
    OfflineAuthInfo auth = Blank<OfflineAuthInfo>();
    (void)ReadOfflineAuthPush(root, auth);
    WpanDevice wpan = Blank<WpanDevice>();
    int32_t error = 0;
    (void)ReadWpanPush(root, wpan, error);
    return 0;
}
