// Requests that carry secrets travel inside the secure envelope, which the simulated device opens with its
// own ciphers.
#include "core/SealedExchange.h"

#include <velkor/library.h>

#include "core/Request.h"
#include "core/Transaction.h"
#include "exports/Export.h"
#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

using VELKOR::Envelope;
using VELKOR::JsonReqRes;

constexpr const char* kSecret = "RecordUpdater.insert";

// In small chunks, as the sealed text is long.
Reply Echo(const ReceivedRequest& request) {
    return Reply::Success(request.params).WithBinary(request.binary).InChunksOf(64);
}

void SetKeyLength(int keyLength) {
    const SecureKeyLengthParam in{.dwSize = sizeof in, .keyLength = keyLength};
    auto out = Sized<SecureKeyLengthResult>();
    ASSERT_TRUE(VK_SetSecureTransmitKeyLength(&in, &out));
}

class SealedExchangeTest : public DeviceTest {
protected:
    SealedExchangeTest() {
        device.EnableEncryption();
        device.On(kSecret, Echo);
    }

    // The request's result, with its reply's params in `reply`.
    int Send(const char* method, JsonText params, Json::Value& reply, Envelope envelope = Envelope::kMultiSec,
             std::string_view tail = {}) {
        const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
        if (!held) return VK_ERROR_INVALID_HANDLE;
        JsonReqRes request(method);
        request.SetParams(params);
        const VELKOR::Bytes binary = VELKOR::AsBytes(tail.data(), tail.size());
        const int result =
            envelope == Envelope::kMultiSec
                ? VELKOR::SendRequestSync(*held, request, kWait, binary)
                : VELKOR::SendRequestSyncWithAttachment(*held, request, kWait, binary, envelope);
        reply = request.GetResult().Value();
        return request.GetError() != VK_OK ? request.GetError() : result;
    }
};

TEST_F(SealedExchangeTest, SealsUnderEachCipherAndKeyLength) {
    const struct {
        std::vector<std::string> ciphers;
        int keyLength;
        const char* name;
    } cases[] = {
        {{"AES"}, VK_KEY_LENGTH_256, "AES-128"},
        {{"rpac", "aes"}, VK_KEY_LENGTH_DEFAULT, "RPAC-128"},
        {{"RPAC"}, VK_KEY_LENGTH_192, "RPAC-192"},
        {{"RPAC", "AES"}, VK_KEY_LENGTH_256, "RPAC-256"},
        {{"ROAE", "RPAC", "AES"}, VK_KEY_LENGTH_128, "ROAE-128"},
        {{"ROAE"}, VK_KEY_LENGTH_256, "ROAE-256"},
        {{"NONE"}, VK_KEY_LENGTH_256, "AES-128"},
        // Only the first ten names count.
        {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "RPAC", "ROAE", "AES"},
         VK_KEY_LENGTH_DEFAULT,
         "RPAC-128"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.EnableEncryption(c.ciphers);
        SetKeyLength(c.keyLength);
        LogInAgain();

        Json::Value reply;
        ASSERT_EQ(Send(kSecret, R"({"card": "0042", "pin": "secret 1234"})", reply), VK_OK);
        const ReceivedRequest request = device.Last(kSecret);
        EXPECT_TRUE(request.sealed);
        EXPECT_EQ(request.envelope["method"], "system.multiSec");
        EXPECT_EQ(request.envelope["params"]["cipher"], c.name);
        EXPECT_EQ(request.params, R"({"card": "0042", "pin": "secret 1234"})"_json);
        EXPECT_EQ(reply, R"({"card": "0042", "pin": "secret 1234"})"_json);
        EXPECT_EQ(device.RawBytes().find("secret 1234"), std::string::npos);
    }
}

TEST_F(SealedExchangeTest, TheBinaryEnvelopeLeavesTheTailInTheClear) {
    Json::Value reply;
    ASSERT_EQ(Send(kSecret, R"({"n": 1})", reply, Envelope::kBinarySec, "photo"), VK_OK);
    const ReceivedRequest request = device.Last(kSecret);
    EXPECT_EQ(request.envelope["method"], "system.binarySec");
    EXPECT_EQ(request.envelope["binFlag"], 0);
    EXPECT_EQ(request.binary, "photo");
    EXPECT_EQ(request.params, R"({"n": 1})"_json);
}

TEST_F(SealedExchangeTest, KeepsTheSaltUntilTheKeyLengthChanges) {
    device.EnableEncryption({"RPAC"});
    LogInAgain();
    Json::Value reply;
    ASSERT_EQ(Send(kSecret, {}, reply), VK_OK);
    ASSERT_EQ(Send(kSecret, {}, reply), VK_OK);
    SetKeyLength(VK_KEY_LENGTH_256);
    ASSERT_EQ(Send(kSecret, {}, reply), VK_OK);

    const auto requests = device.Requests(kSecret);
    ASSERT_EQ(requests.size(), 3U);
    const auto salt = [&](size_t index) { return requests[index].envelope["params"]["salt"].asString(); };
    EXPECT_EQ(salt(0), salt(1));
    EXPECT_NE(salt(1), salt(2));
    EXPECT_EQ(requests[2].envelope["params"]["cipher"], "RPAC-256");
    EXPECT_EQ(device.Count("Security.getEncryptInfo"), 1U);
}

TEST_F(SealedExchangeTest, SendsOtherMethodsAndToOtherDevicesInTheClear) {
    device.On("RecordUpdater.count", Echo);
    Json::Value reply;
    ASSERT_EQ(Send("RecordUpdater.count", R"({"n": 1})", reply), VK_OK);
    EXPECT_FALSE(device.Last("RecordUpdater.count").sealed);

    // A new session asks for the method list again.
    device.EnableEncryption({});
    device.Hide("system.multiSec");
    LogInAgain();
    ASSERT_EQ(Send(kSecret, R"({"n": 1})", reply), VK_OK);
    EXPECT_FALSE(device.Last(kSecret).sealed);
}

TEST_F(SealedExchangeTest, OneSlowMethodListDoesNotEndSealing) {
    device.Once("system.listMethod", Reply::Silence());
    {
        const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
        EXPECT_FALSE(VELKOR::IsMethodSupported(*held, "system.multiSec", kShortWait));
    }
    Json::Value reply;
    ASSERT_EQ(Send(kSecret, R"({"n": 1})", reply), VK_OK);
    EXPECT_TRUE(device.Last(kSecret).sealed);
    EXPECT_EQ(device.Count("system.listMethod"), 2U);
}

TEST_F(SealedExchangeTest, ReportsWhatGoesWrongWithTheEnvelope) {
    const struct {
        const char* what;
        std::function<void()> teach;
        int error;
    } cases[] = {
        {"no public key",
         [&] { device.Once("Security.getEncryptInfo", Reply::Refusal(kDeviceInvalidRequest)); },
         VK_ERROR_ENCRYPT},
        {"a refusal in the clear",
         [&] { device.Once(kSecret, Reply::Refusal(kDeviceInvalidRequest).Unsealed()); },
         VK_ERROR_CODE(0x400)},
        {"content that opens to no JSON", [&] { device.Once(kSecret, Reply::Text("no JSON")); },
         VK_ERROR_FAILED},
        {"content that is no Base64",
         [&] {
             device.Once(kSecret, Reply::Body(R"({"result": true, "params": {"content": "!"}})").Unsealed());
         },
         VK_ERROR_DECRYPT},
        {"an envelope that is no JSON", [&] { device.Once(kSecret, Reply::Text("{").Unsealed()); },
         VK_ERROR_BAD_SEALED_REPLY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogInAgain();
        c.teach();
        Json::Value reply;
        EXPECT_EQ(Send(kSecret, R"({"n": 1})", reply), c.error);
    }
}

}  // namespace
}  // namespace velkor_test
