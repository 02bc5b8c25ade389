// Smart-lock offline authorisation: attaching, the pushed requests and the answers.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include <velkor/access.h>

#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

// One call of the callback, kept by value so that a test can look at it after the callback has
// returned.
struct Received {
    VK_HANDLE login;
    VK_HANDLE attachment;
    OfflineAuthInfo info;
};

// Attach hands the fixture itself over as the user pointer, so the calls for every attachment of a
// test land in one list in the order they arrive. The tests tell them apart by the attachment
// handle. The fixture must therefore outlive any attachment that can still call back.
class OfflineAuthTest : public DeviceTest {
protected:
    // Gives the three methods an answer before a test body runs. A test that needs another outcome
    // replaces the one for attach with device.On before it calls Attach.
    OfflineAuthTest() {
        for (const char* method : {"SmartLock.attach", "SmartLock.detach", "SmartLock.ackOfflineAuth"})
            device.Answer(method);
    }

    // Static because the API takes a plain function and a user pointer, which carries the fixture
    // back in.
    static void OnRequest(VK_HANDLE login, VK_HANDLE attachment, const OfflineAuthInfo* info, void* user) {
        auto* self = static_cast<OfflineAuthTest*>(user);
        std::scoped_lock lock(self->mutex_);
        // Copies the structure that info points to, so nothing here depends on that pointer once
        // the callback ends.
        self->received_.push_back({login, attachment, *info});
    }

    VK_HANDLE Attach(const char* uuid) {
        auto in = Sized<SmartLockAttachParam>();
        // A text as long as the field or longer leaves no terminator in it, so the library has to
        // stop at the field's end by itself.
        std::memcpy(in.uuid, uuid, std::min(std::strlen(uuid), sizeof in.uuid));  // may fill it whole
        in.callback = OnRequest;
        in.userData = this;
        SizeOnlyParam out{sizeof out};
        return VK_AttachSmartLockOfflineAuth(login, &in, &out, kWait);
    }

    // Returns a copy taken under the lock, so a caller can index it while callbacks go on
    // appending. The list only grows within a test, so an index seen once stays valid in later
    // copies.
    std::vector<Received> ReceivedSoFar() {
        std::scoped_lock lock(mutex_);
        return received_;
    }

    // Guards received_, which the callback fills while the test body polls it.
    std::mutex mutex_;
    std::vector<Received> received_;
};

// The holder has 25 characters on purpose, more than the record keeps: the first test expects the
// 15 of "Holder-Of-Too-L".
constexpr const char* kRequest = R"({"SN": "LOCK-7", "ACK": 3, "CredentialInfo": {
    "CredentialHolder": "Holder-Of-Too-Long-A-Name", "ValidDateStart": "2024-01-02 03:04:05",
    "ValidDateEnd": "2025-06-07 08:09:10", "Type": 2, "Index": 9, "CardNo": "C0FFEE"}})";

TEST_F(OfflineAuthTest, EachAttachmentReceivesTheRequestsThatNameItsAttach) {
    // These 42 characters must reach the device as the first 35, both in the attach and later in
    // the detach.
    const VK_HANDLE first = Attach("0123456789abcdef0123456789abcdef0123456789");  // longer than 35
    const VK_HANDLE second = Attach("lock-b");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto attaches = device.Requests("SmartLock.attach");
    ASSERT_EQ(attaches.size(), 2U);
    EXPECT_EQ(attaches[0].params["UUID"], "0123456789abcdef0123456789abcdef012");
    // The device names the attach in its pushes by the number in "proc", which is the attach's id.
    EXPECT_EQ(attaches[0].params["proc"].asUInt(), attaches[0].id);
    EXPECT_NE(attaches[0].id, attaches[1].id);

    // Aimed at the second attach, so a library that gave every push to the first attachment would
    // fail here.
    device.Push(CallbackPush("client.notifyOfflineAuth", attaches[1].id, kRequest));
    // Delivery is not tied to the return of Push, hence the wait. It is an assertion because entry
    // 0 is read next.
    ASSERT_TRUE(WaitUntil([&] { return ReceivedSoFar().size() == 1; }));
    const Received got = ReceivedSoFar()[0];
    EXPECT_EQ(got.login, login);
    EXPECT_EQ(got.attachment, second);
    EXPECT_STREQ(got.info.serialNumber, "LOCK-7");
    EXPECT_EQ(got.info.ack, 3U);
    EXPECT_STREQ(got.info.credential.holder, "Holder-Of-Too-L");
    EXPECT_EQ(got.info.credential.validFrom.year, 2024);
    EXPECT_EQ(got.info.credential.validTo.second, 10);
    EXPECT_EQ(got.info.credential.type, 2);
    EXPECT_EQ(got.info.credential.index, 9U);
    EXPECT_STREQ(got.info.credential.cardNo, "C0FFEE");
    // The report carries no sizes, neither its own nor the credential's.
    EXPECT_EQ(got.info.dwSize, 0U);
    EXPECT_EQ(got.info.credential.dwSize, 0U);

    // Not for a host: another spelling of the method, no credential, an unknown type.
    device.Push(CallbackPush("client.notifyofflineauth", attaches[1].id, kRequest));
    device.Push(CallbackPush("client.notifyOfflineAuth", attaches[1].id, R"({"SN": "LOCK-7"})"));
    // This one does arrive, with type 5 reported as 0. It goes to the other attachment so that it
    // also serves as a marker: had one of the two pushes before it been delivered, entry 1 would
    // belong to second.
    device.Push(
        CallbackPush("client.notifyOfflineAuth", attaches[0].id, R"({"CredentialInfo": {"Type": 5}})"));
    ASSERT_TRUE(WaitUntil([&] { return ReceivedSoFar().size() == 2; }));
    EXPECT_EQ(ReceivedSoFar()[1].attachment, first);
    EXPECT_EQ(ReceivedSoFar()[1].info.credential.type, 0);

    ASSERT_TRUE(VK_DetachSmartLockOfflineAuth(first));
    // The detach must repeat the id of its own attach along with the shortened UUID.
    EXPECT_EQ(device.Last("SmartLock.detach").params,
              JsonText(R"({"proc": )" + std::to_string(attaches[0].id) +
                       R"(, "UUID": "0123456789abcdef0123456789abcdef012"})"));
    EXPECT_EQ(ErrorOf(VK_DetachSmartLockOfflineAuth(first)), VK_ERROR_INVALID_HANDLE);
    // Same marker method: the push for the detached id goes first, so entry 2 would carry first if
    // it still got through.
    device.Push(CallbackPush("client.notifyOfflineAuth", attaches[0].id, kRequest));
    device.Push(CallbackPush("client.notifyOfflineAuth", attaches[1].id, kRequest));
    ASSERT_TRUE(WaitUntil([&] { return ReceivedSoFar().size() == 3; }));
    EXPECT_EQ(ReceivedSoFar()[2].attachment, second);
    EXPECT_TRUE(VK_DetachSmartLockOfflineAuth(second));
}

TEST_F(OfflineAuthTest, ARequestRightBehindTheAttachIsNotLost) {
    // The push follows the success reply directly and may be handled before Attach returns. The
    // library must therefore already be able to match the id to the attachment by then.
    device.On("SmartLock.attach", [&](const ReceivedRequest& request) {
        return Reply::Success().FollowedBy(CallbackPush("client.notifyOfflineAuth", request.id, kRequest));
    });
    const VK_HANDLE attachment = Attach("lock-a");
    ASSERT_NE(attachment, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedSoFar().size() == 1; }));
    EXPECT_TRUE(VK_DetachSmartLockOfflineAuth(attachment));
}

TEST_F(OfflineAuthTest, AFailedAttachLeavesNothingAttached) {
    SizeOnlyParam out{sizeof out};
    auto in = Sized<SmartLockAttachParam>();
    EXPECT_EQ(ErrorOf(VK_AttachSmartLockOfflineAuth(login, &in, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    in.dwSize = 0;
    EXPECT_EQ(ErrorOf(VK_AttachSmartLockOfflineAuth(login, &in, &out, kWait)), VK_ERROR_INVALID_PARAM);
    // Both bad calls must be turned down before anything is sent to the device.
    EXPECT_EQ(device.Count("SmartLock.attach"), 0U);

    device.On("SmartLock.attach", Reply::Result(false));
    EXPECT_EQ(ErrorOf(Attach("lock-a")), VK_ERROR_FAILED);
    // The refused attach still had an id, and a push that names it must find no receiver.
    const uint32_t id = device.Last("SmartLock.attach").id;
    device.Push(CallbackPush("client.notifyOfflineAuth", id, kRequest));
    device.Forget();
    // A later request proves that the push above has been dealt with.
    SmartLockAckParam ack = Sized<SmartLockAckParam>();
    ASSERT_TRUE(VK_AckSmartLockOfflineAuth(login, &ack, nullptr, 0));
    // An absence cannot be waited for, so the check has meaning only after the answered request
    // above.
    EXPECT_TRUE(ReceivedSoFar().empty());
}

TEST_F(OfflineAuthTest, AnAnswerCarriesTheLockAndTheDecision) {
    auto ack = Sized<SmartLockAckParam>();
    std::strcpy(ack.uuid, "lock-a");
    // With every byte set to S, the answer must carry exactly 31 of them, with nothing from the
    // member behind.
    std::memset(ack.serialNumber, 'S', sizeof ack.serialNumber);  // unterminated: must not run into `ack`
    ack.ack = 1;
    ASSERT_TRUE(VK_AckSmartLockOfflineAuth(login, &ack, nullptr, 0));
    EXPECT_EQ(device.Last("SmartLock.ackOfflineAuth").params,
              JsonText(R"({"UUID": "lock-a", "SN": ")" + std::string(31, 'S') + R"(", "ACK": 1})"));
    EXPECT_EQ(device.Last("SmartLock.ackOfflineAuth").object, 0U);
}

}  // namespace
}  // namespace velkor_test
