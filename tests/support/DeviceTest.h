#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <velkor/errors.h>
#include <velkor/library.h>
#include <velkor/session.h>

#include "foundation/Versioned.h"
#include "support/SimulatedDevice.h"
#include "support/Wait.h"

namespace velkor_test {

// A wait that only a hanging call uses up, and one for calls that are meant to time out.
inline constexpr int kWait = 30'000;
inline constexpr int kShortWait = 50;

// A host's structure: zeroed, with its dwSize and every nested one set.
template <class T>
T Sized() {
    return VELKOR::MakeVersioned<T>();
}

// Where a member of a host's structure ends: the least dwSize of a version that holds it.
template <class T, class M>
uint32_t EndOf(M T::*member) {
    static const T sample{};
    return static_cast<uint32_t>(reinterpret_cast<const char*>(&(sample.*member)) -
                                 reinterpret_cast<const char*>(&sample) + sizeof(M));
}

// VK_OK for a call that succeeded, else its last error: EXPECT_EQ(ErrorOf(VK_Call(...)), VK_ERROR_TIMEOUT).
inline int ErrorOf(VK_BOOL succeeded) { return succeeded ? VK_OK : VK_GetLastError(); }
inline int ErrorOf(VK_HANDLE opened) { return opened ? VK_OK : VK_GetLastError(); }

// Logs in to `device` with its own account, without the probe. The texts live as long as this does.
struct LoginTo {
    explicit LoginTo(const SimulatedDevice& device);
    LoginTo(const LoginTo&) = delete;

    VK_HANDLE operator()() { return VK_Login(&in, &out); }

    Credentials account;
    LoginInParam in = Sized<LoginInParam>();
    LoginOutParam out = Sized<LoginOutParam>();
};

// A call that needs a logged-in handle and the device's answer: VK_TransmitInfo of "magicBox.getDeviceType".
// VK_OK, or the last error.
int AskDeviceType(VK_HANDLE login);

// VK_TransmitInfo of `json`, whose reply is read into a buffer of its own: VK_OK or the last error.
int TransmitJson(VK_HANDLE login, const std::string& json);

// Answers to requests that are sent without waiting (the login's last ones, the destroy of an object made
// for a call) may still be on their way; a round trip behind them, whatever its answer, lets them arrive.
void SettleLink(VK_HANDLE login);

// Whether the handle is a valid login handle, asked without traffic. Changes the last error.
bool IsListed(VK_HANDLE login);

// The library is started and a device is listening. No test may leave the device with a protocol violation,
// nor, once the library is cleaned up, with anything that a session made on it (see SimulatedDevice::Ledger).
class LibraryTest : public testing::Test {
protected:
    LibraryTest();
    // Cleans the library up while the members of a derived fixture, which callbacks may use, are still there.
    void TearDown() override;

    // Lets the test leave what a session made of `component` on the device, or anything for "", because of
    // `reason`: say why the library cannot end it, such as a link that is gone.
    void LeavesOnDevice(std::string component, std::string reason);
    // Checks another device of the fixture alike; it must outlive the TearDown.
    void CheckLedgerOf(SimulatedDevice& other) { checked_.push_back(&other); }

    SimulatedDevice device;

private:
    std::vector<SimulatedDevice*> checked_{&device};
    std::vector<std::pair<std::string, std::string>> leftovers_;  // component and reason
};

// The device is logged in, with auto-reconnect, and has forgotten the login's requests. The login fetches the
// method lists of "alarm" and "devVideoInput": teach their methods in the fixture's constructor, or
// LogInAgain.
class DeviceTest : public LibraryTest {
protected:
    void SetUp() override { LogInAgain(); }

    // A new session, which knows nothing of the device's method lists or its key.
    void LogInAgain();

    VK_HANDLE login = nullptr;
};

}  // namespace velkor_test
