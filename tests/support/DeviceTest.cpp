/*
 * Runs the library against a simulated device and checks at the end of each test what was left
 * behind. The constructor sets the library up and starts it, and DeviceTest then logs in through
 * LogInAgain. TearDown cleans the library up first and only then reads the devices' violations and
 * ledgers, so that what the clean-up itself does is judged too.
 */
#include "support/DeviceTest.h"

#include <algorithm>
#include <array>

namespace velkor_test {

LoginTo::LoginTo(const SimulatedDevice& device) : account(device.Account()) {
    in.address = device.Address();
    in.port = device.Port();
    // These point into this object's own account, so a copied object would still point into the
    // strings of the first.
    in.userName = account.user.c_str();
    in.password = account.password.c_str();
    in.autoReconnect = VK_TRUE;
    in.skipProbe = VK_TRUE;
}

// The reply is dropped with the local buffer; the caller learns only whether the call succeeded.
int TransmitJson(VK_HANDLE login, const std::string& json) {
    const TransmitInParam in{.dwSize = sizeof in,
                             .json = json.c_str(),
                             .jsonLength = static_cast<int32_t>(json.size()),
                             .binary = nullptr,
                             .binaryLength = 0,
                             .envelope = 0};
    std::array<char, 512> buffer{};
    TransmitOutParam out{.dwSize = sizeof out,
                         .buffer = buffer.data(),
                         .bufferSize = static_cast<int32_t>(buffer.size()),
                         .jsonLength = 0,
                         .binaryLength = 0};
    return ErrorOf(VK_TransmitInfo(login, &in, &out, kWait));
}

void SettleLink(VK_HANDLE login) { (void)TransmitJson(login, R"({"method": "test.settle"})"); }

int AskDeviceType(VK_HANDLE login) { return TransmitJson(login, R"({"method": "magicBox.getDeviceType"})"); }

bool IsListed(VK_HANDLE login) {
    // The handle is looked at before the structures.
    VK_TransmitInfo(login, nullptr, nullptr, 0);
    // The call fails either way: a listed handle gets as far as the null structures and gives this
    // error, any other handle gives a different one.
    return VK_GetLastError() == VK_ERROR_INVALID_PARAM;
}

LibraryTest::LibraryTest() {
    // The settings outlast a clean-up, so each test sets them all.
    const NetworkParam network{.dwSize = sizeof network,
                               .waitMs = 5000,
                               .connectTimeoutMs = kWait,
                               .connectTries = 1,
                               .loginQueryWaitMs = kWait,
                               .socketBufferSize = 256000};
    VK_SetNetworkParam(&network);
    const auto keyLength = Sized<SecureKeyLengthParam>();
    auto unused = Sized<SecureKeyLengthResult>();
    VK_SetSecureTransmitKeyLength(&keyLength, &unused);
    EXPECT_TRUE(VK_Startup(4));
}

void LibraryTest::TearDown() {
    EXPECT_EQ(VK_Cleanup(), VK_OK);
    EXPECT_THAT(device.Violations(), testing::IsEmpty());
    for (SimulatedDevice* checked : checked_) {
        auto left = checked->Ledger();
        // Works on a copy of the ledger. An exemption holds for every checked device: with "alarm"
        // exempt, entries of "alarm" and "magicBox" leave the latter, which fails the test.
        std::erase_if(left, [&](const LedgerEntry& entry) {
            return std::ranges::any_of(leftovers_, [&](const auto& leftover) {
                return leftover.first.empty() || leftover.first == entry.component;
            });
        });
        EXPECT_THAT(left, testing::IsEmpty())
            << "left on the device at " << checked->Port() << " after the clean-up";
    }
}

void LibraryTest::LeavesOnDevice(std::string component, std::string reason) {
    // Returns at once when the reason is empty, so the exemption is not recorded.
    ASSERT_FALSE(reason.empty()) << "say why the test leaves " << component << " on the device";
    leftovers_.emplace_back(std::move(component), std::move(reason));
}

void DeviceTest::LogInAgain() {
    if (login) VK_Logout(login);
    login = LoginTo(device)();
    // Leaves only this method. Under SetUp, GoogleTest then skips the test body, but a test that
    // calls this itself runs on.
    ASSERT_EQ(ErrorOf(login), VK_OK);
    SettleLink(login);
    // Comes after the settling, or requests still on their way, and the settling one, would show
    // up among the test's own.
    device.Forget();
}

}  // namespace velkor_test
