// A host that loads the shared library at run time, uses it against the simulated device, cleans up and
// unloads it, over and over. What a cycle leaves behind (a thread, a descriptor, memory) shows here as
// growth.
//
// This program does not link the library: it loads it by path, as a plugin host would. The path is that of
// the build, or VELKOR_LIBRARY's when set, so that an installed library can be tried the same way.
#include <dirent.h>
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <velkor/velkor.h>

#include "support/SimulatedDevice.h"
#include "support/Wait.h"
#include "support/device/EventPushes.h"
#include "support/device/RtspServer.h"

namespace {

using velkor_test::SimulatedDevice;
using velkor_test::WaitUntil;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers keep freed memory in quarantine and shadow every page, so resident memory says nothing.
constexpr bool kMemoryIsMeasurable = false;
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

constexpr int kWorkerThreads = 4;
constexpr int kWaitMs = 10000;

// The file itself, as the process's map of its memory names it.
const std::string& LibraryPath() {
    static const std::string path = [] {
        const char* chosen = std::getenv("VELKOR_LIBRARY");
        const std::string given = chosen && *chosen ? chosen : VELKOR_LIBRARY_PATH;
        std::error_code unknown;
        const std::string resolved = std::filesystem::weakly_canonical(given, unknown).string();
        return resolved.empty() ? given : resolved;
    }();
    return path;
}

int CountEntries(const char* directory) {
    DIR* listing = opendir(directory);
    if (!listing) return -1;
    int count = 0;
    while (const dirent* entry = readdir(listing)) {
        if (entry->d_name[0] != '.') ++count;
    }
    closedir(listing);
    // The listing of /proc/self/fd sees its own descriptor.
    return std::strcmp(directory, "/proc/self/fd") == 0 ? count - 1 : count;
}

int Threads() { return CountEntries("/proc/self/task"); }
int Descriptors() { return CountEntries("/proc/self/fd"); }

long ResidentKB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

bool IsMapped(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(path) != std::string::npos) return true;
    }
    return false;
}

// The library as a plugin host holds it: a handle and the entry points it needs.
class LoadedLibrary {
public:
    LoadedLibrary() : handle_(dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) return;
        Bind("VK_Startup", startup);
        Bind("VK_Cleanup", cleanup);
        Bind("VK_GetLastError", lastError);
        Bind("VK_Login", login);
        Bind("VK_TransmitInfo", transmit);
        Bind("VK_Logout", logout);
        Bind("VK_LogOpen", logOpen);
        Bind("VK_RealPlay", realPlay);
        Bind("VK_StopRealPlay", stopRealPlay);
        Bind("VK_Subscribe", subscribe);
        Bind("VK_StopSubscribe", stopSubscribe);
    }
    ~LoadedLibrary() { Unload(); }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool Loaded() const {
        return handle_ && startup && cleanup && lastError && login && transmit && logout && logOpen &&
               realPlay && stopRealPlay;
    }
    // True when dlclose succeeded.
    bool Unload() {
        void* handle = std::exchange(handle_, nullptr);
        return !handle || dlclose(handle) == 0;
    }

    decltype(&VK_Startup) startup = nullptr;
    decltype(&VK_Cleanup) cleanup = nullptr;
    decltype(&VK_GetLastError) lastError = nullptr;
    decltype(&VK_Login) login = nullptr;
    decltype(&VK_TransmitInfo) transmit = nullptr;
    decltype(&VK_Logout) logout = nullptr;
    decltype(&VK_LogOpen) logOpen = nullptr;
    decltype(&VK_RealPlay) realPlay = nullptr;
    decltype(&VK_StopRealPlay) stopRealPlay = nullptr;
    decltype(&VK_Subscribe) subscribe = nullptr;
    decltype(&VK_StopSubscribe) stopSubscribe = nullptr;

private:
    template <class Function>
    void Bind(const char* name, Function& function) {
        function = reinterpret_cast<Function>(dlsym(handle_, name));
    }

    void* handle_;
};

// Whether the host logs out before it cleans up, or leaves the session to the clean-up.
enum class Ending { kLogout, kCleanupOnly };

// The device's request and its answer, as a host sends it.
void AskDeviceType(const LoadedLibrary& library, VK_HANDLE login) {
    static constexpr char kRequest[] = R"({"method": "magicBox.getDeviceType"})";
    char reply[512] = {};
    TransmitInParam request{.dwSize = sizeof request, .json = kRequest, .jsonLength = sizeof kRequest - 1};
    TransmitOutParam answer{.dwSize = sizeof answer, .buffer = reply, .bufferSize = sizeof reply - 1};
    EXPECT_TRUE(library.transmit(login, &request, &answer, kWaitMs)) << std::hex << library.lastError();
    EXPECT_NE(std::string_view(reply).find(SimulatedDevice::kType), std::string_view::npos) << reply;
}

// A live view: its own connection, the packets through the host's callback, and a renderer from the play
// library, which the library finds beside itself. The window is an opaque value to the play library.
void WatchLive(const LoadedLibrary& library, VK_HANDLE login, velkor_test::RtspServer& rtsp) {
    constexpr int kPackets = 20;
    std::vector<std::vector<uint8_t>> packets;
    for (int i = 0; i < kPackets; ++i) {
        // An RTP header of version 2, payload type 96 and sequence number i, then a payload.
        std::vector<uint8_t> packet{0x80, 96, 0, static_cast<uint8_t>(i), 0, 0, 0, 0, 0, 0, 0, 1};
        packet.resize(200, static_cast<uint8_t>(i));
        packets.push_back(std::move(packet));
    }
    rtsp.SetMedia(packets);

    std::atomic<int> received = 0;
    RealPlayUrl url{.dwSize = sizeof url};
    rtsp.Url().copy(url.url, sizeof url.url - 1);
    RealPlayParam param{.dwSize = sizeof param,
                        .url = &url,
                        .callback = [](VK_HANDLE, const uint8_t*, uint32_t, int32_t,
                                       void* user) { ++*static_cast<std::atomic<int>*>(user); },
                        .user = &received,
                        .window = reinterpret_cast<void*>(0x5151)};
    VK_HANDLE play = library.realPlay(login, &param, 0);
    ASSERT_NE(play, nullptr) << std::hex << library.lastError();
    EXPECT_TRUE(IsMapped(std::filesystem::path(LibraryPath()).replace_filename("libqzplay.so")));
    EXPECT_TRUE(WaitUntil([&] { return received >= kPackets; })) << received << " packets";
    EXPECT_EQ(library.stopRealPlay(play), VK_OK);
}

// Has every subscription answered with the same SID and followed by one event, which fits cycles that
// subscribe once each.
void OfferEvents(SimulatedDevice& device) {
    device.On(
        "eventManager.attach",
        velkor_test::Reply::Success(R"({"SID": 1})").FollowedBy(velkor_test::EventPush(1, {{"AlarmLocal"}})));
    device.Answer("eventManager.detach");
}

// A subscription to all events, and the device's first event through the host's callback.
void ReceiveAnEvent(const LoadedLibrary& library, VK_HANDLE login) {
    std::atomic<int> received = 0;
    EventSubscribeParam param{.dwSize = sizeof param,
                              .codes = {.dwSize = sizeof param.codes, .codes = "All"},
                              .callback = [](VK_HANDLE, const char*, const AlarmEventInfo*,
                                             void* user) { ++*static_cast<std::atomic<int>*>(user); },
                              .user = &received};
    VK_HANDLE subscription = library.subscribe(login, &param, nullptr, kWaitMs);
    ASSERT_NE(subscription, nullptr) << std::hex << library.lastError();
    EXPECT_TRUE(WaitUntil([&] { return received > 0; }));
    EXPECT_TRUE(library.stopSubscribe(subscription)) << std::hex << library.lastError();
}

// Start-up, a login, a request, an event, a live view, logout and clean-up, each checked.
void UseOnce(const LoadedLibrary& library, SimulatedDevice& device, velkor_test::RtspServer& rtsp,
             Ending ending = Ending::kLogout) {
    ASSERT_TRUE(library.startup(kWorkerThreads)) << std::hex << library.lastError();

    const velkor_test::Credentials account = device.Account();
    LoginInParam in{.dwSize = sizeof in,
                    .address = device.Address(),
                    .port = device.Port(),
                    .userName = account.user.c_str(),
                    .password = account.password.c_str(),
                    .autoReconnect = VK_TRUE,
                    .skipProbe = VK_TRUE};
    LoginOutParam out{};
    out.dwSize = sizeof out;
    VK_HANDLE login = library.login(&in, &out);
    EXPECT_NE(login, nullptr) << std::hex << library.lastError() << " login error " << out.error;

    if (login) {
        AskDeviceType(library, login);
        ReceiveAnEvent(library, login);
        WatchLive(library, login, rtsp);
        if (ending == Ending::kLogout) {
            EXPECT_EQ(library.logout(login), VK_OK);
        }
    }
    EXPECT_EQ(library.cleanup(), VK_OK);
}

struct Usage {
    int threads = Threads();
    int descriptors = Descriptors();
    long residentKB = ResidentKB();
    size_t heapBytes = mallinfo2().uordblks;
};

// The counts before the library is used. The thread sanitizer starts a thread of its own along with the
// process's second one, and keeps it; so that it is counted here, one thread comes and goes first.
Usage AtRest() {
    std::thread([] {}).join();
    return Usage();
}

// Waits for what the last cycle let go of to be gone: the device closes its end of a link a moment later.
void ExpectBackTo(const Usage& before, int cycle) {
    EXPECT_TRUE(WaitUntil([&] { return Threads() <= before.threads; }))
        << "cycle " << cycle << ": " << Threads() << " threads, " << before.threads << " before";
    EXPECT_TRUE(WaitUntil([&] { return Descriptors() <= before.descriptors; }))
        << "cycle " << cycle << ": " << Descriptors() << " descriptors, " << before.descriptors << " before";
}

// Runs `cycle` over and over, each time with an RTSP server of its own, because a server keeps every request
// that it was sent. Each cycle must leave the threads and descriptors as they were at the start, and the
// cycles after the first few must not grow the memory.
template <class Cycle>
void ExpectNothingLeftBehind(Cycle cycle) {
    constexpr int kWarmUpCycles = 5;
    constexpr int kMeasuredCycles = 40;
    // What the allocator and the loader may keep of the cycles' high-water mark. Leaving the library's
    // modules behind once per cycle grows the heap by some 5 KB a cycle. Resident pages also follow where
    // the allocator's per-thread arenas happen to lie on a busy machine, so the heap is the sharper test and
    // the resident figure only catches what is far out of line.
    constexpr long kToleratedResidentGrowthKB = 1024;
    constexpr size_t kToleratedHeapGrowth = 32 * 1024;

    const Usage idle = AtRest();
    Usage warm;
    for (int i = 0; i < kWarmUpCycles + kMeasuredCycles; ++i) {
        if (i == kWarmUpCycles) warm = Usage();
        {
            velkor_test::RtspServer rtsp;
            ASSERT_NO_FATAL_FAILURE(cycle(rtsp, i)) << "cycle " << i;
        }
        ExpectBackTo(idle, i);
        if (testing::Test::HasFailure()) return;
    }

    if (kMemoryIsMeasurable) {
        const Usage done;
        EXPECT_LT(done.residentKB - warm.residentKB, kToleratedResidentGrowthKB)
            << "KB resident over " << kMeasuredCycles << " cycles";
        EXPECT_LT(done.heapBytes - std::min(done.heapBytes, warm.heapBytes), kToleratedHeapGrowth)
            << "bytes of heap over " << kMeasuredCycles << " cycles";
    }
}

TEST(Unload, RepeatedUseLeavesNoThreadDescriptorOrMemoryBehind) {
    SimulatedDevice device({.record = false});
    OfferEvents(device);
    ASSERT_FALSE(IsMapped(LibraryPath())) << "the library was loaded before the test";
    // A host that unloads the library without closing the log must not lose a descriptor by it.
    LogInfoParam log{.dwSize = sizeof log, .setPath = VK_TRUE};
    const std::string logPath = testing::TempDir() + "velkor-unload-" + std::to_string(getpid()) + ".log";
    ASSERT_LT(logPath.size(), sizeof log.path);
    logPath.copy(log.path, logPath.size());

    ExpectNothingLeftBehind([&](velkor_test::RtspServer& rtsp, int) {
        LoadedLibrary library;
        ASSERT_TRUE(library.Loaded()) << dlerror();
        ASSERT_TRUE(library.logOpen(&log));
        ASSERT_NO_FATAL_FAILURE(UseOnce(library, device, rtsp));
        ASSERT_TRUE(library.Unload()) << dlerror();
        ASSERT_FALSE(IsMapped(LibraryPath())) << "the library stayed loaded";
    });
    std::remove(logPath.c_str());
}

TEST(Unload, StartsAgainAfterCleanupWithinOneLoadAndEndsWhatTheHostLeftOpen) {
    SimulatedDevice device({.record = false});
    OfferEvents(device);
    LoadedLibrary library;
    ASSERT_TRUE(library.Loaded()) << dlerror();

    ExpectNothingLeftBehind([&](velkor_test::RtspServer& rtsp, int cycle) {
        UseOnce(library, device, rtsp, cycle % 2 ? Ending::kCleanupOnly : Ending::kLogout);
    });
}

// A host that unloads the library while it runs would leave its threads in unmapped code; the library stays
// until it is cleaned up, and a later load finds it running.
TEST(Unload, StaysLoadedWhileStartedUp) {
    const Usage idle = AtRest();
    {
        LoadedLibrary library;
        ASSERT_TRUE(library.Loaded()) << dlerror();
        ASSERT_TRUE(library.startup(kWorkerThreads));
        ASSERT_TRUE(library.Unload()) << dlerror();
    }
    ASSERT_TRUE(IsMapped(LibraryPath()));

    LoadedLibrary again;
    ASSERT_TRUE(again.Loaded()) << dlerror();
    EXPECT_EQ(again.cleanup(), VK_OK);
    ASSERT_TRUE(again.Unload()) << dlerror();
    EXPECT_FALSE(IsMapped(LibraryPath()));
    ExpectBackTo(idle, 0);
}

}  // namespace
