#include "alarm_access/events/EventRequests.h"

#include <gtest/gtest.h>

#include "support/device/JsonText.h"

namespace VELKOR {
namespace {

using velkor_test::JsonText;
using velkor_test::operator""_json;

JsonText Sent(const IPDU& request) {
    const auto text = request.Encode();
    EXPECT_TRUE(text);
    return text ? JsonText(*text) : JsonText();
}

TEST(EventRequests, WriteTheCodesAndTheObject) {
    CReqEventAttach plain(" VideoMotion && AlarmLocal ");
    EXPECT_EQ(Sent(plain)["params"], R"({"codes": ["VideoMotion", "AlarmLocal"]})"_json);

    CReqEventAttach withProc("All", 5, 7);
    EXPECT_EQ(Sent(withProc)["params"], R"({"codes": ["All"], "proc": 5, "object": 7})"_json);

    // A detach names its object even when that is 0, which the usual envelope leaves out.
    const JsonText detach = Sent(CReqEventDetach("All", 1234, 0));
    EXPECT_EQ(detach["object"], 0);
    EXPECT_EQ(detach["params"], R"({"SID": 1234, "codes": ["All"]})"_json);

    // In the form of the attach, "proc" brings its own object.
    Json::Value params;
    ASSERT_TRUE(CReqEventDetach("All", 1234, 9, 5, 7).FillAttachFormParams(params));
    EXPECT_EQ(params, R"({"SID": 1234, "codes": ["All"], "proc": 5, "object": 7})"_json);
    EXPECT_EQ(Sent(CReqEventDetach("All", 1234, 9, 5, 7))["params"],
              R"({"SID": 1234, "codes": ["All"], "proc": 5})"_json);

    EXPECT_FALSE(CReqEventAttach("").Encode());
    EXPECT_FALSE(CReqEventDetach("", 1, 1).Encode());
}

TEST(EventRequests, ReadTheirReplies) {
    CReqEventAttach attach("All");
    EXPECT_EQ(attach.Decode(R"({"result": true, "params": {"SID": 4294967295}})"), VK_OK);
    EXPECT_EQ(attach.Sid(), 4294967295U);
    EXPECT_EQ(attach.Decode(R"({"result": false, "params": {"SID": 3}})"), VK_ERROR_FAILED);

    CReqEventInstance instance;
    EXPECT_EQ(instance.Decode(R"({"result": 0})"), VK_ERROR_FAILED);
    EXPECT_EQ(instance.ObjectId(), 0U);

    CReqEventManagerCaps caps;
    ASSERT_EQ(caps.Decode(R"({"result": true, "params": {"caps": {"BeepEnable": true, "MMSEnable": 0},
                                                         "SupportAlarmBell": true}})"),
              VK_OK);
    EXPECT_EQ(caps.Result().dwSize, sizeof(EventManagerCaps));
    EXPECT_EQ(caps.Result().beepEnable, VK_TRUE);
    EXPECT_EQ(caps.Result().mmsEnable, VK_FALSE);
    EXPECT_EQ(caps.Result().supportAlarmBell, VK_FALSE);
}

TEST(EventRequests, TakeTheHostsParametersByTheirSizes) {
    EventSubscribeParam host{};
    host.dwSize = offsetof(EventSubscribeParam, callback);  // the code list, but no callback
    host.codes.dwSize = sizeof host.codes;
    std::strcpy(host.codes.codes, "AlarmLocal");
    host.callback = reinterpret_cast<SubscribeEventCallback>(1);
    EventSubscribeParam param = WorkingCopy(host);
    EXPECT_STREQ(param.codes.codes, "AlarmLocal");
    EXPECT_EQ(param.callback, nullptr);

    host.codes.dwSize = 0;  // a list without a size holds nothing
    param = WorkingCopy(host);
    EXPECT_STREQ(param.codes.codes, "");
}

}  // namespace
}  // namespace VELKOR
