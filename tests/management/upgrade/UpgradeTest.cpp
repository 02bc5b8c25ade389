// Firmware upgrades, against the simulated device.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <vector>

#include <velkor/upgrade.h>

#include "exports/Export.h"
#include "management/control/ControlFunMdl.h"
#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

struct Report {
    uint32_t size;
    int32_t state;
    int32_t percent;
    uint32_t total;
    uint32_t sent;

    bool operator==(const Report&) const = default;
    friend void PrintTo(const Report& r, std::ostream* out) {
        *out << "{" << r.size << ", " << r.state << ", " << r.percent << ", " << r.total << ", " << r.sent
             << "}";
    }
};

// The reports of one upgrade, and what the host does on each.
class Recorder {
public:
    std::function<void(UpgradeProgress&)> onReport;

    static void Callback(VK_HANDLE, UpgradeProgress* progress, void* user) {
        auto& self = *static_cast<Recorder*>(user);
        {
            std::scoped_lock lock(self.mutex_);
            self.reports_.push_back(
                {progress->dwSize, progress->state, progress->percent, progress->total, progress->sent});
        }
        // A host that claims success after a failure must not get a partial image installed.
        if (progress->state == VK_UPGRADE_FAILED) progress->state = VK_UPGRADE_SUCCEEDED;
        if (self.onReport) self.onReport(*progress);
    }

    std::vector<Report> Reports() {
        std::scoped_lock lock(mutex_);
        return reports_;
    }
    bool WaitForState(int32_t state) {
        return WaitUntil([&] {
            const auto reports = Reports();
            return std::ranges::any_of(reports, [&](const Report& r) { return r.state == state; });
        });
    }

private:
    std::mutex mutex_;  // guards reports_
    std::vector<Report> reports_;
};

std::string ImageOf(size_t size) {
    std::mt19937 random(11);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

class UpgradeTest : public DeviceTest {
protected:
    UpgradeTest() {
        for (const char* method : {"upgrader.prepare", "upgrader.appendData", "upgrader.execute",
                                   "upgrader.cancel", "upgrader.getState"})
            device.Answer(method);
    }
    ~UpgradeTest() override { fs::remove(path); }

    void WriteImage(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    VK_HANDLE Start() {
        const UpgradeStartParam param{sizeof param, path.c_str(), Recorder::Callback, &recorder};
        return VK_StartUpgrade(login, &param, nullptr, kWait);
    }

    // The bytes of every chunk that the device received, in order.
    std::string ReceivedImage() {
        std::string image;
        for (const ReceivedRequest& chunk : device.Requests("upgrader.appendData")) {
            EXPECT_EQ(chunk.params["length"].asUInt(), chunk.binary.size());
            image += chunk.binary;
        }
        return image;
    }

    const std::string path =
        (fs::temp_directory_path() / ("velkor-image-" + std::to_string(getpid()) + "-" +
                                      testing::UnitTest::GetInstance()->current_test_info()->name()))
            .string();
    Recorder recorder;
};

TEST_F(UpgradeTest, AnImageArrivesWholeAndIsInstalled) {
    const std::string image = ImageOf(40'000);
    WriteImage(image);
    const VK_HANDLE upgrade = Start();
    ASSERT_NE(upgrade, nullptr) << VK_GetLastError();
    ASSERT_TRUE(VK_ExecuteUpgrade(upgrade));
    ASSERT_TRUE(recorder.WaitForState(VK_UPGRADE_SUCCEEDED));

    constexpr uint32_t kReport = sizeof(UpgradeProgress);
    EXPECT_THAT(recorder.Reports(),
                ElementsAre(Report{0, 0, 0, 40'000, 0}, Report{kReport, 1, 40, 40'000, 16'384},
                            Report{kReport, 1, 81, 40'000, 32'768}, Report{kReport, 1, 99, 40'000, 40'000},
                            Report{0, 5, 100, 40'000, 40'000}));
    EXPECT_THAT(device.Methods(),
                ElementsAre("upgrader.factory.instance", "upgrader.prepare", "upgrader.appendData",
                            "upgrader.appendData", "upgrader.appendData", "upgrader.execute"));
    EXPECT_TRUE(ReceivedImage() == image);
    EXPECT_EQ(device.Last("upgrader.appendData").params["totalLength"], 40'000);
    EXPECT_EQ(device.Last("upgrader.execute").target.component, "upgrader");

    // A finished upgrade is not cancelled, and runs only once.
    EXPECT_EQ(ErrorOf(VK_ExecuteUpgrade(upgrade)), VK_ERROR_FAILED);
    EXPECT_EQ(ErrorOf(VK_StopUpgrade(upgrade)), VK_ERROR_FAILED);
    EXPECT_EQ(ErrorOf(VK_StopUpgrade(upgrade)), VK_ERROR_FAILED);
    EXPECT_TRUE(device.WaitFor("upgrader.destroy"));
    EXPECT_EQ(device.Count("upgrader.cancel"), 0U);
    VK_Logout(login);
    login = nullptr;
    EXPECT_EQ(device.Count("upgrader.destroy"), 1U);
    EXPECT_EQ(recorder.Reports().size(), 5U);
}

TEST_F(UpgradeTest, ARefusedInstallIsInvalidAndAnIdleStopCancelsNothing) {
    WriteImage(ImageOf(1'000));
    device.Refuse("upgrader.execute");
    const VK_HANDLE upgrade = Start();
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(VK_ExecuteUpgrade(upgrade));
    ASSERT_TRUE(recorder.WaitForState(VK_UPGRADE_INVALID));
    EXPECT_EQ(recorder.Reports().back(), (Report{0, VK_UPGRADE_INVALID, 0, 1'000, 1'000}));

    const VK_HANDLE idle = Start();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(ErrorOf(VK_StopUpgrade(idle)), VK_ERROR_FAILED);
    EXPECT_EQ(ErrorOf(VK_ExecuteUpgrade(idle)), VK_ERROR_FAILED);
    EXPECT_TRUE(device.WaitFor("upgrader.destroy"));
    EXPECT_EQ(device.Count("upgrader.cancel"), 0U);
    EXPECT_EQ(device.Count("upgrader.appendData"), 1U);
}

TEST_F(UpgradeTest, AnUpgradeThatCannotStartLeavesNothing) {
    const UpgradeStartParam noPath{sizeof noPath, nullptr, nullptr, nullptr};
    EXPECT_EQ(ErrorOf(VK_StartUpgrade(login, &noPath, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(ErrorOf(Start()), VK_ERROR_OPEN_FILE);
    WriteImage("");
    EXPECT_EQ(ErrorOf(Start()), VK_ERROR_BAD_FILE);
    EXPECT_THAT(device.Methods(), IsEmpty());

    WriteImage("image");
    device.Refuse("upgrader.prepare");
    EXPECT_NE(ErrorOf(Start()), VK_OK);
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
    EXPECT_THAT(recorder.Reports(), IsEmpty());
    EXPECT_EQ(ErrorOf(VK_ExecuteUpgrade(nullptr)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(VK_StopUpgrade(nullptr)), VK_ERROR_INVALID_HANDLE);
}

TEST_F(UpgradeTest, AStopWhileSendingCancelsOnceAndInstallsNothing) {
    WriteImage(ImageOf(200'000));
    device.On("upgrader.appendData", Reply::Success().After(20ms));
    const VK_HANDLE upgrade = Start();
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(VK_ExecuteUpgrade(upgrade));
    ASSERT_TRUE(recorder.WaitForState(VK_UPGRADE_DOWNLOADING));
    EXPECT_TRUE(VK_StopUpgrade(upgrade)) << VK_GetLastError();

    EXPECT_EQ(recorder.Reports().back(), (Report{0, VK_UPGRADE_CANCELLED, 0, 200'000, 0}));
    EXPECT_LT(device.Count("upgrader.appendData"), 13U);
    EXPECT_EQ(ErrorOf(VK_ExecuteUpgrade(upgrade)), VK_ERROR_FAILED);
    EXPECT_EQ(ErrorOf(VK_StopUpgrade(upgrade)), VK_ERROR_FAILED);
    VK_Logout(login);
    login = nullptr;
    EXPECT_EQ(device.Count("upgrader.execute"), 0U);
    EXPECT_EQ(device.Count("upgrader.cancel"), 1U);
    EXPECT_EQ(device.Count("upgrader.destroy"), 1U);
    for (const Report& report : recorder.Reports()) EXPECT_NE(report.state, VK_UPGRADE_FAILED);
}

TEST_F(UpgradeTest, AStopFromTheCallbackDoesNotWaitForItself) {
    WriteImage(ImageOf(100'000));
    VK_HANDLE upgrade = nullptr;
    std::atomic<int> stopped = -1;
    recorder.onReport = [&](UpgradeProgress& progress) {
        if (progress.state == VK_UPGRADE_DOWNLOADING && stopped < 0) stopped = VK_StopUpgrade(upgrade);
    };
    upgrade = Start();
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(VK_ExecuteUpgrade(upgrade));
    ASSERT_TRUE(WaitUntil([&] { return stopped >= 0; }));
    EXPECT_EQ(stopped, VK_TRUE);
    EXPECT_EQ(recorder.Reports().back().state, VK_UPGRADE_CANCELLED);
    VK_Logout(login);
    login = nullptr;
    EXPECT_EQ(device.Count("upgrader.appendData"), 1U);
    EXPECT_EQ(device.Count("upgrader.execute"), 0U);
    EXPECT_EQ(device.Count("upgrader.cancel"), 1U);
    EXPECT_EQ(device.Count("upgrader.destroy"), 1U);
}

TEST_F(UpgradeTest, AResetWhileSendingFailsAndInstallsNothing) {
    LeavesOnDevice("upgrader", "the reset ends the session before the device can be told");
    // The chunk that the reset cut off waits for its reply as long as the default wait lasts.
    const NetworkParam network{.dwSize = sizeof network, .waitMs = 300, .connectTimeoutMs = kWait};
    VK_SetNetworkParam(&network);
    WriteImage(ImageOf(40'000));
    device.Once("upgrader.appendData", Reply::Success());
    device.Once("upgrader.appendData", Reply::Reset());
    const VK_HANDLE upgrade = Start();
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(VK_ExecuteUpgrade(upgrade));
    ASSERT_TRUE(recorder.WaitForState(VK_UPGRADE_FAILED));
    EXPECT_EQ(recorder.Reports().back(), (Report{0, VK_UPGRADE_FAILED, 40, 40'000, 16'384}));
    EXPECT_EQ(ErrorOf(VK_StopUpgrade(upgrade)), VK_ERROR_FAILED);
    EXPECT_EQ(device.Count("upgrader.execute"), 0U);
    EXPECT_EQ(device.Count("upgrader.cancel"), 0U);
}

TEST_F(UpgradeTest, TheStateThatTheCallbackLeavesDecidesWhetherAStopCancels) {
    // A failed upgrade that the host marks as still running is cancelled by its stop.
    WriteImage(ImageOf(40'000));
    device.Once("upgrader.appendData", Reply::Result(false));
    recorder.onReport = [](UpgradeProgress& progress) {
        if (progress.state == VK_UPGRADE_SUCCEEDED) progress.state = VK_UPGRADE_DOWNLOADING;
    };
    const VK_HANDLE failed = Start();
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(VK_ExecuteUpgrade(failed));
    ASSERT_TRUE(recorder.WaitForState(VK_UPGRADE_FAILED));
    EXPECT_TRUE(VK_StopUpgrade(failed)) << VK_GetLastError();
    EXPECT_EQ(recorder.Reports().back(), (Report{0, VK_UPGRADE_CANCELLED, 0, 40'000, 0}));
    EXPECT_EQ(device.Count("upgrader.cancel"), 1U);

    // One that the host marks as ended while it sends is stopped, but not cancelled.
    std::atomic<bool> marked = false;
    WriteImage(ImageOf(200'000));
    device.On("upgrader.appendData", Reply::Success().After(20ms));
    recorder.onReport = [&](UpgradeProgress& progress) {
        if (progress.state != VK_UPGRADE_DOWNLOADING) return;
        progress.state = VK_UPGRADE_CANCELLED;
        marked = true;
    };
    const VK_HANDLE marking = Start();
    ASSERT_NE(marking, nullptr);
    ASSERT_TRUE(VK_ExecuteUpgrade(marking));
    ASSERT_TRUE(WaitUntil([&] { return marked.load(); }));
    EXPECT_EQ(ErrorOf(VK_StopUpgrade(marking)), VK_ERROR_FAILED);
    const size_t chunks = device.Count("upgrader.appendData");
    VK_Logout(login);
    login = nullptr;
    EXPECT_LT(chunks, 1U + 13U);
    EXPECT_EQ(device.Count("upgrader.appendData"), chunks);
    EXPECT_EQ(device.Count("upgrader.cancel"), 1U);
    EXPECT_EQ(device.Count("upgrader.execute"), 0U);
    EXPECT_EQ(device.Count("upgrader.destroy"), 2U);
}

TEST_F(UpgradeTest, AnImageThatShrinksIsNotInstalled) {
    WriteImage(ImageOf(40'000));
    const VK_HANDLE upgrade = Start();
    ASSERT_NE(upgrade, nullptr);
    fs::resize_file(path, 20'000);
    ASSERT_TRUE(VK_ExecuteUpgrade(upgrade));
    ASSERT_TRUE(recorder.WaitForState(VK_UPGRADE_FAILED));
    EXPECT_EQ(recorder.Reports().back(), (Report{0, VK_UPGRADE_FAILED, 40, 40'000, 16'384}));
    EXPECT_EQ(device.Count("upgrader.appendData"), 1U);
    EXPECT_EQ(device.Count("upgrader.execute"), 0U);

    // Nor is one that can no longer be opened.
    WriteImage(ImageOf(40'000));
    const VK_HANDLE second = Start();
    ASSERT_NE(second, nullptr);
    fs::remove(path);
    ASSERT_TRUE(VK_ExecuteUpgrade(second));
    ASSERT_TRUE(WaitUntil([&] { return recorder.Reports().size() == 5U; }));
    EXPECT_EQ(recorder.Reports().back(), (Report{0, VK_UPGRADE_FAILED, 0, 40'000, 0}));
    EXPECT_EQ(device.Count("upgrader.execute"), 0U);
}

TEST_F(UpgradeTest, ALogoutWhileSendingEndsTheUpgrade) {
    WriteImage(ImageOf(400'000));
    device.On("upgrader.appendData", Reply::Success().After(5ms));
    const VK_HANDLE upgrade = Start();
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(VK_ExecuteUpgrade(upgrade));
    ASSERT_TRUE(recorder.WaitForState(VK_UPGRADE_DOWNLOADING));
    EXPECT_EQ(VK_Logout(login), 0);
    login = nullptr;
    EXPECT_EQ(ErrorOf(VK_StopUpgrade(upgrade)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(device.Count("upgrader.execute"), 0U);
    EXPECT_LE(device.Count("upgrader.cancel"), 1U);
    for (const Report& report : recorder.Reports()) EXPECT_NE(report.state, VK_UPGRADE_SUCCEEDED);
}

TEST_F(UpgradeTest, ALogoutFromTheCallbackEndsTheUpgrade) {
    WriteImage(ImageOf(100'000));
    std::atomic<bool> loggedOut = false;
    recorder.onReport = [&](UpgradeProgress& progress) {
        if (progress.state != VK_UPGRADE_DOWNLOADING || loggedOut) return;
        VK_Logout(login);
        loggedOut = true;
    };
    const VK_HANDLE upgrade = Start();
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(VK_ExecuteUpgrade(upgrade));
    ASSERT_TRUE(WaitUntil([&] { return loggedOut.load(); }));
    login = nullptr;
    EXPECT_EQ(ErrorOf(VK_StopUpgrade(upgrade)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(device.Count("upgrader.execute"), 0U);
    EXPECT_EQ(device.Count("upgrader.appendData"), 1U);
}

TEST_F(UpgradeTest, TheStateAndTheBlockingSender) {
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    device.Answer("upgrader.getState", R"({"State": "Upgrading", "Progress": 50, "File": "fw.bin"})");
    UpgradeProgress state{};
    ASSERT_EQ(VELKOR::CControlFunMdl::GetUpgradeState(*held, &state, 0, kWait), VK_OK);
    EXPECT_EQ(state.dwSize, sizeof(UpgradeProgress));
    EXPECT_EQ(state.state, VK_UPGRADE_UPGRADING);
    EXPECT_EQ(state.percent, 50);
    EXPECT_STREQ(state.file, "fw.bin");
    device.Answer("upgrader.getState", R"({"State": "upgrading"})");
    ASSERT_EQ(VELKOR::CControlFunMdl::GetUpgradeState(*held, &state, 0, kWait), VK_OK);
    EXPECT_EQ(state.state, 0);

    const std::string image = ImageOf(40'000);
    WriteImage(image);
    device.Forget();
    ASSERT_EQ(
        VELKOR::CControlFunMdl::UpgradeSendFile(*held, path.c_str(), 0, kWait, Recorder::Callback, &recorder),
        VK_OK);
    EXPECT_THAT(recorder.Reports(),
                ElementsAre(Report{0, 1, 81, 40'000, 32'768}, Report{0, 1, 100, 40'000, 40'000}));
    EXPECT_TRUE(ReceivedImage() == image);
    EXPECT_EQ(device.Count("upgrader.execute"), 0U);
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
}

TEST_F(UpgradeTest, EachStepOnTheCallersObjectOrOnOneOfItsOwn) {
    using Step = int (*)(VELKOR::CDevice&, uint32_t, int);
    struct Case {
        Step step;
        const char* method;
    };
    const Case cases[] = {
        {VELKOR::CControlFunMdl::UpgradePrepare, "upgrader.prepare"},
        {VELKOR::CControlFunMdl::UpgradeExecute, "upgrader.execute"},
        {VELKOR::CControlFunMdl::UpgradeCancel, "upgrader.cancel"},
    };
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        device.Forget();
        ASSERT_EQ(c.step(*held, 0, kWait), VK_OK);
        EXPECT_THAT(device.Methods(), ElementsAre("upgrader.factory.instance", c.method, "upgrader.destroy"));
        EXPECT_EQ(device.Last(c.method).target.component, "upgrader");

        uint32_t object = 0;
        ASSERT_EQ(VELKOR::CControlFunMdl::UpgraderInstance(*held, object), VK_OK);
        device.Forget();
        ASSERT_EQ(c.step(*held, object, kWait), VK_OK);
        EXPECT_THAT(device.Methods(), ElementsAre(c.method));
        EXPECT_EQ(device.Last(c.method).object, object);
        // Sent without waiting for the answer, which nobody needs.
        VELKOR::CControlFunMdl::UpgraderDestroy(*held, object);
        EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));

        // A refused step still ends the object that was made for it.
        device.Refuse(c.method);
        EXPECT_LT(c.step(*held, 0, kWait), 0);
        EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
        device.Answer(c.method);
    }
    device.Forget();
    EXPECT_EQ(VELKOR::CControlFunMdl::UpgraderDestroy(*held, 0), VK_ERROR_FAILED);
    EXPECT_THAT(device.Methods(), IsEmpty());
}

}  // namespace
}  // namespace velkor_test
