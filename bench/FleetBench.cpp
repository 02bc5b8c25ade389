// A thousand devices logged in at once, against one: the round trip of a small request with each, the
// threads, resident memory and processor time that the idle fleet costs, and how long the fleet takes to come
// back, subscriptions included, after every link is reset at once. The thousand devices are sessions of one
// simulated device in this process, so memory and processor time include its share and are upper bounds.
//
//   fleet_bench [devices, 1000] [idle seconds, 12]
// Prints one "row:" line per figure for bench/run, and exits with 1 when a figure misses its target.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <velkor/velkor.h>

#include "support/HostLogin.h"
#include "support/SimulatedDevice.h"
#include "support/device/EventPushes.h"

namespace {

using namespace velkor_test;
using Clock = std::chrono::steady_clock;

constexpr const char* kMethod = "demo.echo";
constexpr const char* kRequest = R"({"method": "demo.echo", "params": {"channel": 1, "name": "General"}})";

// Every open descriptor counts, the thousand links and the device's ends of them twice over.
bool RaiseDescriptorLimit(rlim_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur >= wanted) return true;
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= wanted;
}

int ThreadCount() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

double ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr);
    }
    return 0;
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The time of one VK_TransmitInfo in the best of several rounds of calls, as the two sides are measured one
// after the other and the best round is the one that other work on the machine disturbed least; 0 when a
// call fails.
double RoundTripSeconds(VK_HANDLE login) {
    std::string request = kRequest;
    char buffer[4096];
    TransmitInParam in{
        .dwSize = sizeof in, .json = request.data(), .jsonLength = static_cast<int32_t>(request.size())};
    TransmitOutParam out{.dwSize = sizeof out, .buffer = buffer, .bufferSize = sizeof buffer};
    constexpr int kRounds = 7;
    constexpr int kCalls = 1500;
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        for (int call = 0; call < kCalls; ++call) {
            if (!VK_TransmitInfo(login, &in, &out, 5000)) return 0;
        }
        rounds.push_back(std::chrono::duration<double>(Clock::now() - start).count() / kCalls);
    }
    return std::ranges::min(rounds);
}

// A simulated device that answers the small request and tells each link's subscription apart by the SID
// that it gave.
struct Site {
    Site() : device({.record = false}) {
        device.Answer(kMethod, R"({"channel": 1, "enable": true, "name": "General"})");
        device.On("eventManager.attach", [this](const ReceivedRequest& request) {
            Json::Value params;
            params["SID"] = nextSid.fetch_add(1);
            std::scoped_lock lock(mutex);
            sids[request.connection] = params["SID"].asUInt();
            return Reply::Success(params);
        });
        device.Answer("eventManager.detach");
    }

    // Pushes an event to the latest subscription of every link that is logged in.
    void PushToAll() {
        std::map<ConnectionId, uint32_t> latest;
        {
            std::scoped_lock lock(mutex);
            latest = sids;
        }
        for (const auto& [connection, session] : device.Sessions()) {
            const auto sid = latest.find(connection);
            if (sid != latest.end())
                device.Push(EventPush(sid->second, {{"AlarmLocal", "Start", 1}}), connection);
        }
    }

    std::atomic<uint32_t> nextSid = 1;
    std::mutex mutex;
    std::map<ConnectionId, uint32_t> sids;  // guarded by `mutex`: the latest attach on each connection
    SimulatedDevice device;                 // last, as its thread uses the above
};

void OnEvent(VK_HANDLE, const char*, const AlarmEventInfo*, void* user) {
    static_cast<std::atomic<int>*>(user)->fetch_add(1);
}

void Row(const char* work, const std::string& figure, const std::string& floor, const char* target,
         bool met) {
    std::printf("row:%s|%s|%s|%s|%s\n", work, figure.c_str(), floor.c_str(), target, met ? "yes" : "MISSED");
    std::fflush(stdout);
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int devices = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 12;
    if (!RaiseDescriptorLimit(static_cast<rlim_t>(devices) * 3 + 256)) {
        std::fprintf(stderr, "too few descriptors for %d devices\n", devices);
        return 2;
    }

    // The measured link has a device of its own, whose work stays the same whatever the fleet's size.
    Site measured;
    Site rest;
    std::vector<std::unique_ptr<std::atomic<int>>> events;

    if (!VK_Startup(4)) return 2;
    const int threadsBefore = ThreadCount();
    std::vector<VK_HANDLE> logins;
    std::vector<VK_HANDLE> subscriptions;
    auto logIn = [&](Site& site) {
        const VK_HANDLE login = LogInAsHost(site.device, true);
        if (!login) return false;
        logins.push_back(login);
        events.push_back(std::make_unique<std::atomic<int>>(0));
        EventSubscribeParam param{.dwSize = sizeof param,
                                  .codes = {sizeof(EventCodeList), "All"},
                                  .callback = OnEvent,
                                  .user = events.back().get()};
        const VK_HANDLE subscription = VK_Subscribe(login, &param, nullptr, 5000);
        if (!subscription) return false;
        subscriptions.push_back(subscription);
        return true;
    };
    if (!logIn(measured)) {
        std::fprintf(stderr, "the first login failed: %08X\n", static_cast<unsigned>(VK_GetLastError()));
        return 2;
    }
    const int threadsWithOne = ThreadCount();
    const double residentWithOne = ResidentKilobytes();
    const double roundTripWithOne = RoundTripSeconds(logins.front());

    const auto loginStart = Clock::now();
    while (static_cast<int>(logins.size()) < devices) {
        if (!logIn(rest)) {
            std::fprintf(stderr, "login %zu failed: %08X\n", logins.size() + 1,
                         static_cast<unsigned>(VK_GetLastError()));
            return 2;
        }
    }
    std::fprintf(stderr, "%d devices logged in and subscribed in %.1f s\n", devices,
                 std::chrono::duration<double>(Clock::now() - loginStart).count());
    const double roundTripWithAll = RoundTripSeconds(logins.front());

    // Idle: nothing but what the library does of its own accord, keep-alives over every link among it.
    const double processorBefore = ProcessorSeconds();
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const double idleShare = (ProcessorSeconds() - processorBefore) /
                             std::chrono::duration<double>(Clock::now() - idleStart).count();
    const int threadsWithAll = ThreadCount();
    const double residentEach = (ResidentKilobytes() - residentWithOne) / (devices - 1);

    // Every link reset at once. Back means logged in again and delivering to its subscription's callback:
    // the device pushes to each link's latest SID until every callback has had an event since the reset.
    const auto resetStart = Clock::now();
    const auto patience = resetStart + std::chrono::seconds(60);
    std::vector<int> before;
    for (const auto& count : events) before.push_back(count->load());
    measured.device.ResetConnections();
    rest.device.ResetConnections();
    int back = 0;
    while (Clock::now() < patience) {
        back = 0;
        for (size_t i = 0; i < events.size(); ++i) back += events[i]->load() > before[i];
        if (back == devices) break;
        measured.PushToAll();
        rest.PushToAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double resetSeconds = std::chrono::duration<double>(Clock::now() - resetStart).count();

    // The clean-up logs out of every device at once.
    for (VK_HANDLE subscription : subscriptions) VK_StopSubscribe(subscription);
    VK_Cleanup();

    const double roundTripRatio = roundTripWithOne > 0 ? roundTripWithAll / roundTripWithOne : 0;
    bool met = true;
    auto row = [&met](const char* work, const std::string& figure, const std::string& floor,
                      const char* target, bool ok) {
        met = met && ok;
        Row(work, figure, floor, target, ok);
    };
    row("round trip with 1,000 logged in", Format("%.1f us", roundTripWithAll * 1e6),
        Format("%.1f us with one", roundTripWithOne * 1e6) + Format(", ratio %.2f", roundTripRatio),
        "at most 1.2 times", roundTripWithOne > 0 && roundTripRatio <= 1.2);
    row("idle fleet: threads", std::to_string(threadsWithAll), std::to_string(threadsWithOne) + " with one",
        "no more than with one", threadsWithAll <= threadsWithOne);
    row("idle fleet: resident each", Format("%.0f KB", residentEach), "", "at most 200 KB",
        residentEach <= 200);
    row("idle fleet: processor", Format("%.2f%% of a core", idleShare * 100), "", "under 3%",
        idleShare < 0.03);
    row("all links reset at once", Format("%.1f s", resetSeconds),
        std::to_string(back) + " of " + std::to_string(devices) + " back", "all back within 20 s",
        back == devices && resetSeconds <= 20);
    std::fprintf(stderr, "threads: %d before any login\n", threadsBefore);
    return met ? 0 : 1;
}
