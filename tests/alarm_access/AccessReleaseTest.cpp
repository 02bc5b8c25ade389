// What the access module keeps for a device goes with that device's session, and only with it.
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <velkor/access.h>
#include <velkor/records.h>

#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

void Teach(SimulatedDevice& device) {
    for (const char* method :
         {"RecordFinder.startFind", "RecordFinder.stopFind", "SmartLock.attach", "SmartLock.detach"})
        device.Answer(method);
    device.Answer("RecordFinder.getQuerySize", R"({"count": 3})");
}

struct Opened {
    VK_HANDLE search = nullptr;
    VK_HANDLE attachment = nullptr;
};

class AccessReleaseTest : public DeviceTest {
protected:
    AccessReleaseTest() {
        Teach(device);
        Teach(other);
        CheckLedgerOf(other);
    }

    static void OnRequest(VK_HANDLE, VK_HANDLE, const OfflineAuthInfo*, void* user) {
        ++*static_cast<std::atomic<int>*>(user);
    }

    Opened Open(VK_HANDLE on) {
        Opened opened;
        auto find = Sized<RecordFindParam>();
        find.recordType = VK_RECORD_CARD;
        auto result = Sized<RecordFindResult>();
        opened.search = VK_FindRecordSet(on, &find, &result, kWait);
        auto attach = Sized<SmartLockAttachParam>();
        std::strcpy(attach.uuid, "lock");
        attach.callback = OnRequest;
        attach.userData = &requests;
        SizeOnlyParam out{sizeof out};
        opened.attachment = VK_AttachSmartLockOfflineAuth(on, &attach, &out, kWait);
        return opened;
    }

    static int QuerySize(VK_HANDLE search) {
        auto size = Sized<RecordQuerySizeResult>();
        return ErrorOf(VK_QueryRecordSetSize(search, nullptr, &size, kWait));
    }

    SimulatedDevice other;
    std::atomic<int> requests = 0;
};

TEST_F(AccessReleaseTest, LoggingOutOfOneDeviceLeavesTheOthersSearchAndAttachment) {
    LoginTo loginToOther(other);
    const VK_HANDLE otherLogin = loginToOther();
    ASSERT_NE(otherLogin, nullptr) << VK_GetLastError();
    const Opened mine = Open(login);
    const Opened theirs = Open(otherLogin);
    for (const Opened& opened : {mine, theirs}) {
        ASSERT_NE(opened.search, nullptr);
        ASSERT_NE(opened.attachment, nullptr);
    }

    VK_Logout(otherLogin);
    EXPECT_EQ(QuerySize(theirs.search), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(VK_FindCloseRecordSet(theirs.search)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(VK_DetachSmartLockOfflineAuth(theirs.attachment)), VK_ERROR_INVALID_HANDLE);

    EXPECT_EQ(QuerySize(mine.search), VK_OK);
    device.Push(CallbackPush("client.notifyOfflineAuth", device.Last("SmartLock.attach").id,
                             R"({"SN": "LOCK-1", "CredentialInfo": {"Type": 1}})"));
    EXPECT_TRUE(WaitUntil([&] { return requests == 1; }));
    EXPECT_TRUE(VK_DetachSmartLockOfflineAuth(mine.attachment));
    EXPECT_TRUE(VK_FindCloseRecordSet(mine.search));
    EXPECT_THAT(device.LiveObjects(), testing::IsEmpty());
}

// Every way that a session ends tells the device to end the search and the attachment first, while the link
// is still up; a lost link leaves them, as nothing can reach the device.
TEST_F(AccessReleaseTest, TheEndOfASessionEndsItsSearchAndAttachmentOnTheDevice) {
    const struct {
        const char* name;
        std::function<void(VK_HANDLE)> end;
    } cases[] = {
        {"logout", [](VK_HANDLE session) { EXPECT_EQ(VK_Logout(session), VK_OK); }},
        {"clean-up",
         [](VK_HANDLE) {
             EXPECT_EQ(VK_Cleanup(), VK_OK);
             EXPECT_TRUE(VK_Startup(4));
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        LoginTo loginToOther(other);
        const VK_HANDLE otherLogin = loginToOther();
        ASSERT_NE(otherLogin, nullptr) << VK_GetLastError();
        const Opened opened = Open(otherLogin);
        ASSERT_NE(opened.search, nullptr);
        ASSERT_NE(opened.attachment, nullptr);
        ASSERT_THAT(other.Ledger(), testing::SizeIs(3));
        other.Forget();

        test.end(otherLogin);
        EXPECT_THAT(other.Ledger(), testing::IsEmpty());
        const std::vector<std::string> methods = other.Methods();
        EXPECT_THAT(methods, testing::IsSupersetOf({"RecordFinder.stopFind", "RecordFinder.destroy",
                                                    "SmartLock.detach", "global.logout"}));
        EXPECT_EQ(methods.back(), "global.logout");
        EXPECT_EQ(other.Last("SmartLock.detach").params["UUID"], "lock");
    }
}

TEST_F(AccessReleaseTest, ALostLinkLeavesTheSearchAndAttachment) {
    LeavesOnDevice("", "the link is gone before the logout, so the device cannot be told");
    ASSERT_EQ(device.Ledger().size(), 0U);
    const Opened opened = Open(login);
    ASSERT_NE(opened.search, nullptr);
    device.RefuseConnections();
    device.ResetConnections();
    EXPECT_TRUE(WaitUntil([&] { return device.Connections().empty(); }));
    EXPECT_EQ(VK_Logout(login), VK_OK);
    login = nullptr;
    EXPECT_THAT(device.Ledger(), testing::SizeIs(3));
}

// A device without the stop still has the finder destroyed.
TEST_F(AccessReleaseTest, ACloseWithoutTheStopStillDestroysTheFinder) {
    device.Hide("RecordFinder.stopFind");
    LogInAgain();
    const Opened opened = Open(login);
    ASSERT_NE(opened.search, nullptr);
    EXPECT_EQ(ErrorOf(VK_FindCloseRecordSet(opened.search)), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(device.Count("RecordFinder.stopFind"), 0U);
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
    EXPECT_TRUE(VK_DetachSmartLockOfflineAuth(opened.attachment));
}

}  // namespace
}  // namespace velkor_test
