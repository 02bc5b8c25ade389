#include "core/Transmit.h"

namespace velkor_test {
namespace {

class TransmitTest : public DeviceTest {};

TEST_F(TransmitTest, SendsTheHostsRequestUnderTheSessionsHead) {
    device.Answer("demo.ask", R"({"answer": 42})");
    Transmit transmit(
        R"({"method": "demo.ask", "id": 99, "session": 5, "params": {"q": 1}, "extra": [true]})", "tail");
    ASSERT_EQ(transmit(login), VK_OK);

    const ReceivedRequest request = device.Last("demo.ask");
    EXPECT_NE(request.id, 99U);
    EXPECT_EQ(request.session, device.Sessions().begin()->second);
    EXPECT_EQ(request.body["extra"], R"([true])"_json);
    EXPECT_EQ(request.params, R"({"q": 1})"_json);
    EXPECT_EQ(request.binary, "tail");
    EXPECT_EQ(TryParseJsonText(transmit.ReplyJson()).value()["params"], R"({"answer": 42})"_json);
    EXPECT_EQ(transmit.out.binaryLength, 0);
}

TEST_F(TransmitTest, HandsOverARefusalAndRefusesWhatDoesNotFit) {
    const std::string refusal =
        R"({"result": false, "error": {"code": 1}, "id": 0, "session": 0, "pad": "12"})";
    device.On("demo.ask", Reply::Text(refusal));

    Transmit fits(R"({"method": "demo.ask"})", "", refusal.size());
    EXPECT_EQ(fits(login), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(fits.ReplyJson(), refusal);
    EXPECT_TRUE(fits.BufferIntact());

    Transmit tooSmall(R"({"method": "demo.ask"})", "", refusal.size() - 1);
    EXPECT_EQ(tooSmall(login), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(tooSmall.out.jsonLength, 0);
}

TEST_F(TransmitTest, IsNeverSealed) {
    device.EnableEncryption();
    device.Answer("RecordUpdater.insert");
    Transmit transmit(R"({"method": "RecordUpdater.insert", "params": {"card": "1234"}})");
    ASSERT_EQ(transmit(login), VK_OK);
    EXPECT_FALSE(device.Last("RecordUpdater.insert").sealed);
}

TEST_F(TransmitTest, ChecksItsArguments) {
    Transmit notJson("{\"method\": ");
    EXPECT_EQ(notJson(login), VK_ERROR_FAILED);

    Transmit empty("");
    EXPECT_EQ(empty(login), VK_ERROR_INVALID_PARAM);

    Transmit unsized(R"({"method": "demo.ask"})");
    EXPECT_EQ(ErrorOf(VK_TransmitInfo(login, &unsized.in, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(ErrorOf(VK_TransmitInfo(nullptr, &unsized.in, &unsized.out, kWait)), VK_ERROR_INVALID_HANDLE);
    EXPECT_THAT(device.Methods(), testing::IsEmpty());
}

TEST_F(TransmitTest, AnOlderOutStructureGetsNoLengths) {
    device.Answer("demo.ask");
    Transmit transmit(R"({"method": "demo.ask"})");
    transmit.out.dwSize = offsetof(TransmitOutParam, jsonLength);
    transmit.out.jsonLength = -5;
    ASSERT_EQ(transmit(login), VK_OK);
    EXPECT_EQ(transmit.out.jsonLength, -5);
}

TEST_F(TransmitTest, RunsTheSelfTestItemThatTheHostNames) {
    device.On("AccessAppHelper.devSelfTest", Reply::Success(R"({"selfTestResult": 3})"));
    const SelfTestInParam in{.dwSize = sizeof in, .item = 2};
    auto out = Sized<SelfTestOutParam>();
    ASSERT_TRUE(VK_GetDevSelfTest(login, &in, &out, kWait));
    EXPECT_EQ(out.result, 3);
    EXPECT_EQ(device.Last("AccessAppHelper.devSelfTest").params, R"({"selfTestItem": 2})"_json);

    device.On("AccessAppHelper.devSelfTest",
              Reply::Refusal(kDeviceInvalidRequest, R"({"selfTestResult": 4})"));
    EXPECT_EQ(ErrorOf(VK_GetDevSelfTest(login, &in, &out, kWait)), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(out.result, 3);
    EXPECT_EQ(ErrorOf(VK_GetDevSelfTest(login, nullptr, &out, kWait)), VK_ERROR_INVALID_PARAM);
}

}  // namespace
}  // namespace velkor_test
